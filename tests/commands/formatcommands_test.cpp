// Colour, font, superscript and subscript on the selection, with the Format menu's marks.
#include "commands/formatstate.h"
#include "support/mainwindowtest.h"

namespace {

class FormatCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openWindow();
        doc().setText(QStringLiteral("上下标文字"));
    }
    // The three marks as one letter: S superscript, s subscript, 0 neither (on the baseline).
    QString marks()
    {
        const auto marked = [this](ToolId tool) { return window().bar().tool(BandId::FormatMenu, tool).Checked(); };
        QString shown;
        if (marked(ToolId::Superscript))
            shown += u'S';
        if (marked(ToolId::Subscript))
            shown += u's';
        if (marked(ToolId::EndScript))
            shown += u'0';
        return shown;
    }
};

} // namespace

TEST_F(FormatCommandsTest, SuperscriptAndSubscriptFollowTheWorkedRows)
{
    struct Row {
        double startSize; // > 0: a fresh selection of this size on the baseline first
        ToolId tool;
        int saved, restore;
        const char* offsetText; // the 上标 or 下标 text the row writes; empty: unchanged
        double sizeAfter;
        int offsetAfter;
        const char* marks;
    };
    const Row rows[] = {
        {12, ToolId::Superscript, 12, 12, "96", 8, 96, "S"},
        {0, ToolId::Superscript, 12, 12, "64", 5, 160, "S"},
        {0, ToolId::EndScript, 0, 12, "", 12, 0, "0"},
        {0, ToolId::Subscript, 12, 12, "-36", 8, -36, "s"},
        {0, ToolId::EndScript, 0, 12, "", 12, 0, "0"},
        // Half points are remembered rounded to even; the drop of -31.5 twips becomes -32.
        {10.5, ToolId::Superscript, 10, 10, "84", 7, 84, "S"},
        {0, ToolId::EndScript, 0, 10, "", 10, 0, "0"},
        {10.5, ToolId::Subscript, 10, 10, "-31.5", 7, -32, "s"},
        // A second selection keeps the size remembered from the first, and ends at it.
        {20, ToolId::Subscript, 10, 10, "-60", 14, -60, "s"},
        {0, ToolId::EndScript, 0, 10, "", 10, 0, "0"},
    };
    const ScriptSizes& sizes = window().session().format.scripts;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.tool << " at " << row.startSize);
        if (row.startSize > 0) {
            select(0, 5);
            doc().setSelFontSize(row.startSize);
            doc().setSelCharOffset(0);
        }
        const QString superBefore = sizes.superOffset;
        const QString subBefore = sizes.subOffset;
        window().document().setEncoding(QStringLiteral("GBK"));
        click(row.tool);
        EXPECT_EQ(sizes.savedSize, row.saved);
        EXPECT_EQ(sizes.restoreSize, row.restore);
        const QString written = QString::fromUtf8(row.offsetText);
        EXPECT_EQ(sizes.superOffset, row.tool == ToolId::Superscript ? written : superBefore);
        EXPECT_EQ(sizes.subOffset, row.tool == ToolId::Subscript ? written : subBefore);
        EXPECT_EQ(doc().SelFontSize(), std::optional<double>(row.sizeAfter));
        EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(row.offsetAfter));
        EXPECT_EQ(marks(), QString::fromUtf8(row.marks));
        // Only 上标 and 下标 blank the 内码 pane.
        EXPECT_EQ(window().encodingPane(), row.tool == ToolId::EndScript ? "GBK" : "");
    }
}

TEST_F(FormatCommandsTest, EndingBeforeAnyScriptKeepsTheSizeAndReturnsToTheBase)
{
    select(0, 5);
    doc().setSelFontSize(10.5);
    doc().setSelCharOffset(60);
    click(ToolId::EndScript);
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(10.5));
    EXPECT_EQ(doc().SelCharOffset(), std::optional<int>(window().session().format.startCharOffset));
    EXPECT_EQ(marks(), "0");
}

TEST_F(FormatCommandsTest, MixedSizesSkipTheSizeStepsButMark)
{
    select(0, 2);
    doc().setSelFontSize(12);
    select(2, 3);
    doc().setSelFontSize(20);
    select(0, 5);
    click(ToolId::Subscript);
    EXPECT_EQ(marks(), "s");
    EXPECT_EQ(window().session().format.scripts.savedSize, 0);
    select(0, 2);
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(12));
    select(2, 3);
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(20));
}

TEST_F(FormatCommandsTest, FontDialogOpensOnTheSizeAndAppliesItsFields)
{
    select(0, 5);
    doc().setSelFontSize(12);
    doc().setSelColor(Qt::blue);
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSizeF(14);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    prompts.chooseFont(chosen);
    click(ToolId::Font);
    ASSERT_EQ(prompts.offeredFonts.size(), 1);
    EXPECT_EQ(prompts.offeredFonts[0].pointSizeF(), 12);
    EXPECT_EQ(window().bar().tool(ToolId::FontBox).Text(), "Liberation Serif");
    EXPECT_EQ(doc().SelFontName(), std::optional<QString>("Liberation Serif"));
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(14));
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(true));
    EXPECT_EQ(doc().SelItalic(), std::optional<bool>(true));
    EXPECT_EQ(doc().SelUnderline(), std::optional<bool>(true));
    EXPECT_EQ(doc().SelStrikeThru(), std::optional<bool>(true));
    EXPECT_EQ(doc().SelColor(), std::optional<QColor>(QColor(Qt::blue))); // the dialog's colour is not applied

    // Cancel changes nothing, though the dialog still holds its last choice.
    select(0, 2);
    doc().setSelBold(false);
    doc().setSelFontSize(9);
    prompts.cancelDialog();
    click(ToolId::Font);
    EXPECT_EQ(prompts.offeredFonts.last().family(), "Liberation Serif");
    EXPECT_EQ(doc().SelBold(), std::optional<bool>(false));
    EXPECT_EQ(doc().SelFontSize(), std::optional<double>(9));
}

// The dialog opens on the selection's font and size; the face a name stands for comes back as
// that name, so documents keep the names other systems' fonts answer to. A selection of mixed
// fonts opens on the font last chosen.
TEST_F(FormatCommandsTest, FontDialogOpensOnTheSelectionsFontAndWritesBackItsName)
{
    const struct {
        int start, length;
        const char* fontBefore; // nullptr: as the text has it
        const char* chosen;
        double chosenSize;
        const char* offered;
        double offeredSize; // 0: mixed sizes
        const char* written;
    } rows[] = {
        {0, 2, nullptr, "AR PL UMing CN", 12, "宋体", 10.5, "宋体"},
        {2, 1, "楷体", "AR PL UKai CN", 10.5, "楷体", 10.5, "楷体"},
        {0, 5, nullptr, "Liberation Serif", 14, "楷体", 0, "Liberation Serif"},
        {1, 1, "KaiTi", "AR PL UMing CN", 9, "KaiTi", 14, "宋体"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        select(row.start, row.length);
        if (row.fontBefore)
            doc().setSelFontName(QString::fromUtf8(row.fontBefore));
        QFont chosen(QString::fromUtf8(row.chosen));
        chosen.setPointSizeF(row.chosenSize);
        prompts.chooseFont(chosen);
        click(ToolId::Font);
        EXPECT_EQ(prompts.offeredFonts.last().family(), QString::fromUtf8(row.offered));
        if (row.offeredSize > 0) {
            EXPECT_EQ(prompts.offeredFonts.last().pointSizeF(), row.offeredSize);
        }
        EXPECT_EQ(doc().SelFontName(), std::optional<QString>(QString::fromUtf8(row.written)));
        EXPECT_EQ(doc().SelFontSize(), std::optional<double>(row.chosenSize));
        EXPECT_EQ(window().bar().tool(ToolId::FontBox).Text(), QString::fromUtf8(row.written));
    }
}

TEST_F(FormatCommandsTest, ColourDialogColoursTheSelectionUnlessCancelled)
{
    select(0, 2);
    prompts.chooseColor(QColor(200, 0, 0));
    click(ToolId::Colour);
    EXPECT_EQ(doc().SelColor(), std::optional<QColor>(QColor(200, 0, 0)));
    select(2, 3);
    const std::optional<QColor> before = doc().SelColor();
    prompts.cancelDialog();
    click(ToolId::Colour);
    EXPECT_EQ(doc().SelColor(), before);
    EXPECT_EQ(window().session().dialogs.colour, QColor(200, 0, 0));
}
