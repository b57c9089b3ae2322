#include "prompt.h"

#include "platform/fontchooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeView>
#include <algorithm>
#include <memory>

namespace {

QMessageBox::Icon iconOf(MsgBoxStyle::Icon icon)
{
    switch (icon) {
    case MsgBoxStyle::Critical: return QMessageBox::Critical;
    case MsgBoxStyle::Question: return QMessageBox::Question;
    case MsgBoxStyle::Exclamation: return QMessageBox::Warning;
    case MsgBoxStyle::Information: return QMessageBox::Information;
    case MsgBoxStyle::NoIcon: break;
    }
    return QMessageBox::NoIcon;
}

// The details view's size, type and date columns as wide as what they show ("13.5 KiB",
// "纯文本文档", a whole date and time); the names take the rest of the width.
void showWholeColumns(QFileDialog& dialog)
{
    for (QTreeView* details : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

// The extensions of each type of a filter in the common dialog's form: "*.htm;*.html" gives htm
// and html, "*.*" none.
QList<QStringList> typeExtensions(const QString& filter)
{
    static const QRegularExpression plainExtension(QStringLiteral("^\\*\\.([^*?\\[\\]]+)$"));
    const QStringList parts = filter.split(u'|');
    QList<QStringList> types;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList extensions;
        for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts))
            if (const QRegularExpressionMatch plain = plainExtension.match(pattern); plain.hasMatch())
                extensions << plain.captured(1);
        types << extensions;
    }
    return types;
}

// Choosing another type in the save dialog changes the name typed only where it ends in the
// extension of one of the dialog's types: 新文件.txt becomes 新文件.rtf. Any other name keeps every
// character, its dots included: the dialog itself would cut 报告2026.12.15 at its last dot, and
// make 报告.* of 报告.txt when 所有文件 is chosen.
void keepTypedNames(QFileDialog& dialog, const QList<QStringList>& types)
{
    auto* typeBox = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!typeBox || !nameBox)
        return;
    // The name as it was when the type changed, before the dialog rewrote it.
    const auto typed = std::make_shared<QString>();
    QObject::connect(typeBox, &QComboBox::currentIndexChanged, nameBox, [=] { *typed = nameBox->text(); });
    QObject::connect(typeBox, &QComboBox::activated, nameBox, [=](int index) {
        const qsizetype dot = typed->lastIndexOf(u'.');
        const QString extension = dot > 0 ? typed->mid(dot + 1) : QString();
        const bool typeExtension = !extension.isEmpty()
            && std::any_of(types.cbegin(), types.cend(),
                           [&](const QStringList& e) { return e.contains(extension, Qt::CaseInsensitive); });
        const QStringList chosen = types.value(index);
        nameBox->setText(typeExtension && !chosen.isEmpty() ? typed->left(dot + 1) + chosen.first() : *typed);
    });
}

class DialogResponder : public PromptResponder {
public:
    MsgBoxResult message(const MessagePrompt& p) override
    {
        QMessageBox box(iconOf(p.style.icon), p.title, QString(), QMessageBox::NoButton, QApplication::activeWindow());
        // Texts hold file names and what files say: shown as they are, never as rich text, which
        // would load the pictures and follow the links it names.
        box.setTextFormat(Qt::PlainText);
        box.setText(p.text);
        switch (p.style.buttons) {
        case MsgBoxStyle::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgBoxStyle::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgBoxStyle::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MsgBoxStyle::OKOnly: box.setStandardButtons(QMessageBox::Ok); break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return MsgBoxResult::Yes;
        case QMessageBox::No: return MsgBoxResult::No;
        case QMessageBox::Cancel: return MsgBoxResult::Cancel;
        default: return MsgBoxResult::OK;
        }
    }

    FileDialogAnswer fileDialog(const FileDialogPrompt& p) override
    {
        QFileDialog dialog(QApplication::activeWindow(), p.title);
        const QStringList filters = fileDialogNameFilters(p.filter);
        dialog.setNameFilters(filters);
        if (p.filterIndex >= 1 && p.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[p.filterIndex - 1]);
        if (p.kind == FileDialogKind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            keepTypedNames(dialog, typeExtensions(p.filter));
        } else {
            dialog.setFileMode(p.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        if (!p.fileName.isEmpty())
            dialog.selectFile(p.fileName);
        else if (!p.folder.isEmpty())
            dialog.setDirectory(p.folder);
        showWholeColumns(dialog);
        FileDialogAnswer answer;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return answer;
        answer.accepted = true;
        answer.files = dialog.selectedFiles();
        answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return answer;
    }

    std::optional<QFont> fontDialog(const QFont& initial) override
    {
        FontChooser chooser(initial, QApplication::activeWindow());
        return chooser.exec() == QDialog::Accepted ? std::optional<QFont>(chooser.chosenFont()) : std::nullopt;
    }

    std::optional<QColor> colorDialog(const QColor& initial) override
    {
        const QColor color = QColorDialog::getColor(initial, QApplication::activeWindow());
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }
};

PromptResponder* installed = nullptr;

} // namespace

void setPromptResponder(PromptResponder* responder) { installed = responder; }

PromptResponder& promptResponder()
{
    static DialogResponder dialogs;
    return installed ? *installed : dialogs;
}

MsgBoxResult MsgBox(const QString& text, MsgBoxStyle style, const QString& title)
{
    return promptResponder().message({text, title.isEmpty() ? DefaultPromptTitle : title, style});
}

QStringList fileDialogNameFilters(const QString& filter)
{
    static const QRegularExpression namedPatterns(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        const QString shown = patterns.join(u' ');
        // A name that already ends in its patterns, "文本文件(*.txt)" or "Html文件(*.htm,*.html)",
        // shows them once, in the form the dialog reads its patterns from.
        const QRegularExpressionMatch named = namedPatterns.match(parts[i]);
        if (named.hasMatch() && named.captured(2).split(separators, Qt::SkipEmptyParts) == patterns)
            filters << named.captured(1) + u'(' + shown + u')';
        else
            filters << parts[i] + QStringLiteral(" (") + shown + u')';
    }
    return filters;
}
