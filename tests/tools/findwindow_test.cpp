// The find-and-replace window over the main window's document, driven through its buttons.
#include "support/eventloop.h"
#include "support/mainwindowtest.h"
#include "tools/findwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Fixture for the find window. finder() casts the tool slot without a check, and part() finds
// children by object name, so the tests depend on those names.
class FindWindowTest : public OpenWindowTest {
protected:
    FindWindow& finder() { return *static_cast<FindWindow*>(window().toolWindow(ToolWindow::Find)); }
    template <class Widget>
    Widget* part(const char* name)
    {
        return finder().findChild<Widget*>(QString::fromUtf8(name));
    }

    // The document holds text; the command opens the window, which then searches for what.
    void open(ToolId command, const QString& text, const QString& what, const QString& with = {})
    {
        // The document text is set before the command runs. The boxes are filled after the window
        // exists, and the replace box defaults to empty.
        doc().setText(text);
        window().runCommand(command);
        part<QLineEdit>("findBox")->setText(what);
        part<QLineEdit>("replaceBox")->setText(with);
    }
    void closeFinder()
    {
        // Deferred deletes are flushed so the Find slot is empty before the next row opens a new
        // window.
        finder().close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void press(const char* button) { part<QPushButton>(button)->click(); }
    void tick(const char* box) { part<QCheckBox>(box)->setChecked(true); }

    // What one click left: the selection, or the message it ended with.
    QString outcome(qsizetype messagesBefore)
    {
        // A message shown during the click wins and reads "text|title|style". Otherwise the result
        // is "sel start length" from the current selection.
        if (prompts.messages.size() > messagesBefore) {
            const MessagePrompt& m = prompts.messages.last();
            return QStringLiteral("%1|%2|%3").arg(m.text, m.title).arg(styleNumber(m.style));
        }
        return QStringLiteral("sel %1 %2").arg(doc().SelStart()).arg(doc().SelLength());
    }
    QStringList clicks(const char* button, int count)
    {
        QStringList outcomes;
        for (int i = 0; i < count; ++i) {
            // Each press is compared with the message count taken just before it, so an old
            // message is not reported again.
            const qsizetype before = prompts.messages.size();
            press(button);
            outcomes << outcome(before);
        }
        return outcomes;
    }
    QString markedText(const RichTextBox::TextMark& mark) { return doc().Text().mid(mark.start, mark.length); }
    // The colour of every character, as the document's own formats hold it.
    QList<QColor> colours()
    {
        QList<QColor> list;
        QTextCursor cursor(doc().document());
        while (!cursor.atEnd()) {
            cursor.movePosition(QTextCursor::NextCharacter);
            list << cursor.charFormat().foreground().color();
        }
        return list;
    }
};

} // namespace

TEST_F(FindWindowTest, FindNextCountsTheMatchesItSelected)
{
    const struct {
        const char* text;
        const char* find;
        const char* ticked; // option box, or ""
        bool onward;
        QStringList outcomes;
        int caretAfter;
    } rows[] = {
        {"ABC abc", "abc", "", false, {"sel 0 3", "sel 4 3", "查找完毕，共找到2处|查找|48"}, 0},
        {"ABC abc", "abc", "matchCaseBox", false, {"sel 4 3", "查找完毕，共找到1处|查找|48"}, 0},
        {"cat concat cat", "cat", "wholeWordBox", false, {"sel 0 3", "sel 11 3", "查找完毕，共找到2处|查找|48"}, 0},
        {"xyz", "q", "", false, {"未找到匹配字符！|提示|48"}, 0},
        {"xa\r\nby", "a↙b", "", false, {"sel 1 4", "查找完毕，共找到1处|查找|48"}, 0},
        {"a b", "b", "", true, {"sel 2 1", "查找完毕，共找到1处|查找|48", "未找到匹配字符！|提示|48"}, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + std::string(" / ") + row.find);
        open(ToolId::Find, QString::fromUtf8(row.text), QString::fromUtf8(row.find));
        // An empty ticked string means no box is ticked.
        if (*row.ticked)
            tick(row.ticked);
        if (row.onward)
            part<QRadioButton>("onwardButton")->click();
        EXPECT_EQ(clicks("findNextButton", int(row.outcomes.size())), row.outcomes);
        EXPECT_EQ(doc().SelStart(), row.caretAfter);
        closeFinder();
    }
}

TEST_F(FindWindowTest, OptionBoxesSetTheSearchOptions)
{
    open(ToolId::Find, QStringLiteral("x"), QStringLiteral("x"));
    QCheckBox* whole = part<QCheckBox>("wholeWordBox");
    QCheckBox* matchCase = part<QCheckBox>("matchCaseBox");
    // The reference points into the live session, so each check sees what the checkbox has just
    // written.
    const QTextDocument::FindFlags& flags = window().session().find.flags;
    whole->setChecked(true);
    EXPECT_EQ(flags, QTextDocument::FindWholeWords);
    matchCase->setChecked(true);
    EXPECT_EQ(flags, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
    whole->setChecked(false);
    EXPECT_EQ(flags, QTextDocument::FindCaseSensitively);
    matchCase->setChecked(false);
    EXPECT_EQ(flags, QTextDocument::FindFlags());
}

TEST_F(FindWindowTest, FindAllCountsNonOverlappingMatchesFromTheTop)
{
    // Matches in "aaaa" for "aa" do not overlap: there are two, at 0 and 2. The caret ends after
    // the last one, at 4.
    open(ToolId::FindAll, QStringLiteral("aaaa"), QStringLiteral("aa"));
    EXPECT_EQ(clicks("findAllButton", 1), QStringList{"查找结束，共找到2处|提示|48"});
    EXPECT_EQ(doc().SelStart(), 4);
    EXPECT_EQ(doc().marks().size(), 2);

    // Find next's count so far does not add to find all's.
    open(ToolId::Find, QStringLiteral("ab ab ab"), QStringLiteral("ab"));
    // After two find-next clicks, matchCount reads 1. Find all still reports 3, so it counts from
    // scratch and retitles the window.
    clicks("findNextButton", 2);
    EXPECT_EQ(finder().matchCount(), 1);
    EXPECT_EQ(clicks("findAllButton", 1), QStringList{"查找结束，共找到3处|提示|48"});
    EXPECT_EQ(finder().windowTitle(), QStringLiteral("全文查找"));

    open(ToolId::Find, QStringLiteral("xyz"), QStringLiteral("q"));
    EXPECT_EQ(clicks("findAllButton", 1), QStringList{"未找到匹配字符！|提示|48"});
    EXPECT_EQ(doc().SelStart(), 0);
}

// Each match is marked once however often 全文查找 runs; the marks of another search stay.
TEST_F(FindWindowTest, RepeatedFindAllMarksEachMatchOnce)
{
    open(ToolId::FindAll, QStringLiteral("ab ab ab"), QStringLiteral("ab"));
    // Three find-all runs leave three marks. "b a" then adds two at 1 and 4, and "ab" again adds
    // none, giving five in start order.
    clicks("findNextButton", 1);
    clicks("findAllButton", 3);
    EXPECT_EQ(doc().marks().size(), 3);
    part<QLineEdit>("findBox")->setText(QStringLiteral("b a"));
    clicks("findAllButton", 2);
    part<QLineEdit>("findBox")->setText(QStringLiteral("ab"));
    clicks("findAllButton", 2);
    QStringList marked;
    for (const RichTextBox::TextMark& m : doc().marks())
        marked << QStringLiteral("%1:%2").arg(m.start).arg(markedText(m));
    EXPECT_EQ(marked, QStringList({"0:ab", "1:b a", "3:ab", "4:b a", "6:ab"}));
}

// On a long text with many matches the window goes on painting while they are found and marked.
TEST_F(FindWindowTest, FindAllOnALongTextLeavesTheWindowAnswering)
{
    // Each of the 40000 lines is 7 characters. The caret ends at TextLength()-2, after the last
    // "ab" and before the final "\r\n".
    open(ToolId::FindAll, QStringLiteral("墨舟 ab\r\n").repeated(40000), QStringLiteral("ab"));
    for (int click = 0; click < 2; ++click) {
        // eventLoopTurnsDuring is expected to report that the event loop turned while the click
        // ran. The second click must leave 40000 marks, not double them.
        EXPECT_TRUE(eventLoopTurnsDuring([&] { press("findAllButton"); })) << click;
        EXPECT_EQ(doc().marks().size(), 40000) << click;
    }
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("查找结束，共找到40000处"));
    EXPECT_EQ(doc().SelStart(), doc().TextLength() - 2);
}

TEST_F(FindWindowTest, MarksAreTheWindowsOwnAndLeaveTheDocumentsColours)
{
    doc().setText(QStringLiteral("red ab ab"));
    doc().setSelStart(0);
    doc().setSelLength(3);
    // The first three characters are coloured red in the document's own formats, so the test can
    // show that marks never write into them.
    doc().setSelColor(Qt::red);
    const QList<QColor> before = colours();
    window().runCommand(ToolId::Replace);
    part<QLineEdit>("findBox")->setText(QStringLiteral("ab"));
    part<QLineEdit>("replaceBox")->setText(QStringLiteral("ab"));
    press("findAllButton");
    QList<RichTextBox::TextMark> marks = doc().marks();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(markedText(marks.first()), QStringLiteral("ab"));
    EXPECT_EQ(marks.first().look.foreground().color(), QColor(Qt::blue));
    press("replaceButton");
    press("replaceButton");
    EXPECT_EQ(colours(), before);
    // The match the second click found is marked red over its blue.
    marks = doc().marks();
    const auto red = std::find_if(marks.cbegin(), marks.cend(), [](const RichTextBox::TextMark& m) {
        return m.look.foreground().color() == QColor(Qt::red);
    });
    ASSERT_NE(red, marks.cend());
    EXPECT_EQ(red->start, 4);
    EXPECT_EQ(markedText(*red), QStringLiteral("ab"));
    // Typing where nothing was found takes no colour from the search.
    doc().setSelStart(doc().TextLength());
    doc().setSelText(QStringLiteral("z"));
    EXPECT_EQ(colours().last(), before.last());
    press("closeButton");
    // The close button removes all marks.
    EXPECT_TRUE(doc().marks().isEmpty());
}

TEST_F(FindWindowTest, FindAllLeavesTheUndoHistoryAsItWas)
{
    open(ToolId::FindAll, QStringLiteral("ab ab ab"), QStringLiteral("ab"));
    // Something to undo and something to redo.
    doc().setSelStart(8);
    doc().setSelText(QStringLiteral("!"));
    doc().setSelText(QStringLiteral("?"));
    window().document().undo();
    const UndoHistory& history = window().document().history();
    const QStringList undoTexts = history.undoTexts();
    const QStringList redoTexts = history.redoTexts();
    ASSERT_FALSE(redoTexts.isEmpty());

    press("findAllButton");
    EXPECT_EQ(doc().marks().size(), 3);
    EXPECT_EQ(doc().SelStart(), 8);
    // Find all must neither add undo entries nor drop the redo ones, and the caret goes back to 8.
    EXPECT_EQ(history.undoTexts(), undoTexts);
    EXPECT_EQ(history.redoTexts(), redoTexts);
}

TEST_F(FindWindowTest, MarksMoveWithTheTextAndGoWithIt)
{
    // Marks start at 0, 4 and 10, since "\r\n" counts as two characters.
    open(ToolId::FindAll, QStringLiteral("ab\r\nab cd ab"), QStringLiteral("ab"));
    press("findAllButton");
    ASSERT_EQ(doc().marks().size(), 3);
    const auto marked = [&] {
        QStringList texts;
        for (const RichTextBox::TextMark& m : doc().marks())
            texts << QStringLiteral("%1:%2").arg(m.start).arg(markedText(m));
        return texts;
    };
    // Typed before a mark, at its start, inside it; a mark whose text is deleted goes.
    doc().setSelStart(0);
    doc().setSelText(QStringLiteral("xy"));
    EXPECT_EQ(marked(), QStringList({"2:ab", "6:ab", "12:ab"}));
    doc().setSelStart(7);
    doc().setSelText(QStringLiteral("-"));
    // Typing inside a mark widens it: "-" at 7 turns "ab" at 6 into "a-b", and the last mark moves
    // to 13.
    EXPECT_EQ(marked(), QStringList({"2:ab", "6:a-b", "13:ab"}));
    doc().setSelStart(2);
    doc().setSelLength(2);
    doc().setSelText(QString());
    // Deleting the characters of the first mark removes it, and the others shift back by 2, to 4
    // and 11.
    EXPECT_EQ(marked(), QStringList({"4:a-b", "11:ab"}));
    // A new text drops them all.
    doc().setText(QStringLiteral("ab"));
    EXPECT_TRUE(doc().marks().isEmpty());
}

TEST_F(FindWindowTest, ReplaceStepReplacesTheMatchTheClickBeforeFound)
{
    const struct {
        const char* text;
        const char* find;
        const char* with;
        const char* ticked;
        bool onward;
        QStringList outcomes;
        const char* result;
        int caretAfter;
    } rows[] = {
        {"a b a", "a", "X", "", false, {"sel 0 1", "sel 4 1", "替换完毕，共找到2处|替换|0"}, "X b X", 0},
        {"a b a", "a", "X", "", true, {"sel 0 1", "sel 4 1", "替换完毕，共找到2处|替换|0"}, "X b X", 5},
        {"a b a", "a", "", "", false, {"sel 0 1", "sel 3 1", "替换完毕，共找到2处|替换|0"}, " b ", 0},
        {"a a", "a", "aa", "", false, {"sel 0 1", "sel 3 1", "替换完毕，共找到2处|替换|0"}, "aa aa", 0},
        {"xyz", "q", "X", "", false, {"未找到匹配字符！|替换|0"}, "xyz", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + std::string(" / ") + row.find + " -> " + row.with);
        open(ToolId::Replace, QString::fromUtf8(row.text), QString::fromUtf8(row.find), QString::fromUtf8(row.with));
        if (row.onward)
            part<QRadioButton>("onwardButton")->click();
        EXPECT_EQ(clicks("replaceButton", int(row.outcomes.size())), row.outcomes);
        EXPECT_EQ(doc().Text(), QString::fromUtf8(row.result));
        EXPECT_EQ(doc().SelStart(), row.caretAfter);
        closeFinder();
    }
}

TEST_F(FindWindowTest, ReplaceStepComparesTheSelectionByTheCaseRule)
{
    for (const bool matchCase : {false, true}) {
        SCOPED_TRACE(matchCase);
        open(ToolId::Replace, QStringLiteral("ABC abc"), QStringLiteral("abc"), QStringLiteral("x"));
        if (matchCase)
            tick("matchCaseBox");
        // The selection "ABC" is set by hand. Without match case it counts as "abc" and is
        // replaced. In either case the next match, the lowercase "abc", ends up selected.
        doc().setSelStart(0);
        doc().setSelLength(3);
        press("replaceButton");
        EXPECT_EQ(doc().Text(), matchCase ? QStringLiteral("ABC abc") : QStringLiteral("x abc"));
        EXPECT_EQ(doc().SelText(), QStringLiteral("abc"));
        closeFinder();
    }
}

TEST_F(FindWindowTest, ReplaceAllUnderTheSearchRules)
{
    const struct {
        const char* text;
        const char* find;
        const char* with;
        const char* ticked;
        MsgBoxResult answer;
        const char* result;
    } rows[] = {
        {"ABC Abc abc", "abc", "x", "", MsgBoxResult::Yes, "x x x"},
        {"ABC Abc abc", "abc", "x", "matchCaseBox", MsgBoxResult::Yes, "ABC Abc x"},
        {"cat concat Cat", "cat", "dog", "wholeWordBox", MsgBoxResult::Yes, "dog concat dog"},
        {"a a", "a", "aa", "", MsgBoxResult::Yes, "aa aa"},
        {"aaaaa", "aa", "b", "", MsgBoxResult::Yes, "bba"},
        {"a\r\nb\r\nc", "↙", "", "", MsgBoxResult::Yes, "abc"},
        {"ab ab", "ab", "x", "", MsgBoxResult::No, "ab ab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text + std::string(" / ") + row.find + " -> " + row.with);
        open(ToolId::ReplaceAll, QString::fromUtf8(row.text), QString::fromUtf8(row.find), QString::fromUtf8(row.with));
        if (*row.ticked)
            tick(row.ticked);
        // Paper mode is switched on first to show that replace all switches it back to None.
        window().documentArea().toggle(PaperMode::Paper);
        prompts.answer(row.answer);
        prompts.messages.clear();
        press("replaceAllButton");
        EXPECT_EQ(prompts.texts(), QStringList{"全部替换完毕！确认吗？"});
        EXPECT_EQ(prompts.messages.last().title, QStringLiteral("提示"));
        EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
        EXPECT_EQ(doc().Text(), QString::fromUtf8(row.result));
        EXPECT_EQ(doc().SelStart(), 0);
        EXPECT_EQ(window().documentArea().current(), PaperMode::None);
        // RestoreConversion gives back the text from before replace all, whatever the answer was.
        window().runCommand(ToolId::RestoreConversion);
        EXPECT_EQ(doc().Text(), QString::fromUtf8(row.text));
        closeFinder();
    }
}

TEST_F(FindWindowTest, ReplaceAllWithNothingToReplace)
{
    open(ToolId::ReplaceAll, QStringLiteral("xyz"), QStringLiteral("q"), QStringLiteral("X"));
    press("replaceAllButton");
    EXPECT_EQ(prompts.texts(), QStringList{"未找到匹配字符！"});
    EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::Exclamation);
    // Even when nothing matched, the restore copy holds the document text.
    EXPECT_EQ(restore().text, QStringLiteral("xyz"));

    // An empty find text finds nothing and asks nothing.
    prompts.messages.clear();
    // With the restore copy cleared and an empty find text, neither button prompts, edits or
    // stores a copy.
    restore().text.clear();
    part<QLineEdit>("findBox")->clear();
    press("replaceAllButton");
    press("replaceButton");
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(doc().Text(), QStringLiteral("xyz"));
    EXPECT_TRUE(restore().text.isEmpty());
}

TEST_F(FindWindowTest, NoToReplaceAllGivesTheDocumentBackWithItsFormats)
{
    doc().setText(QStringLiteral("ab ab"));
    doc().setSelStart(3);
    doc().setSelLength(2);
    doc().setSelColor(Qt::red);
    doc().setSelBold(true);
    const QList<QColor> before = colours();
    window().runCommand(ToolId::ReplaceAll);
    part<QLineEdit>("findBox")->setText(QStringLiteral("ab"));
    part<QLineEdit>("replaceBox")->setText(QStringLiteral("x"));
    // Answering No must give back the colours and the bold of the second "ab".
    prompts.answer(MsgBoxResult::No);
    press("replaceAllButton");
    EXPECT_EQ(doc().Text(), QStringLiteral("ab ab"));
    EXPECT_EQ(colours(), before);
    doc().setSelStart(3);
    doc().setSelLength(2);
    EXPECT_EQ(doc().SelBold(), true);
}

TEST_F(FindWindowTest, EnterTypesTheLineBreakGlyphAndTheBoxesAreRemembered)
{
    window().runCommand(ToolId::Replace);
    QLineEdit* findBox = part<QLineEdit>("findBox");
    QTest::keyClicks(findBox, QStringLiteral("a"));
    // Return in the find box and Enter in the replace box type "↙" instead of acting.
    QTest::keyClick(findBox, Qt::Key_Return);
    QTest::keyClicks(findBox, QStringLiteral("b"));
    QTest::keyClick(part<QLineEdit>("replaceBox"), Qt::Key_Enter);
    EXPECT_EQ(findBox->text(), QStringLiteral("a↙b"));
    EXPECT_EQ(window().session().find.findText, QStringLiteral("a↙b"));
    EXPECT_EQ(window().session().find.replaceText, QStringLiteral("↙"));
    EXPECT_TRUE(finder().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(finder().parentWidget(), nullptr);

    tick("wholeWordBox");
    part<QRadioButton>("onwardButton")->click();
    closeFinder();
    ASSERT_EQ(window().toolWindow(ToolWindow::Find), nullptr);

    doc().setText(QStringLiteral("xyz"));
    doc().setSelStart(2);
    window().runCommand(ToolId::Find);
    EXPECT_EQ(part<QLineEdit>("findBox")->text(), QStringLiteral("a↙b"));
    EXPECT_EQ(part<QLineEdit>("replaceBox")->text(), QStringLiteral("↙"));
    // On reopening, the texts are kept. The whole-word box shows unticked although the session
    // flags still hold FindWholeWords, the direction is back to from-top, and replace all is
    // disabled under the Find command.
    EXPECT_FALSE(part<QCheckBox>("wholeWordBox")->isChecked());
    EXPECT_TRUE(part<QRadioButton>("fromTopButton")->isChecked());
    EXPECT_EQ(window().session().find.flags, QTextDocument::FindWholeWords);
    EXPECT_TRUE(part<QPushButton>("findNextButton")->isEnabled());
    EXPECT_TRUE(part<QPushButton>("replaceButton")->isEnabled());
    EXPECT_FALSE(part<QPushButton>("replaceAllButton")->isEnabled());
    EXPECT_EQ(doc().SelStart(), 0);
}

TEST_F(FindWindowTest, ReplaceAllOnALargeDocumentIsOneChangeThatRestoreGivesBack)
{
    QString text;
    // Each of the 20000 lines has one "x", and "yz" adds one character per line, so the length
    // grows by 20000.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("x 长文档里的一行，有一个要替换的字母。\r\n");
    open(ToolId::ReplaceAll, text, QStringLiteral("x"), QStringLiteral("yz"));
    const QList<UndoRecord>& records = window().document().history().undoRecords();
    const qsizetype recordsBefore = records.size();
    ASSERT_GT(recordsBefore, 0);
    prompts.answer(MsgBoxResult::Yes);
    press("replaceAllButton");
    ASSERT_EQ(doc().TextLength(), text.size() + 20000);
    EXPECT_TRUE(doc().Text().startsWith(QStringLiteral("yz 长")));
    const QStringList texts = window().document().history().undoTexts();
    int textChanges = 0;
    // Each new undo entry is compared with the one before it. Exactly one text change must appear
    // after the entries that existed before the click.
    for (qsizetype i = recordsBefore; i < texts.size(); ++i)
        textChanges += texts[i] != texts[i - 1];
    EXPECT_EQ(textChanges, 1);
    window().runCommand(ToolId::RestoreConversion);
    EXPECT_EQ(doc().Text(), text);
}
