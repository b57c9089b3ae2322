// The document's undo history on a document alone, without a window.
#include "support/commandtest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <random>

namespace {

class UndoTest : public CommandTest {
protected:
    RichTextBox& box() { return doc(); }

    // A document holding text with the selection set as given, recorded as the program sets it.
    void start(const QString& text, int selStart, int selLength = 0)
    {
        box().setText(text);
        box().setSelStart(selStart);
        box().setSelLength(selLength);
        QApplication::processEvents();
    }
};

struct EditRow {
    const char* what;
    QString text;
    int selStart, selLength;
    Qt::Key key;
    QString typed; // typed text instead of a key, when not empty
    QString edited;
    // After one undo.
    QString undone;
    int undoneSelStart, undoneSelLength;
};

} // namespace

TEST_F(UndoTest, OneKeystrokeOneRecordAndOneUndoTakesItBack)
{
    const EditRow rows[] = {
        {"insert", "hello", 5, 0, Qt::Key_unknown, "x", "hellox", "hello", 5, 0},
        {"delete", "hello", 1, 0, Qt::Key_Delete, "", "hllo", "hello", 2, 0},
        // Undoing a Backspace puts the caret back where it was before the Backspace.
        {"backspace", "hello", 2, 0, Qt::Key_Backspace, "", "hllo", "hello", 2, 0},
        {"deleted word stands selected", "hello world", 6, 5, Qt::Key_Delete, "", "hello ", "hello world", 6, 5},
        {"paragraph break typed", "ab", 1, 0, Qt::Key_Return, "", "a\r\nb", "ab", 1, 0},
        // A re-inserted CR LF is not selected: the caret goes after it.
        {"paragraph break deleted", "a\r\nb", 1, 0, Qt::Key_Delete, "", "ab", "a\r\nb", 3, 0},
        // The length difference alone would not give the text back: it is restored whole.
        {"typed over a selection", "hello world", 6, 5, Qt::Key_unknown, "X", "hello X", "hello world", 6, 0},
        {"replaced by one of the same length", "abc", 1, 1, Qt::Key_unknown, "x", "axc", "abc", 1, 0},
    };
    for (const EditRow& r : rows) {
        SCOPED_TRACE(r.what);
        start(r.text, r.selStart, r.selLength);
        const qsizetype records = document.history().undoRecords().size();
        if (r.typed.isEmpty())
            QTest::keyClick(&box(), r.key);
        else
            QTest::keyClicks(&box(), r.typed);
        ASSERT_EQ(box().Text(), r.edited);
        EXPECT_EQ(document.history().undoRecords().size(), records + 1);
        EXPECT_TRUE(document.canUndo());

        document.undo();
        EXPECT_EQ(box().Text(), r.undone);
        EXPECT_EQ(box().SelStart(), r.undoneSelStart);
        EXPECT_EQ(box().SelLength(), r.undoneSelLength);
        EXPECT_EQ(document.history().undoRecords().size(), records);
        EXPECT_EQ(document.history().redoRecords().size(), 1);
        EXPECT_TRUE(document.history().isRecording());
    }
}

TEST_F(UndoTest, UndoAndRedoGiveBackTheCharactersTheDocumentTakesForMarks)
{
    const QString text = QString::fromUtf16(u"a\u2028b\u2029c\uFDD0d\uFDD1e");
    start(text, 3, 1);
    QTest::keyClicks(&box(), QStringLiteral("X"));
    const QString edited = QString::fromUtf16(u"a\u2028bXc\uFDD0d\uFDD1e");
    ASSERT_EQ(box().Text(), edited);
    document.undo();
    EXPECT_EQ(box().Text(), text);
    document.redo();
    EXPECT_EQ(box().Text(), edited);
}

TEST_F(UndoTest, ThreeLettersTakeThreeUndos)
{
    start("ab", 2);
    QTest::keyClicks(&box(), "xyz");
    ASSERT_EQ(box().Text(), "abxyz");
    for (const char* expected : {"abxy", "abx", "ab"}) {
        document.undo();
        EXPECT_EQ(box().Text(), expected);
    }
    // The caret move that came before: the text stays, the caret goes to that record's place.
    document.undo();
    EXPECT_EQ(box().Text(), "ab");
    EXPECT_EQ(box().SelStart(), 2);
}

TEST_F(UndoTest, RedoReappliesUntilTheNextRecordedChange)
{
    start("hello", 5);
    QTest::keyClicks(&box(), "!");
    document.undo();
    EXPECT_TRUE(document.canRedo());
    document.redo();
    EXPECT_EQ(box().Text(), "hello!");
    EXPECT_EQ(box().SelStart(), 6);
    EXPECT_FALSE(document.canRedo());

    document.undo();
    ASSERT_EQ(document.history().redoRecords().size(), 1);
    // A move of the caret leaves what can be redone; a change does not.
    box().setSelStart(1);
    EXPECT_TRUE(document.canRedo());
    QTest::keyClicks(&box(), "x");
    EXPECT_TRUE(document.history().redoRecords().isEmpty());
    EXPECT_FALSE(document.canRedo());
    document.redo();
    EXPECT_EQ(box().Text(), "hxello");
}

TEST_F(UndoTest, RedoOfTypingOverASelectionGivesTheTypedText)
{
    start("hello world", 6, 5);
    QTest::keyClicks(&box(), "X");
    document.undo();
    ASSERT_EQ(box().Text(), "hello world");
    document.redo();
    EXPECT_EQ(box().Text(), "hello X");
}

TEST_F(UndoTest, UndoOfAWholeTextReplacementRestoresTheText)
{
    // The recorded caret lies before the length difference: taking the difference out there
    // cannot work, so the earlier text comes back whole.
    struct Row {
        QString before;
        int caret;
        QString replacement;
    };
    const Row rows[] = {
        {"abc", 3, "xyzw"},
        // A line break made a paragraph break: the undo must not leave half a break behind.
        {"a\nb", 3, "a\r\nb"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.replacement.toStdString());
        start(r.before, r.caret);
        box().setText(r.replacement);
        document.undo();
        EXPECT_EQ(box().Text(), r.before);
        EXPECT_EQ(box().SelStart(), r.caret);
        EXPECT_TRUE(document.history().isRecording());
    }
}

// Changes made while nothing records, then a whole new text built aside: one step back returns
// to the text of the last record.
TEST_F(UndoTest, AWholeNewTextAfterChangesNotRecordedUndoesToTheLastRecord)
{
    const QString base = QStringLiteral("一段文字\r\n").repeated(RichTextBox::LargeText / 6 + 1);
    start(base, 0);
    document.runUnrecorded([&] {
        box().setSelStart(6);
        box().setSelText(QStringLiteral("插入"));
    });
    QString converted = base;
    converted.replace(u'文', u'字');
    box().setText(converted);
    ASSERT_EQ(box().Text(), converted);
    document.undo();
    EXPECT_EQ(box().Text(), base);
    document.redo();
    EXPECT_EQ(box().Text(), converted);
}

// Keys typed into a long text just set wait for no copy of it: no event loop runs while they go in
// (a copy made then would be awaited in one). The text and its undos are exact, also after a key
// far from the first ones, which takes the copy made meanwhile.
TEST_F(UndoTest, KeysInALongTextJustSetWaitForNoCopy)
{
    const QString base = QStringLiteral("一段文字\r\n").repeated(RichTextBox::LargeText / 2);
    box().setText(base);
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    QTest::keyClicks(&box(), QStringLiteral("ab"));
    EXPECT_FALSE(loopRan);
    ASSERT_EQ(box().Text(), QStringLiteral("ab") + base);
    box().setSelStart(box().TextLength());
    QTest::keyClicks(&box(), QStringLiteral("c"));
    ASSERT_EQ(box().Text(), QStringLiteral("ab") + base + u'c');
    document.undo();
    EXPECT_EQ(box().Text(), QStringLiteral("ab") + base);
    while (document.canUndo())
        document.undo();
    EXPECT_EQ(box().Text(), base);
}

TEST_F(UndoTest, UndoWithoutAnEarlierRecordChangesNothing)
{
    document.undo();
    EXPECT_TRUE(document.history().isRecording());
    box().setText("abc");
    ASSERT_EQ(document.history().undoRecords().size(), 1);
    EXPECT_FALSE(document.canUndo());
    document.undo();
    EXPECT_EQ(box().Text(), "abc");
    EXPECT_EQ(document.history().undoRecords().size(), 1);
    EXPECT_TRUE(document.history().redoRecords().isEmpty());
    EXPECT_FALSE(document.canUndo());
    EXPECT_TRUE(document.history().isRecording());
}

TEST_F(UndoTest, NoRecordWhileRecordingIsOff)
{
    start("abc", 0);
    const qsizetype records = document.history().undoRecords().size();
    document.runUnrecorded([&] {
        box().setSelStart(2);
        box().setSelText(QStringLiteral("x"));
    });
    EXPECT_EQ(document.history().undoRecords().size(), records);
}

// Random typing, deleting, pasting, replacing, whole-text conversions, undos and redos: every
// record's text, rebuilt from the differences, equals a whole copy taken when it was recorded.
TEST_F(UndoTest, RandomEditsRebuildEveryRecordExactly)
{
    start("第一行\r\nsecond line\r\n\r\n第四行 end", 0);
    document.clearHistory();
    const UndoHistory& history = document.history();
    QStringList undoTexts;
    QStringList redoTexts;
    const QObject followRecords;
    QObject::connect(&box(), &RichTextBox::SelChange, &followRecords, [&] {
        if (history.undoRecords().size() == undoTexts.size() + 1) {
            undoTexts.append(box().Text());
            redoTexts.clear();
        }
    });
    box().setSelStart(3);
    ASSERT_EQ(undoTexts.size(), 1);

    std::mt19937 random(13);
    const auto below = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    const QString letters = QStringLiteral("ab中文字\r");
    const auto someText = [&](int maxLength) {
        QString text;
        for (int i = below(maxLength) + 1; i > 0; --i)
            text += letters[below(int(letters.size()))];
        return text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    };
    const auto press = [&](Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box(), &event);
    };
    const auto selectSome = [&] {
        const int length = box().TextLength();
        box().setSelStart(below(length + 1));
        box().setSelLength(below(8));
    };
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE(step);
        switch (below(10)) {
        case 0:
        case 1: press(Qt::Key_A, someText(1).left(1).replace(u'\r', u'x')); break;
        case 2: press(Qt::Key_Return); break;
        case 3:
            box().setSelStart(below(box().TextLength() + 1));
            press(below(2) ? Qt::Key_Backspace : Qt::Key_Delete);
            break;
        case 4:
            selectSome();
            press(Qt::Key_Delete);
            break;
        case 5:
            box().setSelStart(below(box().TextLength() + 1));
            box().setSelText(someText(40));
            break;
        case 6:
            selectSome();
            box().setSelText(someText(3));
            break;
        case 7: {
            QString converted = box().Text().replace(u'a', u'中').replace(u'b', u'a');
            box().setText(converted.size() > 600 ? converted.left(200) : converted);
            break;
        }
        case 8:
            for (int i = below(3) + 1; i > 0; --i) {
                const qsizetype records = history.undoRecords().size();
                document.undo();
                if (history.undoRecords().size() == records - 1) {
                    redoTexts.append(undoTexts.takeLast());
                    ASSERT_EQ(box().Text(), undoTexts.last());
                }
            }
            break;
        default:
            for (int i = below(2) + 1; i > 0; --i) {
                const qsizetype records = history.redoRecords().size();
                document.redo();
                if (history.redoRecords().size() == records - 1) {
                    undoTexts.append(redoTexts.takeLast());
                    ASSERT_EQ(box().Text(), undoTexts.last());
                }
            }
            break;
        }
        ASSERT_EQ(box().Text(), box().toPlainText().replace(u'\n', QStringLiteral("\r\n")));
        ASSERT_EQ(history.undoRecords().size(), undoTexts.size());
        ASSERT_EQ(history.redoRecords().size(), redoTexts.size());
        if (step % 50 == 0 || step == 1999) {
            ASSERT_EQ(history.undoTexts(), undoTexts);
            ASSERT_EQ(history.redoTexts(), redoTexts);
        }
    }
}

// A paragraph longer than the control holds in one block: edits across its blocks keep Text and
// the records exact.
TEST_F(UndoTest, EditsInALongParagraphKeepTextAndRecordsExact)
{
    QString paragraph;
    for (int i = 0; i < 40'000; ++i)
        paragraph += QChar(u'a' + i % 26);
    const QString initial = paragraph + QStringLiteral("\r\n短行");
    start(initial, 0);
    document.clearHistory();
    const UndoHistory& history = document.history();
    box().setSelStart(1);

    QString expected = initial;
    std::mt19937 random(5);
    // A position that does not split a paragraph break.
    const auto outsideBreak = [&](int p) { return p > 0 && expected[p - 1] == u'\r' ? p - 1 : p; };
    for (int step = 0; step < 90; ++step) {
        SCOPED_TRACE(step);
        const int p = outsideBreak(int(random() % unsigned(expected.size() + 1)));
        switch (step % 3) {
        case 0: {
            box().setSelStart(p);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("字"));
            QApplication::sendEvent(&box(), &press);
            expected.insert(p, u'字');
            break;
        }
        case 1: {
            const int end = outsideBreak(std::min(int(expected.size()), p + int(random() % 5000)));
            box().setSelStart(p);
            box().setSelLength(end - p);
            box().setSelText(QString());
            expected.remove(p, end - p);
            break;
        }
        default:
            box().setSelStart(p);
            box().setSelText(paragraph.left(9000) + QStringLiteral("\r\n中"));
            expected.insert(p, paragraph.left(9000) + QStringLiteral("\r\n中"));
            break;
        }
        ASSERT_EQ(box().Text(), expected);
    }
    const QStringList texts = history.undoTexts();
    EXPECT_EQ(texts.first(), initial);
    EXPECT_EQ(texts.last(), expected);
}
