#include "support/mainwindowtest.h"

#include "app/formatstate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

class EditingTest : public MainWindowTest {
protected:
    Form1& openWith(const QString& text)
    {
        Form1& w = openWindow();
        w.RichTextBox1->setText(text);
        return w;
    }
    void select(int start, int length)
    {
        window().RichTextBox1->setSelStart(start);
        window().RichTextBox1->setSelLength(length);
    }
    Tool box(const char* name) { return window().ActiveBar21->Bands(QStringLiteral("格式栏")).Tools(QString::fromUtf8(name)); }
    Tool formatMark(const char* name) { return window().ActiveBar21->Bands(QStringLiteral("popfomat")).Tools(QString::fromUtf8(name)); }
    Tool editTool(const char* name) { return window().ActiveBar21->Bands(QStringLiteral("pop编辑")).Tools(QString::fromUtf8(name)); }
    // Types into a box of the format band as the user does, replacing its text.
    void typeInto(const char* name, const char* text)
    {
        QWidget* widget = box(name).widget();
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit)
            edit = qobject_cast<QComboBox*>(widget)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
};

} // namespace

TEST_F(EditingTest, SizeListHoldsTheNamesThenThePointsOnce)
{
    Form1& w = openWindow();
    w.FillFontLists();
    const QStringList sizes = box("tFontSize").items();
    ASSERT_EQ(sizes.size(), 42);
    EXPECT_EQ(sizes[0], "初号");
    EXPECT_EQ(sizes[10], "五号");
    EXPECT_EQ(sizes[15], "八号");
    EXPECT_EQ(sizes[16], "5");
    EXPECT_EQ(sizes[25], "10.5");
    EXPECT_EQ(sizes[40], "72");
    EXPECT_EQ(sizes[41], "自定义");
    EXPECT_FALSE(box("tFont").items().isEmpty());
}

TEST_F(EditingTest, ClickShowsTheSizeByItsChineseName)
{
    const std::pair<double, const char*> rows[] = {{10.5, "五号"}, {9, "小五"}, {11, "11"}, {13, "13"}, {42, "初号"}};
    Form1& w = openWith(QStringLiteral("文字"));
    for (const auto& [points, shown] : rows) {
        select(0, 2);
        w.RichTextBox1->setSelFontSize(points);
        select(1, 1);
        w.RichTextBox1_Click();
        EXPECT_EQ(box("tFontSize").Text(), QString::fromUtf8(shown)) << points;
    }
}

TEST_F(EditingTest, ClickShowsTheOffsetAsLineSpacingAndMarksItsSign)
{
    struct Row {
        int offset;
        const char* spacing;
        bool sub, none, super;
    };
    const Row rows[] = {{24, "2", false, false, true}, {0, "0", false, true, false}, {-12, "-1", true, false, false},
                        {6, "0.5", false, false, true}, {4, "0.333333333333333", false, false, true}};
    Form1& w = openWith(QStringLiteral("文字"));
    for (const Row& r : rows) {
        select(0, 2);
        w.RichTextBox1->setSelFontSize(12);
        w.RichTextBox1->setSelCharOffset(r.offset);
        w.RichTextBox1_Click();
        SCOPED_TRACE(r.offset);
        EXPECT_EQ(box("行距").Text(), QString::fromUtf8(r.spacing));
        EXPECT_EQ(formatMark("下标").Checked(), r.sub);
        EXPECT_EQ(formatMark("上下标取消").Checked(), r.none);
        EXPECT_EQ(formatMark("上标").Checked(), r.super);
    }
}

TEST_F(EditingTest, ClickOnMixedSizesLeavesTheBoxes)
{
    Form1& w = openWith(QStringLiteral("文字"));
    select(0, 1);
    w.RichTextBox1->setSelFontSize(20);
    select(0, 2);
    box("tFontSize").setText(QStringLiteral("小四"));
    box("行距").setText(QStringLiteral("3"));
    w.RichTextBox1_Click();
    EXPECT_EQ(box("tFontSize").Text(), "小四");
    EXPECT_EQ(box("行距").Text(), "3");
}

TEST_F(EditingTest, PickingASizeAppliesIt)
{
    Form1& w = openWith(QStringLiteral("文字"));
    const std::pair<const char*, double> rows[] = {{"小四", 12}, {"16", 16}, {"自定义", 16}};
    for (const auto& [picked, points] : rows) {
        select(0, 2);
        box("tFontSize").setText(QString::fromUtf8(picked));
        w.ActiveBar21_ComboSelChange(box("tFontSize"));
        EXPECT_EQ(w.RichTextBox1->SelFontSize(), points) << picked;
    }
}

TEST_F(EditingTest, PickingAFontAppliesItAndKeepsItForTheFontDialog)
{
    Form1& w = openWith(QStringLiteral("文字"));
    select(0, 2);
    box("tFont").setText(QStringLiteral("Arial"));
    w.ActiveBar21_ComboSelChange(box("tFont"));
    EXPECT_EQ(w.RichTextBox1->SelFontName(), "Arial");
    EXPECT_EQ(w.CommonDialog1.FontName, "Arial");
}

TEST_F(EditingTest, TypingInTheBoxesSetsSizeThenOffset)
{
    Form1& w = openWith(QStringLiteral("文字"));
    select(0, 2);
    typeInto("tFontSize", "13");
    EXPECT_EQ(w.RichTextBox1->SelFontSize(), 13);

    typeInto("tFontSize", "12");
    typeInto("行距", "2");
    EXPECT_EQ(LineSpacing, 2);
    EXPECT_EQ(w.RichTextBox1->SelFontSize(), 12);
    EXPECT_EQ(w.RichTextBox1->SelCharOffset(), 24);

    // A size box that shows a Chinese name applies that name's size.
    box("tFontSize").setText(QStringLiteral("五号"));
    typeInto("行距", "2.5");
    EXPECT_EQ(LineSpacing, 2);
    EXPECT_EQ(w.RichTextBox1->SelFontSize(), 10.5);
    EXPECT_EQ(w.RichTextBox1->SelCharOffset(), 21);

    // A size box without a size leaves the size; the offset still follows the box.
    box("tFontSize").setText(QStringLiteral("自定义"));
    typeInto("行距", "-1");
    EXPECT_EQ(w.RichTextBox1->SelFontSize(), 10.5);
    EXPECT_EQ(w.RichTextBox1->SelCharOffset(), -10);
}

TEST_F(EditingTest, AlignmentNumbersMapToTheEditors)
{
    Form1& w = openWith(QStringLiteral("一段"));
    const std::pair<int, int> rows[] = {{0, 0}, {1, 2}, {2, 1}, {3, 1}, {-1, 1}};
    for (const auto& [n, alignment] : rows) {
        w.SetParagraphAlignment(n);
        EXPECT_EQ(w.RichTextBox1->SelAlignment(), alignment) << n;
    }
}

TEST_F(EditingTest, TogglesSetAMixedStyleThenClearIt)
{
    struct Row {
        const char* mark;
        void (RichTextBox::*set)(bool);
        std::optional<bool> (RichTextBox::*get)() const;
        void (Form1::*toggle)();
    };
    const Row rows[] = {
        {"tBold", &RichTextBox::setSelBold, &RichTextBox::SelBold, &Form1::ToggleBold},
        {"tItalic", &RichTextBox::setSelItalic, &RichTextBox::SelItalic, &Form1::ToggleItalic},
        {"tStrikethru", &RichTextBox::setSelStrikeThru, &RichTextBox::SelStrikeThru, &Form1::ToggleStrikeThru},
        {"tUnderline", &RichTextBox::setSelUnderline, &RichTextBox::SelUnderline, &Form1::ToggleUnderline},
    };
    for (const Row& r : rows) {
        Form1& w = openWith(QStringLiteral("部分加粗"));
        RichTextBox* box = w.RichTextBox1;
        select(0, 2);
        (box->*r.set)(true);
        select(0, 4);
        w.UpdateEditMenuState();
        SCOPED_TRACE(r.mark);
        EXPECT_EQ((box->*r.get)(), std::nullopt);
        EXPECT_TRUE(formatMark(r.mark).Checked());
        (w.*r.toggle)();
        EXPECT_EQ((box->*r.get)(), true);
        (w.*r.toggle)();
        EXPECT_EQ((box->*r.get)(), false);
        w.UpdateEditMenuState();
        EXPECT_FALSE(formatMark(r.mark).Checked());
    }
}

TEST_F(EditingTest, EditMenuFollowsTextSelectionAndAlignment)
{
    Form1& w = openWith(QStringLiteral("一段\r\n二段"));
    select(0, 0);
    w.UpdateEditMenuState();
    EXPECT_TRUE(editTool("查找").Enabled());
    EXPECT_FALSE(editTool("tCut").Enabled());
    select(0, 1);
    w.RichTextBox1->setSelAlignment(2);
    w.UpdateEditMenuState();
    EXPECT_TRUE(editTool("tCopy").Enabled());
    EXPECT_TRUE(formatMark("tCenter").Checked());
    EXPECT_FALSE(formatMark("tLeft").Checked());

    // A mixed alignment leaves the marks as they were.
    select(0, 6);
    ASSERT_EQ(w.RichTextBox1->SelAlignment(), std::nullopt);
    w.UpdateEditMenuState();
    EXPECT_TRUE(formatMark("tCenter").Checked());

    w.RichTextBox1->setText(QString());
    w.UpdateEditMenuState();
    EXPECT_FALSE(editTool("全部替换").Enabled());
}

TEST_F(EditingTest, SelectAllOnAnEmptyDocumentEnablesTheSelectionTools)
{
    Form1& w = openWindow();
    w.setEncodingPane(QStringLiteral("文本内码: GBK"));
    w.UpdateEditMenuState();
    ASSERT_FALSE(editTool("tCut").Enabled());
    w.SelectAll();
    for (const char* tool : {"tCopy", "tCut", "tdel"})
        EXPECT_TRUE(editTool(tool).Enabled()) << tool;
    EXPECT_EQ(w.EncodingPane(), QString());
}

TEST_F(EditingTest, SelectAllSelectsTheWholeText)
{
    Form1& w = openWith(QStringLiteral("一\r\n二"));
    w.SelectAll();
    EXPECT_EQ(w.RichTextBox1->SelStart(), 0);
    EXPECT_EQ(w.RichTextBox1->SelLength(), 4);
}

TEST_F(EditingTest, MouseDownEndsBatchDropAndRightButtonOpensTheEditMenu)
{
    Form1& w = openWith(QStringLiteral("文字"));
    const Tool batchDrop = w.ActiveBar21->Bands(QStringLiteral("工具栏")).Tools(QStringLiteral("批量拖放"));
    auto* menu = qobject_cast<QMenu*>(w.ActiveBar21->Bands(QStringLiteral("pop编辑")).widget());
    ASSERT_NE(menu, nullptr);

    w.RichTextBox1->setOLEDropMode(1);
    batchDrop.setChecked(true);
    w.RichTextBox1_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(w.RichTextBox1->OLEDropMode(), 2);
    EXPECT_FALSE(batchDrop.Checked());
    EXPECT_FALSE(menu->isVisible());

    w.RichTextBox1->setOLEDropMode(1);
    w.RichTextBox1_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(w.RichTextBox1->OLEDropMode(), 2);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}
