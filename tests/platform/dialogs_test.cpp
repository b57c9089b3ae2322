// The real dialogs behind the prompt layer: what they open on and what they give back.
#include "platform/commondialog.h"
#include "platform/fontchooser.h"
#include "platform/prompt.h"
#include "support/fifowatch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the check on the dialog of the given kind once it is shown, then closes the dialog with
// the answer given.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> check, QDialog::DialogCode answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->deleteLater();
        check(*dialog);
        static_cast<QDialog*>(dialog)->done(answer);
    });
    poll->start(10);
}

QStringList rows(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

QString current(const QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }

QFont font(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The dialog opens on the family a name stands for and keeps a size with a fraction.
TEST(FontChooserTest, OpensOnTheFamilyANameStandsForAndKeepsTheSize)
{
    const struct {
        QFont initial;
        const char16_t* family;
        const char16_t* size;
        bool bold;
    } cases[] = {
        {font(u"宋体"_s, 10.5), u"AR PL UMing CN", u"10.5", false},
        {font(u"楷体_GB2312"_s, 21.75), u"AR PL UKai CN", u"21.75", false},
        {font(u"Liberation Serif"_s, 12, true), u"Liberation Serif", u"12", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.initial.family().toStdString());
        FontChooser chooser(row.initial);
        const auto* families = chooser.findChild<QListWidget*>(u"families"_s);
        EXPECT_EQ(current(families), QString::fromUtf16(row.family));
        EXPECT_EQ(chooser.findChild<QLineEdit*>(u"size"_s)->text(), QString::fromUtf16(row.size));
        const QFont chosen = chooser.chosenFont();
        EXPECT_EQ(chosen.family(), QString::fromUtf16(row.family));
        EXPECT_EQ(chosen.pointSizeF(), row.initial.pointSizeF());
        EXPECT_EQ(chosen.bold(), row.bold);
    }
}

TEST(FontChooserTest, ListsFamiliesOnceWithoutTheirFoundries)
{
    FontChooser chooser(font(u"宋体"_s, 10.5));
    const QStringList families = rows(*chooser.findChild<QListWidget*>(u"families"_s));
    EXPECT_TRUE(families.contains(u"AR PL UKai CN"_s));
    EXPECT_EQ(families.filter(u"["_s), QStringList());
    QStringList once = families;
    EXPECT_EQ(once.removeDuplicates(), 0);
}

TEST(FontChooserTest, ChoicesShowInTheSampleAndComeBack)
{
    FontChooser chooser(font(u"宋体"_s, 10.5));
    auto* families = chooser.findChild<QListWidget*>(u"families"_s);
    families->setCurrentItem(families->findItems(u"Liberation Serif"_s, Qt::MatchExactly).value(0));
    auto* styles = chooser.findChild<QListWidget*>(u"styles"_s);
    styles->setCurrentItem(styles->findItems(u"Bold Italic"_s, Qt::MatchExactly).value(0));
    chooser.findChild<QListWidget*>(u"sizes"_s)->setCurrentRow(0);
    const QFont chosen = chooser.chosenFont();
    EXPECT_EQ(chosen.family(), u"Liberation Serif"_s);
    EXPECT_TRUE(chosen.bold());
    EXPECT_TRUE(chosen.italic());
    EXPECT_EQ(chooser.findChild<QLineEdit*>(u"size"_s)->text(), QString::number(QFontDatabase::standardSizes()[0]));
    EXPECT_EQ(chosen.pointSizeF(), QFontDatabase::standardSizes()[0]);
    EXPECT_EQ(QFontInfo(chooser.findChild<QLabel*>(u"sample"_s)->font()).family(), u"Liberation Serif"_s);
}

// Through the prompt layer: OK on the dialog opened for "宋体" writes "宋体" back, not the family
// standing in for it, and keeps 五号's 10.5 points.
TEST(FontChooserTest, TheFontDialogGivesBackTheNameItWasOpenedFor)
{
    const struct {
        const char16_t* offered;
        const char16_t* picked; // nullptr: OK on what the dialog opened on
        const char16_t* written;
    } cases[] = {
        {u"宋体", nullptr, u"宋体"},
        {u"楷体", nullptr, u"楷体"},
        {u"Liberation Serif", u"AR PL UMing CN", u"宋体"},
        {u"宋体", u"Liberation Serif", u"Liberation Serif"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(QString::fromUtf16(row.offered).toStdString());
        FontChoice offered;
        offered.name = QString::fromUtf16(row.offered);
        offered.size = 10.5;
        whenShown<FontChooser>(
            [&](FontChooser& chooser) {
                if (!row.picked)
                    return;
                auto* families = chooser.findChild<QListWidget*>(u"families"_s);
                families->setCurrentItem(
                    families->findItems(QString::fromUtf16(row.picked), Qt::MatchExactly).value(0));
            },
            QDialog::Accepted);
        const std::optional<FontChoice> chosen = ChooseFont(offered);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->name, QString::fromUtf16(row.written));
        EXPECT_EQ(chosen->size, 10.5);
    }
}

// The open dialog's details show every column whole: the size, the type and the date.
TEST(FileDialogTest, ColumnsShowWhatTheyHold)
{
    // The dialog keeps its columns' widths in the user's settings: a fresh set of settings here,
    // as on a first run.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const auto userSettings = qScopeGuard([] {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    });
    QTemporaryDir folder;
    QFile file(folder.filePath(u"说明.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(13824, 'a'));
    file.close();
    bool checked = false;
    whenShown<QFileDialog>(
        [&](QFileDialog& dialog) {
            auto* details = dialog.findChild<QTreeView*>();
            ASSERT_NE(details, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 1; }));
            QApplication::processEvents();
            for (int column = 1; column < details->header()->count(); ++column)
                EXPECT_GE(details->header()->sectionSize(column),
                          static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
                    << column;
            checked = true;
        },
        QDialog::Rejected);
    FileDialogPrompt prompt;
    prompt.filter = u"文本文件(*.txt)|*.txt|Html文件(*.htm,*.html)|*.htm;*.html|"_s;
    prompt.fileName = file.fileName();
    EXPECT_FALSE(promptResponder().fileDialog(prompt).accepted);
    EXPECT_TRUE(checked);
}

TEST(MessageBoxTest, ShowsFileNamesAndFileContentAsTheyAre)
{
    // A file name may read as markup: a picture on a pipe no one writes, a live link.
    QTemporaryDir folder;
    const QString pipe = folder.filePath(u"图片"_s);
    const FifoWatch watch(pipe);
    const QString text
        = u"上次保存“/tmp/<img src=\"%1\"><a href=\"https://example.invalid/\">链接</a>.txt”时墨舟被中断"_s.arg(pipe);
    QStringList shown;
    whenShown<QMessageBox>(
        [&](QMessageBox& box) {
            for (const QLabel* label : box.findChildren<QLabel*>())
                if (!label->text().isEmpty() && label->textFormat() == Qt::PlainText)
                    shown << label->text();
        },
        QDialog::Accepted);
    MsgBox(text, MsgBoxStyle::Exclamation, u"提示"_s);
    EXPECT_EQ(shown, QStringList{text});
    EXPECT_FALSE(watch.openedForReading());
}

// Given a folder and no file, the open dialog opens in that folder, its name box empty.
TEST(FileDialogTest, OpenDialogGivenAFolderOpensInItWithNoName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"文档"_s));
    const QString documents = folder.filePath(u"文档"_s);
    bool checked = false;
    whenShown<QFileDialog>(
        [&](QFileDialog& dialog) {
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(documents).canonicalPath());
            auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QString());
            EXPECT_EQ(dialog.selectedNameFilter(), u"文本文件(*.txt)"_s);
            checked = true;
        },
        QDialog::Rejected);
    FileDialogPrompt prompt;
    prompt.filter = u"所有文件(*.*)|*.*|文本文件(*.txt)|*.txt|"_s;
    prompt.filterIndex = 2;
    prompt.folder = documents;
    EXPECT_FALSE(promptResponder().fileDialog(prompt).accepted);
    EXPECT_TRUE(checked);
}

// Given a full path, the save dialog opens in its folder with its name and the filter given.
TEST(FileDialogTest, SaveDialogOpensInTheFolderOfTheNameItIsGiven)
{
    QTemporaryDir folder;
    bool checked = false;
    whenShown<QFileDialog>(
        [&](QFileDialog& dialog) {
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
            auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), u"新文件.txt"_s);
            EXPECT_EQ(dialog.selectedNameFilter(), u"RTF文档(*.rtf)"_s);
            checked = true;
        },
        QDialog::Rejected);
    FileDialogPrompt prompt;
    prompt.kind = FileDialogKind::Save;
    prompt.filter = u"文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|"_s;
    prompt.filterIndex = 2;
    prompt.fileName = folder.filePath(u"新文件.txt"_s);
    EXPECT_FALSE(promptResponder().fileDialog(prompt).accepted);
    EXPECT_TRUE(checked);
}

// Choosing a type in the save dialog keeps every character of the name typed; only a name that
// ends in one of the types' extensions takes the chosen type's.
TEST(FileDialogTest, ChoosingATypeKeepsTheNameTyped)
{
    QTemporaryDir folder;
    struct Row {
        QString typed;
        QStringList shownAfterEachType; // after RTF文档, then 所有文件, then 文本文件
    };
    const Row rows[] = {
        {u"报告2026.12.15"_s, {u"报告2026.12.15"_s, u"报告2026.12.15"_s, u"报告2026.12.15"_s}},
        {u"report.v2.final"_s, {u"report.v2.final"_s, u"report.v2.final"_s, u"report.v2.final"_s}},
        {u"新文件.txt"_s, {u"新文件.rtf"_s, u"新文件.rtf"_s, u"新文件.txt"_s}},
        {u"README.TXT"_s, {u"README.rtf"_s, u"README.rtf"_s, u"README.txt"_s}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        QStringList shown;
        whenShown<QFileDialog>(
            [&](QFileDialog& dialog) {
                auto* name = dialog.findChild<QLineEdit*>(u"fileNameEdit"_s);
                auto* types = dialog.findChild<QComboBox*>(u"fileTypeCombo"_s);
                ASSERT_NE(name, nullptr);
                ASSERT_NE(types, nullptr);
                name->setText(row.typed);
                // As a user chooses: the keys on the type box.
                for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Home}) {
                    QTest::keyClick(types, key);
                    shown << name->text();
                }
            },
            QDialog::Accepted);
        FileDialogPrompt prompt;
        prompt.kind = FileDialogKind::Save;
        prompt.filter = u"文本文件(*.txt)|*.txt|RTF文档(*.rtf)|*.rtf|所有文件(*.*)|*.*|"_s;
        prompt.filterIndex = 1;
        prompt.fileName = folder.filePath(u"新文件.txt"_s);
        const FileDialogAnswer answer = promptResponder().fileDialog(prompt);
        EXPECT_EQ(shown, row.shownAfterEachType);
        ASSERT_TRUE(answer.accepted);
        EXPECT_EQ(answer.files, QStringList{folder.filePath(row.shownAfterEachType.last())});
        EXPECT_EQ(answer.filterIndex, 1);
    }
}

} // namespace
