// A formatted letter opened from its RTF file goes through every tool that rewrites the whole text:
// saved and opened again, every paragraph the tool kept keeps its alignment, every character it
// kept its format, and what it wrote in place of formatted characters takes their format.
#include "support/letterwindowtest.h"

#include <QTest>
#include <QTextDocument>

namespace {

using FormatKeepingTest = LetterWindowTest;

struct ToolRow {
    ToolId tool;
    bool selectAll = false;
    int questions = 0; // answered 是
    // The shape of the result where the tool joins or parts the letter's paragraphs; empty: the
    // letter's own.
    const char* shape = "";
};

const ToolRow ToolRows[] = {
    // The lines after the picture and the signature's join the paragraph before them.
    {ToolId::SplitParagraphs, false, 0, "C B14 | L N RI N | L N B N P N"},
    {ToolId::DeleteLeadingSpaces},
    {ToolId::DeleteNonLeadingSpaces},
    {ToolId::DeleteAllSpaces},
    {ToolId::DeleteExtraLineEnds, false, 1, "C B14 | L N RI N | L N B N P N"},
    {ToolId::DeleteBlankLines},
    {ToolId::AddParagraphIndents},
    {ToolId::AddBlankLinesBetween},
    {ToolId::FullToHalfWidth},
    {ToolId::HalfToFullWidth},
    {ToolId::GbkSimplifiedToBig5},
    {ToolId::Big5ToGbkSimplified, false, 1},
    {ToolId::GbkTraditionalToBig5},
    {ToolId::Big5ToGbkTraditional, false, 1},
    {ToolId::GbkSimplifiedToTraditional},
    {ToolId::GbkTraditionalToSimplified},
    {ToolId::GbkToHz},
    // Its paragraph breaks are read as bytes of codes: one paragraph, the title's.
    {ToolId::HzToGbk, false, 1, "C B14 N RI N B N P N"},
    {ToolId::CharsToHex, false, 0, "C B14 N RI N B N P N"},
    {ToolId::UpperCase, true},
    {ToolId::GbkSimplifiedToBig5, true},
};

} // namespace

TEST_F(FormatKeepingTest, EveryWholeTextToolKeepsTheFormatsOfWhatItKeeps)
{
    ASSERT_EQ(letterShape, "C B14 | L N RI N | L N B N | L P | R N | R N");
    for (const ToolRow& row : ToolRows) {
        SCOPED_TRACE(toolName(row.tool).toStdString() + (row.selectAll ? " (Ctrl+A)" : ""));
        runOnTheLetter(row.tool, row.selectAll, row.questions);
        const QString result = doc().Text();
        EXPECT_EQ(shapeOf(*doc().document()), *row.shape ? row.shape : letterShape) << lookOf(*doc().document());
        QTest::keyClick(&doc(), Qt::Key_S, Qt::ControlModifier);
        RichTextBox read;
        read.LoadFile(letterPath);
        EXPECT_EQ(read.Text(), result);
        EXPECT_EQ(shapeOf(*read.document()), *row.shape ? row.shape : letterShape) << lookOf(*read.document());
    }
}
