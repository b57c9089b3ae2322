// A formatted letter (a bold centred title, a right-aligned signature, a picture) opened from the
// command line: every command that rewrites its text, taken back by one 撤销 and saved, leaves
// the file as it was; 重做 gives the command's result again, and 转换复原 gives back what a
// conversion replaced.
#include "conversion/converters.h"
#include "conversion/progress.h"
#include "support/letterwindowtest.h"
#include "tools/findwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

namespace {

class UndoFormatsTest : public LetterWindowTest {
protected:
    // Saved with Ctrl+S, and as RTF beside it, and read back: the letter as it was.
    void expectTheLetterSaved()
    {
        QTest::keyClick(&doc(), Qt::Key_S, Qt::ControlModifier);
        const QString copy = workFile(QStringLiteral("副本.rtf"));
        doc().SaveFile(copy, SaveType::Rtf);
        for (const QString& path : {letterPath, copy}) {
            SCOPED_TRACE(path.toStdString());
            const QByteArray saved = readAll(path);
            for (const char* word : {"\\pict", "\\b", "\\qc", "\\qr"})
                EXPECT_TRUE(saved.contains(word)) << word;
            RichTextBox read;
            read.LoadFile(path);
            EXPECT_EQ(read.Text(), LetterText);
            EXPECT_EQ(lookOf(*read.document()), letterLook);
        }
    }

    FindWindow& finder() { return *static_cast<FindWindow*>(window().toolWindow(ToolWindow::Find)); }
    void replaceAll(const QString& what, const QString& with)
    {
        run(ToolId::ReplaceAll);
        finder().findChild<QLineEdit*>(QStringLiteral("findBox"))->setText(what);
        finder().findChild<QLineEdit*>(QStringLiteral("replaceBox"))->setText(with);
        prompts.answer(MsgBoxResult::Yes);
        finder().findChild<QPushButton*>(QStringLiteral("replaceAllButton"))->click();
    }
};

struct CommandRow {
    ToolId tool;
    bool selectAll = false;
    int questions = 0; // answered Yes
};

const CommandRow CommandRows[] = {
    {ToolId::DeleteBlankLines},    {ToolId::DeleteAllLineEnds},          {ToolId::DeleteExtraLineEnds, false, 1},
    {ToolId::DeleteAllSpaces},     {ToolId::DeleteLeadingSpaces},        {ToolId::AddBlankLinesBetween},
    {ToolId::HalfToFullWidth},     {ToolId::GbkSimplifiedToTraditional}, {ToolId::GbkSimplifiedToTraditional, true},
    {ToolId::GbkSimplifiedToBig5}, {ToolId::GbkSimplifiedToBig5, true},  {ToolId::GbkToHz},
    {ToolId::CharsToHex},          {ToolId::CharsToHex, true},           {ToolId::ChineseToEnglishPunctuation},
    {ToolId::UpperCase, true},
};

} // namespace

TEST_F(UndoFormatsTest, EveryRewriteOfAFormattedLetterIsTakenBackWhole)
{
    for (const CommandRow& row : CommandRows) {
        SCOPED_TRACE(toolName(row.tool).toStdString() + (row.selectAll ? " (Ctrl+A)" : ""));
        runOnTheLetter(row.tool, row.selectAll, row.questions);
        const QString result = doc().Text();
        const std::string resultLook = lookOf(*doc().document());
        ASSERT_NE(result, LetterText);

        QTest::keyClick(&doc(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(lookOf(*doc().document()), letterLook);
        click(ToolId::Redo);
        EXPECT_EQ(doc().Text(), result);
        EXPECT_EQ(lookOf(*doc().document()), resultLook);
        click(ToolId::Undo);
        expectTheLetterSaved();
    }
}

TEST_F(UndoFormatsTest, ReplaceAllAnsweredYesIsTakenBackWhole)
{
    openLetter();
    replaceAll(QStringLiteral("会"), QStringLiteral("會"));
    const QString result = doc().Text();
    ASSERT_NE(result, LetterText);
    click(ToolId::Undo);
    EXPECT_EQ(lookOf(*doc().document()), letterLook);
    click(ToolId::Redo);
    EXPECT_EQ(doc().Text(), result);
    click(ToolId::Undo);
    expectTheLetterSaved();
}

TEST_F(UndoFormatsTest, RestoreGivesBackWhatAConversionReplaced)
{
    for (const bool selectAll : {false, true}) {
        SCOPED_TRACE(selectAll ? "Ctrl+A" : "no selection");
        openLetter();
        if (selectAll)
            QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
        click(ToolId::GbkSimplifiedToTraditional);
        ASSERT_NE(doc().Text(), LetterText);
        click(ToolId::RestoreConversion);
        expectTheLetterSaved();
    }
    openLetter();
    replaceAll(QStringLiteral("会"), QStringLiteral("會"));
    click(ToolId::RestoreConversion);
    expectTheLetterSaved();
}

// A conversion that maps character to character changes the characters only: the picture stays
// where it stood, the title stays bold and centred.
TEST_F(UndoFormatsTest, ACharacterConversionKeepsPicturesAndFormats)
{
    for (const bool selectAll : {false, true}) {
        SCOPED_TRACE(selectAll ? "Ctrl+A" : "no selection");
        openLetter();
        if (selectAll)
            QTest::keyClick(&doc(), Qt::Key_A, Qt::ControlModifier);
        click(ToolId::GbkSimplifiedToTraditional);
        const QString result = doc().Text();
        EXPECT_EQ(result.size(), LetterText.size());
        EXPECT_EQ(result.indexOf(QChar(0xFFFC)), LetterText.indexOf(QChar(0xFFFC)));
        // The engine maps character to character: the look of the letter, converted, is the look
        // the document must have.
        const std::string expected
            = ConvertGbkSimplifiedToTraditional(QString::fromStdString(letterLook), ProgressStrip::none())
                  .toStdString();
        ASSERT_NE(expected, letterLook);
        EXPECT_EQ(lookOf(*doc().document()), expected);
    }
}

// 剪切 and 粘贴 over the bold centred title and the picture are taken back whole too.
TEST_F(UndoFormatsTest, CutAndPasteOverFormatsAreTakenBackWhole)
{
    openLetter();
    const int signature = int(LetterText.indexOf(u"办公室"));
    for (const ToolId tool : {ToolId::Cut, ToolId::Paste}) {
        SCOPED_TRACE(toolName(tool).toStdString());
        QApplication::clipboard()->setText(QStringLiteral("替换的文字"));
        select(0, signature);
        click(tool);
        ASSERT_NE(doc().Text(), LetterText);
        click(ToolId::Undo);
        EXPECT_EQ(doc().Text(), LetterText);
        EXPECT_EQ(lookOf(*doc().document()), letterLook);
    }
}
