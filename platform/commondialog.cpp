#include "commondialog.h"

#include "conversion/apperror.h"
#include "platform/fontnames.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>

void CommonDialog::ShowOpen() { showFileDialog(false); }

void CommonDialog::ShowSave() { showFileDialog(true); }

void CommonDialog::showFileDialog(bool save)
{
    FileDialogPrompt prompt;
    prompt.kind = save ? FileDialogKind::Save : FileDialogKind::Open;
    prompt.title = DialogTitle;
    prompt.filter = Filter;
    prompt.filterIndex = FilterIndex;
    prompt.fileName = FileName;
    prompt.multiSelect = !save && (Flags & AllowMultiSelect);
    const FileDialogAnswer answer = promptResponder().fileDialog(prompt);
    if (!answer.accepted || answer.files.isEmpty())
        throw AppError(ErrorNumber::DialogCancelled, QStringLiteral("cancelled"));
    FilterIndex = answer.filterIndex;
    if (answer.files.size() == 1) {
        FileName = QDir::toNativeSeparators(answer.files.first());
        FileTitle = QFileInfo(answer.files.first()).fileName();
    } else {
        QString text = QDir::toNativeSeparators(QFileInfo(answer.files.first()).absolutePath());
        for (const QString& file : answer.files)
            text += QChar(0) + QFileInfo(file).fileName();
        FileName = text;
        FileTitle.clear();
    }
}

void CommonDialog::ShowFont()
{
    QFont initial(FontName);
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);
    const std::optional<QFont> font = promptResponder().fontDialog(initial);
    if (!font)
        throw AppError(ErrorNumber::DialogCancelled, QStringLiteral("cancelled"));
    // Documents keep the name the font was asked for by ("宋体"), not the family standing in for it.
    FontName = familyToWrite(font->family(), FontName);
    FontSize = font->pointSizeF();
    FontBold = font->bold();
    FontItalic = font->italic();
    FontUnderline = font->underline();
    FontStrikethru = font->strikeOut();
}

void CommonDialog::ShowColor()
{
    const std::optional<QColor> color = promptResponder().colorDialog(Color.isValid() ? Color : QColor(Qt::black));
    if (!color)
        throw AppError(ErrorNumber::DialogCancelled, QStringLiteral("cancelled"));
    Color = *color;
}
