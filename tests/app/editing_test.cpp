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
    Tool formatMark(ToolId tool) { return window().bar().tool(BandId::FormatMenu, tool); }
    Tool editTool(ToolId tool) { return window().bar().tool(BandId::EditMenu, tool); }
    // Types into a box of the format band as the user does, replacing its text.
    void typeInto(ToolId tool, const char* text)
    {
        QLineEdit* edit = lineOf(tool);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    // The user clicks into the box and types the text over what it shows: the keys go where the
    // keyboard is.
    void typeOver(ToolId tool, const char* text)
    {
        box(tool).widget()->setFocus();
        lineOf(tool)->selectAll();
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
    void enterInto(ToolId tool, const char* text)
    {
        typeOver(tool, text);
        press(Qt::Key_Return);
    }
    // Opens the font box's list and picks the entry with the keyboard.
    void pickFont(const QString& entry)
    {
        auto* combo = qobject_cast<QComboBox*>(box(ToolId::FontBox).widget());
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
    const QStringList sizes = box(ToolId::SizeBox).items();
    ASSERT_EQ(sizes.size(), 42);
    EXPECT_EQ(sizes[0], "初号");
    EXPECT_EQ(sizes[10], "五号");
    EXPECT_EQ(sizes[15], "八号");
    EXPECT_EQ(sizes[16], "5");
    EXPECT_EQ(sizes[25], "10.5");
    EXPECT_EQ(sizes[40], "72");
    EXPECT_EQ(sizes[41], "自定义");
    // Families by their names alone, each once: no foundry tag goes into a document.
    QStringList families = box(ToolId::FontBox).items();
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
        EXPECT_EQ(box(ToolId::SizeBox).Text(), QString::fromUtf8(shown)) << points;
    }
}

TEST_F(EditingTest, ClickShowsTheOffsetAsLineSpacingAndMarksItsSign)
{
    struct Row {
        int offset;
        const char* spacing;
        bool sub, none, super;
    };
    const Row rows[] = {{24, "2", false, false, true},
                        {0, "0", false, true, false},
                        {-12, "-1", true, false, false},
                        {6, "0.5", false, false, true},
                        {4, "0.333333333333333", false, false, true}};
    MainWindow& w = openWith(QStringLiteral("文字"));
    for (const Row& r : rows) {
        select(0, 2);
        w.editor().setSelFontSize(12);
        w.editor().setSelCharOffset(r.offset);
        w.showSelectionFormat();
        SCOPED_TRACE(r.offset);
        EXPECT_EQ(box(ToolId::LineSpacing).Text(), QString::fromUtf8(r.spacing));
        EXPECT_EQ(formatMark(ToolId::Subscript).Checked(), r.sub);
        EXPECT_EQ(formatMark(ToolId::EndScript).Checked(), r.none);
        EXPECT_EQ(formatMark(ToolId::Superscript).Checked(), r.super);
    }
}

TEST_F(EditingTest, ClickOnMixedSizesLeavesTheBoxes)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    select(0, 1);
    w.editor().setSelFontSize(20);
    select(0, 2);
    box(ToolId::SizeBox).setText(QStringLiteral("小四"));
    box(ToolId::LineSpacing).setText(QStringLiteral("3"));
    w.showSelectionFormat();
    EXPECT_EQ(box(ToolId::SizeBox).Text(), "小四");
    EXPECT_EQ(box(ToolId::LineSpacing).Text(), "3");
}

TEST_F(EditingTest, PickingASizeAppliesIt)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    const std::pair<const char*, double> rows[] = {{"小四", 12}, {"16", 16}, {"自定义", 16}};
    for (const auto& [picked, points] : rows) {
        select(0, 2);
        box(ToolId::SizeBox).setText(QString::fromUtf8(picked));
        w.comboSelChange(box(ToolId::SizeBox));
        EXPECT_EQ(w.editor().SelFontSize(), points) << picked;
    }
}

TEST_F(EditingTest, PickingAFontAppliesItAndKeepsItForTheFontDialog)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    select(0, 2);
    box(ToolId::FontBox).setText(QStringLiteral("Arial"));
    w.comboSelChange(box(ToolId::FontBox));
    EXPECT_EQ(w.editor().SelFontName(), "Arial");
    EXPECT_EQ(w.session().dialogs.font.name, "Arial");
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
        typeOver(ToolId::FontBox, row.typed);
        EXPECT_EQ(doc().SelFontName(), "宋体"); // nothing applies while the user types
        if (row.byReturn) {
            press(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), &doc());
        } else {
            lineOf(ToolId::LineSpacing)->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), lineOf(ToolId::LineSpacing));
        }
        EXPECT_EQ(doc().SelFontName(), QString::fromUtf8(row.typed));
    }

    select(0, 2);
    doc().setSelFontName(QStringLiteral("宋体"));
    const QString shown = box(ToolId::FontBox).Text();
    enterInto(ToolId::FontBox, "没有这种字体");
    EXPECT_EQ(doc().SelFontName(), "宋体");
    EXPECT_EQ(box(ToolId::FontBox).Text(), shown);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(w.session().dialogs.font.name, "AR PL UMing CN");
}

// The list offers the Chinese names the fonts answer to; a pick writes the name itself.
TEST_F(EditingTest, FontListOffersTheChineseNamesAndAPickWritesTheName)
{
    MainWindow& w = openActiveWith(QStringLiteral("文字文字"));
    const QStringList fonts = box(ToolId::FontBox).items();
    for (const char* name : {"宋体", "楷体", "楷体_GB2312", "黑体"})
        EXPECT_TRUE(fonts.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(fonts.contains(QStringLiteral("AR PL UKai CN")));

    select(0, 2);
    pickFont(QStringLiteral("楷体"));
    EXPECT_EQ(doc().SelFontName(), "楷体");
    EXPECT_EQ(w.session().dialogs.font.name, "楷体");
    EXPECT_EQ(QApplication::focusWidget(), &doc());
}

// After a value of the size or 行距 box takes effect, the keys go to the document again; moving
// through the font list with the arrow keys keeps them in the box.
TEST_F(EditingTest, KeysGoBackToTheDocumentAfterABox)
{
    openActiveWith(QStringLiteral("文字文字"));
    select(0, 2);
    enterInto(ToolId::SizeBox, "13");
    EXPECT_EQ(doc().SelFontSize(), 13);
    EXPECT_EQ(QApplication::focusWidget(), &doc());

    enterInto(ToolId::LineSpacing, "1");
    EXPECT_EQ(doc().SelCharOffset(), 13);
    EXPECT_EQ(QApplication::focusWidget(), &doc());

    QWidget* fonts = box(ToolId::FontBox).widget();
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
    typeInto(ToolId::SizeBox, "13");
    EXPECT_EQ(w.editor().SelFontSize(), 13);

    typeInto(ToolId::SizeBox, "12");
    typeInto(ToolId::LineSpacing, "2");
    EXPECT_EQ(window().session().format.lineSpacing, 2);
    EXPECT_EQ(w.editor().SelFontSize(), 12);
    EXPECT_EQ(w.editor().SelCharOffset(), 24);

    // A size box that shows a Chinese name applies that name's size.
    box(ToolId::SizeBox).setText(QStringLiteral("五号"));
    typeInto(ToolId::LineSpacing, "2.5");
    EXPECT_EQ(window().session().format.lineSpacing, 2);
    EXPECT_EQ(w.editor().SelFontSize(), 10.5);
    EXPECT_EQ(w.editor().SelCharOffset(), 21);

    // A size box without a size leaves the size; the offset still follows the box.
    box(ToolId::SizeBox).setText(QStringLiteral("自定义"));
    typeInto(ToolId::LineSpacing, "-1");
    EXPECT_EQ(w.editor().SelFontSize(), 10.5);
    EXPECT_EQ(w.editor().SelCharOffset(), -10);
}

TEST_F(EditingTest, AlignmentToolsSetTheEditorsAlignment)
{
    MainWindow& w = openWith(QStringLiteral("一段"));
    const std::pair<ToolId, ParagraphAlignment> rows[] = {{ToolId::AlignLeft, ParagraphAlignment::Left},
                                                          {ToolId::Centre, ParagraphAlignment::Centre},
                                                          {ToolId::AlignRight, ParagraphAlignment::Right}};
    for (const auto& [tool, alignment] : rows) {
        w.runCommand(tool);
        EXPECT_EQ(w.editor().SelAlignment(), alignment) << int(tool);
    }
}

TEST_F(EditingTest, TogglesSetAMixedStyleThenClearIt)
{
    struct Row {
        ToolId mark;
        void (RichTextBox::*set)(bool);
        std::optional<bool> (RichTextBox::*get)() const;
        void (*toggle)(CommandContext&);
    };
    const Row rows[] = {
        {ToolId::Bold, &RichTextBox::setSelBold, &RichTextBox::SelBold, ToggleBold},
        {ToolId::Italic, &RichTextBox::setSelItalic, &RichTextBox::SelItalic, ToggleItalic},
        {ToolId::StrikeThru, &RichTextBox::setSelStrikeThru, &RichTextBox::SelStrikeThru, ToggleStrikeThru},
        {ToolId::Underline, &RichTextBox::setSelUnderline, &RichTextBox::SelUnderline, ToggleUnderline},
    };
    for (const Row& r : rows) {
        MainWindow& w = openWith(QStringLiteral("部分加粗"));
        RichTextBox* box = &w.editor();
        select(0, 2);
        (box->*r.set)(true);
        select(0, 4);
        w.updateEditMenuState();
        SCOPED_TRACE(testing::Message() << r.mark);
        EXPECT_EQ((box->*r.get)(), std::nullopt);
        EXPECT_TRUE(formatMark(r.mark).Checked());
        r.toggle(w.context());
        EXPECT_EQ((box->*r.get)(), true);
        r.toggle(w.context());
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
    EXPECT_TRUE(editTool(ToolId::Find).Enabled());
    EXPECT_FALSE(editTool(ToolId::Cut).Enabled());
    select(0, 1);
    w.editor().setSelAlignment(ParagraphAlignment::Centre);
    w.updateEditMenuState();
    EXPECT_TRUE(editTool(ToolId::Copy).Enabled());
    EXPECT_TRUE(formatMark(ToolId::Centre).Checked());
    EXPECT_FALSE(formatMark(ToolId::AlignLeft).Checked());

    // A mixed alignment leaves the marks as they were.
    select(0, 6);
    ASSERT_EQ(w.editor().SelAlignment(), std::nullopt);
    w.updateEditMenuState();
    EXPECT_TRUE(formatMark(ToolId::Centre).Checked());

    w.editor().setText(QString());
    w.updateEditMenuState();
    EXPECT_FALSE(editTool(ToolId::ReplaceAll).Enabled());
}

// The menus follow the document as Qt's own editors do: once the selection or its formats have
// changed and the window is back in its event loop, their states and marks show them.
TEST_F(EditingTest, MenusFollowTheSelectionAndItsFormats)
{
    MainWindow& w = openWith(QStringLiteral("一段\r\n二段"));
    select(0, 1);
    QApplication::processEvents();
    EXPECT_TRUE(editTool(ToolId::Cut).Enabled());
    EXPECT_FALSE(formatMark(ToolId::Bold).Checked());
    w.editor().setSelBold(true); // a format set without a move of the selection
    QApplication::processEvents();
    EXPECT_TRUE(formatMark(ToolId::Bold).Checked());

    select(4, 0);
    QApplication::processEvents();
    EXPECT_FALSE(editTool(ToolId::Cut).Enabled());
    EXPECT_FALSE(formatMark(ToolId::Bold).Checked());
}

// A long selection's format marks are found when the format menu opens, not at every move of
// it: a mixed style among millions of characters still shows as set there.
TEST_F(EditingTest, LongSelectionsMarksAreFoundWhenTheFormatMenuOpens)
{
    MainWindow& w = openWith(QString(RichTextBox::LargeText, u'墨'));
    select(RichTextBox::LargeText / 2, 2);
    w.editor().setSelBold(true);
    select(0, 0);
    QApplication::processEvents();
    ASSERT_FALSE(formatMark(ToolId::Bold).Checked());
    run(ToolId::SelectAll);
    QApplication::processEvents();
    EXPECT_TRUE(editTool(ToolId::Cut).Enabled());
    auto* formatMenu = qobject_cast<QMenu*>(w.bar().band(BandId::FormatMenu).widget());
    ASSERT_NE(formatMenu, nullptr);
    emit formatMenu->aboutToShow();
    EXPECT_TRUE(formatMark(ToolId::Bold).Checked());
}

// The Edit menu's 撤销 and 重做 and the toolbar's buttons follow one source: the document's history.
TEST_F(EditingTest, UndoAndRedoFollowTheHistoryInMenuAndToolbar)
{
    MainWindow& w = openWith(QStringLiteral("一段"));
    const auto shown = [&](ToolId tool) {
        const bool onToolbar = w.bar().tool(BandId::Toolbar, tool).Enabled();
        EXPECT_EQ(w.bar().tool(BandId::EditMenu, tool).Enabled(), onToolbar) << tool;
        return onToolbar;
    };
    QTest::keyClicks(&w.editor(), QStringLiteral("ab"));
    EXPECT_EQ(shown(ToolId::Undo), w.document().canUndo());
    EXPECT_TRUE(shown(ToolId::Undo));
    EXPECT_FALSE(shown(ToolId::Redo));
    run(ToolId::Undo);
    EXPECT_TRUE(shown(ToolId::Redo));
    run(ToolId::Redo);
    EXPECT_FALSE(shown(ToolId::Redo));
}

TEST_F(EditingTest, SelectAllOnAnEmptyDocumentEnablesTheSelectionTools)
{
    MainWindow& w = openWindow();
    w.document().setEncoding(QStringLiteral("文本内码: GBK"));
    w.updateEditMenuState();
    ASSERT_FALSE(editTool(ToolId::Cut).Enabled());
    run(ToolId::SelectAll);
    for (ToolId tool : {ToolId::Copy, ToolId::Cut, ToolId::Delete})
        EXPECT_TRUE(editTool(tool).Enabled()) << tool;
    EXPECT_EQ(w.encodingPane(), QString());
}

TEST_F(EditingTest, SelectAllSelectsTheWholeText)
{
    MainWindow& w = openWith(QStringLiteral("一\r\n二"));
    run(ToolId::SelectAll);
    EXPECT_EQ(w.editor().SelStart(), 0);
    EXPECT_EQ(w.editor().SelLength(), 4);
}

TEST_F(EditingTest, MouseDownEndsBatchDropAndRightButtonOpensTheEditMenu)
{
    MainWindow& w = openWith(QStringLiteral("文字"));
    const Tool batchDrop = w.bar().tool(BandId::Toolbar, ToolId::BatchDrop);
    auto* menu = qobject_cast<QMenu*>(w.bar().band(BandId::EditMenu).widget());
    ASSERT_NE(menu, nullptr);

    w.editor().setOLEDropMode(DropMode::Manual);
    batchDrop.setChecked(true);
    w.editorMouseDown(Qt::LeftButton);
    EXPECT_EQ(w.editor().OLEDropMode(), DropMode::Automatic);
    EXPECT_FALSE(batchDrop.Checked());
    EXPECT_FALSE(menu->isVisible());

    w.editor().setOLEDropMode(DropMode::Manual);
    w.editorMouseDown(Qt::RightButton);
    EXPECT_EQ(w.editor().OLEDropMode(), DropMode::Automatic);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}
