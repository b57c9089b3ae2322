#include "support/mainwindowtest.h"

#include "commands/editcommands.h"

#include "commands/formatstate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

class EditingTest : public MainWindowTest {
protected:
    MainWindow& openWith(const QString& text)
    {
        MainWindow& w = openWindow();
        w.editor().setText(text);
        return w;
    }
    Tool box(const char* name) { return window().bar().Bands(QStringLiteral("格式栏")).Tools(QString::fromUtf8(name)); }
    Tool formatMark(const char* name) { return window().bar().Bands(QStringLiteral("popfomat")).Tools(QString::fromUtf8(name)); }
    Tool editTool(const char* name) { return window().bar().Bands(QStringLiteral("pop编辑")).Tools(QString::fromUtf8(name)); }
    // Where the user types in a box of the format band.
    QLineEdit* lineOf(const char* name)
    {
        QWidget* widget = box(name).widget();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit;
        return qobject_cast<QComboBox*>(widget)->lineEdit();
    }
    // Types into a box of the format band as the user does, replacing its text.
    void typeInto(const char* name, const char* text)
    {
        QLineEdit* edit = lineOf(name);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // The user clicks into the box and types the text over what it shows: the keys go where the
    // keyboard is.
    void typeOver(const char* name, const char* text)
    {
        box(name).widget()->setFocus();
        lineOf(name)->selectAll();
        // Chinese characters come from the input method, the rest from keys.
        for (const QChar c : QString::fromUtf8(text)) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(c);
                QApplication::sendEvent(QApplication::focusWidget(), &commit);
            }
        }
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    void enterInto(const char* name, const char* text)
    {
        typeOver(name, text);
        press(Qt::Key_Return);
    }
    // Opens the font box's list and picks the entry with the keyboard.
    void pickFont(const QString& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(box("tFont").widget());
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        list->setCurrentIndex(combo->model()->index(combo->findText(entry, Qt::MatchExactly), 0));
        QTest::keyClick(list, Qt::Key_Return);
    }
    // Windows of the offscreen platform are active once shown; keyboard focus moves only then.
    MainWindow& openActiveWith(const QString& text)
    {
        MainWindow& w = openWith(text);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
};

} // namespace

TEST_F(EditingTest, SizeListHoldsTheNamesThenThePointsOnce)
{
    MainWindow& w = openWindow();
    w.fillFontLists();
    const QStringList sizes = box("tFontSize").items();
    ASSERT_EQ(sizes.size(), 42);
    EXPECT_EQ(sizes[0], "初号");
    EXPECT_EQ(sizes[10], "五号");
    EXPECT_EQ(sizes[15], "八号");
    EXPECT_EQ(sizes[16], "5");
    EXPECT_EQ(sizes[25], "10.5");
    EXPECT_EQ(sizes[40], "72");
    EXPECT_EQ(sizes[41], "自定义");
    // Families by their names alone, each once: no foundry tag goes into a document.
    QStringList families = box("tFont").items();
    EXPECT_TRUE(families.contains(QStringLiteral("AR PL UKai CN")));
    EXPECT_EQ(families.filter(QStringLiteral("[")), QStringList());
    EXPECT_EQ(families.removeDuplicates(), 0);
}

TEST_F(EditingTest, ClickShowsTheSizeByItsChineseName)
{
    const std::pair<double, const char*> rows[] = {{10.5, "五号"}, {9, "小五"}, {11, "11"}, {13, "13"}, {42, "初号"}};
    MainWindow& w = openWith(QStringLiteral("文字"));
    for (const auto& [points, shown] : rows) {
        select(0, 2);
        w.editor().setSelFontSize(points);
        select(1, 1);
        w.showSelectionFormat();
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
    MainWindow& w = openWith(QStringLiteral("文字"));
    for (const Row& r : rows) {
        select(0, 2);
        w.editor().setSelFontSize(12);
        w.editor().setSelCharOffset(r.offset);
        w.showSelectionFormat();
        SCOPED_TRACE(r.offset);
        EXPECT_EQ(box("行距").Text(), QString::fromUtf8(r.spacing));
        EXPECT_EQ(formatMark("下标").Checked(), r.sub);
        EXPECT_EQ(formatMark("上下标取消").Checked(), r.none);
        EXPECT_EQ(formatMark("上标").Checked(), r.super);
    }
}

TEST_F(EditingTest, ClickOnMixedSizesLeavesTheBoxes)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    select(0, 1);
    w.editor().setSelFontSize(20);
    select(0, 2);
    box("tFontSize").setText(QStringLiteral("小四"));
    box("行距").setText(QStringLiteral("3"));
    w.showSelectionFormat();
    EXPECT_EQ(box("tFontSize").Text(), "小四");
    EXPECT_EQ(box("行距").Text(), "3");
}

TEST_F(EditingTest, PickingASizeAppliesIt)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    const std::pair<const char*, double> rows[] = {{"小四", 12}, {"16", 16}, {"自定义", 16}};
    for (const auto& [picked, points] : rows) {
        select(0, 2);
        box("tFontSize").setText(QString::fromUtf8(picked));
        w.comboSelChange(box("tFontSize"));
        EXPECT_EQ(w.editor().SelFontSize(), points) << picked;
    }
}

TEST_F(EditingTest, PickingAFontAppliesItAndKeepsItForTheFontDialog)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    select(0, 2);
    box("tFont").setText(QStringLiteral("Arial"));
    w.comboSelChange(box("tFont"));
    EXPECT_EQ(w.editor().SelFontName(), "Arial");
    EXPECT_EQ(w.commonDialog().FontName, "Arial");
}

// A typed name of a font or of a name the fonts answer to applies at Return or when the box
// loses focus, and the focus goes where the user took it; a name of no font changes nothing.
TEST_F(EditingTest, TypedFontNameAppliesAtReturnOrWhenTheBoxLosesFocus)
{
    MainWindow& w = openActiveWith(QStringLiteral("文字文字"));
    const struct {
        const char* typed;
        bool byReturn;
    } rows[] = {{"楷体", true}, {"楷体_GB2312", false}, {"黑体", true}, {"Arial", false}, {"AR PL UMing CN", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        select(0, 2);
        doc().setSelFontName(QStringLiteral("宋体"));
        typeOver("tFont", row.typed);
        EXPECT_EQ(doc().SelFontName(), "宋体"); // nothing applies while the user types
        if (row.byReturn) {
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), &doc());
        } else {
            lineOf("行距")->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), lineOf("行距"));
        }
        EXPECT_EQ(doc().SelFontName(), QString::fromUtf8(row.typed));
    }

    select(0, 2);
    doc().setSelFontName(QStringLiteral("宋体"));
    const QString shown = box("tFont").Text();
    enterInto("tFont", "没有这种字体");
    EXPECT_EQ(doc().SelFontName(), "宋体");
    EXPECT_EQ(box("tFont").Text(), shown);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(w.commonDialog().FontName, "AR PL UMing CN");
}

// The list offers the Chinese names the fonts answer to; a pick writes the name itself.
TEST_F(EditingTest, FontListOffersTheChineseNamesAndAPickWritesTheName)
{
    MainWindow& w = openActiveWith(QStringLiteral("文字文字"));
    const QStringList fonts = box("tFont").items();
    for (const char* name : {"宋体", "楷体", "楷体_GB2312", "黑体"})
        EXPECT_TRUE(fonts.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(fonts.contains(QStringLiteral("AR PL UKai CN")));

    select(0, 2);
    pickFont(QStringLiteral("楷体"));
    EXPECT_EQ(doc().SelFontName(), "楷体");
    EXPECT_EQ(w.commonDialog().FontName, "楷体");
    EXPECT_EQ(QApplication::focusWidget(), &doc());
}

// After a value of the size or 行距 box takes effect, the keys go to the document again; moving
// through the font list with the arrow keys keeps them in the box.
TEST_F(EditingTest, KeysGoBackToTheDocumentAfterABox)
{
    openActiveWith(QStringLiteral("文字文字"));
    select(0, 2);
    enterInto("tFontSize", "13");
    EXPECT_EQ(doc().SelFontSize(), 13);
    EXPECT_EQ(QApplication::focusWidget(), &doc());

    enterInto("行距", "1");
    EXPECT_EQ(doc().SelCharOffset(), 13);
    EXPECT_EQ(QApplication::focusWidget(), &doc());

    QWidget* fonts = box("tFont").widget();
    fonts->setFocus();
    const QString before = doc().SelFontName().value_or(QString());
    press(Qt::Key_Down);
    EXPECT_NE(doc().SelFontName(), before);
    EXPECT_EQ(QApplication::focusWidget(), fonts);
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &doc());
}

TEST_F(EditingTest, TypingInTheBoxesSetsSizeThenOffset)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    select(0, 2);
    typeInto("tFontSize", "13");
    EXPECT_EQ(w.editor().SelFontSize(), 13);

    typeInto("tFontSize", "12");
    typeInto("行距", "2");
    EXPECT_EQ(window().formatState().lineSpacing, 2);
    EXPECT_EQ(w.editor().SelFontSize(), 12);
    EXPECT_EQ(w.editor().SelCharOffset(), 24);

    // A size box that shows a Chinese name applies that name's size.
    box("tFontSize").setText(QStringLiteral("五号"));
    typeInto("行距", "2.5");
    EXPECT_EQ(window().formatState().lineSpacing, 2);
    EXPECT_EQ(w.editor().SelFontSize(), 10.5);
    EXPECT_EQ(w.editor().SelCharOffset(), 21);

    // A size box without a size leaves the size; the offset still follows the box.
    box("tFontSize").setText(QStringLiteral("自定义"));
    typeInto("行距", "-1");
    EXPECT_EQ(w.editor().SelFontSize(), 10.5);
    EXPECT_EQ(w.editor().SelCharOffset(), -10);
}

TEST_F(EditingTest, AlignmentToolsSetTheEditorsAlignment)
{
    MainWindow& w = openWith(QStringLiteral("一段"));
    const std::pair<const char*, ParagraphAlignment> rows[] = {
        {"tLeft", ParagraphAlignment::Left}, {"tCenter", ParagraphAlignment::Centre}, {"tRight", ParagraphAlignment::Right}};
    for (const auto& [tool, alignment] : rows) {
        w.runCommand(QString::fromUtf8(tool));
        EXPECT_EQ(w.editor().SelAlignment(), alignment) << tool;
    }
}

TEST_F(EditingTest, TogglesSetAMixedStyleThenClearIt)
{
    struct Row {
        const char* mark;
        void (RichTextBox::*set)(bool);
        std::optional<bool> (RichTextBox::*get)() const;
        void (*toggle)(CommandContext&);
    };
    const Row rows[] = {
        {"tBold", &RichTextBox::setSelBold, &RichTextBox::SelBold, ToggleBold},
        {"tItalic", &RichTextBox::setSelItalic, &RichTextBox::SelItalic, ToggleItalic},
        {"tStrikethru", &RichTextBox::setSelStrikeThru, &RichTextBox::SelStrikeThru, ToggleStrikeThru},
        {"tUnderline", &RichTextBox::setSelUnderline, &RichTextBox::SelUnderline, ToggleUnderline},
    };
    for (const Row& r : rows) {
        MainWindow& w = openWith(QStringLiteral("部分加粗"));
        RichTextBox* box = &w.editor();
        select(0, 2);
        (box->*r.set)(true);
        select(0, 4);
        w.updateEditMenuState();
        SCOPED_TRACE(r.mark);
        EXPECT_EQ((box->*r.get)(), std::nullopt);
        EXPECT_TRUE(formatMark(r.mark).Checked());
        r.toggle(w);
        EXPECT_EQ((box->*r.get)(), true);
        r.toggle(w);
        EXPECT_EQ((box->*r.get)(), false);
        w.updateEditMenuState();
        EXPECT_FALSE(formatMark(r.mark).Checked());
    }
}

TEST_F(EditingTest, EditMenuFollowsTextSelectionAndAlignment)
{
    MainWindow& w = openWith(QStringLiteral("一段\r\n二段"));
    select(0, 0);
    w.updateEditMenuState();
    EXPECT_TRUE(editTool("查找").Enabled());
    EXPECT_FALSE(editTool("tCut").Enabled());
    select(0, 1);
    w.editor().setSelAlignment(ParagraphAlignment::Centre);
    w.updateEditMenuState();
    EXPECT_TRUE(editTool("tCopy").Enabled());
    EXPECT_TRUE(formatMark("tCenter").Checked());
    EXPECT_FALSE(formatMark("tLeft").Checked());

    // A mixed alignment leaves the marks as they were.
    select(0, 6);
    ASSERT_EQ(w.editor().SelAlignment(), std::nullopt);
    w.updateEditMenuState();
    EXPECT_TRUE(formatMark("tCenter").Checked());

    w.editor().setText(QString());
    w.updateEditMenuState();
    EXPECT_FALSE(editTool("全部替换").Enabled());
}

TEST_F(EditingTest, MenusShowTheSelectionsStateWhenTheyOpen)
{
    MainWindow& w = openWith(QStringLiteral("一段\r\n二段"));
    auto* edit = qobject_cast<QMenu*>(w.bar().Bands(QStringLiteral("pop编辑")).widget());
    auto* format = qobject_cast<QMenu*>(w.bar().Bands(QStringLiteral("popfomat")).widget());
    const auto opened = [](QMenu* menu) {
        menu->popup(QPoint());
        menu->hide();
    };
    select(0, 1);
    w.editor().setSelBold(true);
    opened(edit);
    EXPECT_TRUE(editTool("tCut").Enabled());
    opened(format);
    EXPECT_TRUE(formatMark("tBold").Checked());

    select(4, 0);
    w.editorMouseDown(2); // the context menu
    edit->hide();
    EXPECT_FALSE(editTool("tCut").Enabled());
    opened(format);
    EXPECT_FALSE(formatMark("tBold").Checked());
}

TEST_F(EditingTest, SelectAllOnAnEmptyDocumentEnablesTheSelectionTools)
{
    MainWindow& w = openWindow();
    w.document().setEncoding(QStringLiteral("文本内码: GBK"));
    w.updateEditMenuState();
    ASSERT_FALSE(editTool("tCut").Enabled());
    SelectAllTool(w);
    for (const char* tool : {"tCopy", "tCut", "tdel"})
        EXPECT_TRUE(editTool(tool).Enabled()) << tool;
    EXPECT_EQ(w.encodingPane(), QString());
}

TEST_F(EditingTest, SelectAllSelectsTheWholeText)
{
    MainWindow& w = openWith(QStringLiteral("一\r\n二"));
    SelectAllTool(w);
    EXPECT_EQ(w.editor().SelStart(), 0);
    EXPECT_EQ(w.editor().SelLength(), 4);
}

TEST_F(EditingTest, MouseDownEndsBatchDropAndRightButtonOpensTheEditMenu)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    const Tool batchDrop = w.bar().Bands(QStringLiteral("工具栏")).Tools(QStringLiteral("批量拖放"));
    auto* menu = qobject_cast<QMenu*>(w.bar().Bands(QStringLiteral("pop编辑")).widget());
    ASSERT_NE(menu, nullptr);

    w.editor().setOLEDropMode(DropMode::Manual);
    batchDrop.setChecked(true);
    w.editorMouseDown(1);
    EXPECT_EQ(w.editor().OLEDropMode(), DropMode::Automatic);
    EXPECT_FALSE(batchDrop.Checked());
    EXPECT_FALSE(menu->isVisible());

    w.editor().setOLEDropMode(DropMode::Manual);
    w.editorMouseDown(2);
    EXPECT_EQ(w.editor().OLEDropMode(), DropMode::Automatic);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}
