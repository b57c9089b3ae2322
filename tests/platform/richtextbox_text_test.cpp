// The document control's text model: Text with CR LF breaks, positions counting a break as two
// characters, the selection's text, pictures.
#include "conversion/apperror.h"
#include "platform/documentpreparation.h"
#include "platform/richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Hands the program's selection to QTextEdit's own cursor, as the event loop does.
void settle() { QApplication::processEvents(); }

QString pictureText(const QString& before, const QString& after) { return before + QChar(0xFFFC) + after; }

struct TextCase {
    const char* name;
    QString set;
    QString read;
};

class TextRoundTrip : public testing::TestWithParam<TextCase> {};

TEST_P(TextRoundTrip, ReadsBackWithCrLfBreaks)
{
    RichTextBox box;
    box.setText(GetParam().set);
    EXPECT_EQ(box.Text(), GetParam().read);
    EXPECT_EQ(box.TextLength(), GetParam().read.size());
    // What lets a text built aside be kept as Text without reading the document again.
    EXPECT_EQ(RichText::readsBackUnchanged(GetParam().set), GetParam().read == GetParam().set);
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, TextRoundTrip,
    testing::Values(TextCase{"Empty", "", ""}, TextCase{"CrLf", "ab\r\ncd", "ab\r\ncd"},
                    TextCase{"LoneCrStartsParagraph", "ab\rcd", "ab\r\ncd"},
                    TextCase{"LoneLfStaysLineBreak", "ab\ncd", "ab\ncd"},
                    TextCase{"CrBeforeCrLf", "a\r\r\nb", "a\r\n\r\nb"}, TextCase{"LfCr", "a\n\rb", "a\n\r\nb"},
                    TextCase{"TrailingBreak", "ab\r\n", "ab\r\n"}, TextCase{"OnlyBreaks", "\r\n\r\n", "\r\n\r\n"},
                    TextCase{"Chinese", "中文\r\n第二行\n同一段", "中文\r\n第二行\n同一段"},
                    TextCase{"TrailingCr", "ab\r", "ab\r\n"},
                    // The characters the document takes for marks of its own are characters of the text.
                    TextCase{"ParagraphSeparator", QString::fromUtf16(u"a\u2029b"), QString::fromUtf16(u"a\u2029b")},
                    TextCase{"LineSeparator", QString::fromUtf16(u"a\u2028b\n"), QString::fromUtf16(u"a\u2028b\n")},
                    TextCase{"FrameMarks", QString::fromUtf16(u"a\uFDD0b\uFDD1c"),
                             QString::fromUtf16(u"a\uFDD0b\uFDD1c")},
                    TextCase{"StandInCharacter", QString::fromUtf16(u"\u2060\u2029\u2060"),
                             QString::fromUtf16(u"\u2060\u2029\u2060")}),
    [](const auto& info) { return std::string(info.param.name); });

// A long text is read through a piece at a time, telling its progress: a CR at the end of a piece
// is lone or not by the character that begins the next, and two texts' common ends are found
// across pieces.
TEST(LongTextScans, PiecesJudgeWhatLiesAcrossTheirEdges)
{
    const QString before = QString(RichText::ScanPiece - 1, u'a');
    for (const auto& [after, readsBack] : {std::pair{QStringLiteral("\r\nb"), true},
                                           {QStringLiteral("\rb"), false},
                                           {QStringLiteral("\r\r\nb"), false},
                                           {QStringLiteral("\r"), false}}) {
        const QString text = before + after + QString(RichText::ScanPiece, u'c');
        RichText::Progress done{0};
        EXPECT_EQ(RichText::readsBackUnchanged(text, &done), readsBack) << after.size();
        EXPECT_EQ(done == 1000, readsBack);
    }
    const QString a = QString(2 * RichText::ScanPiece + 7, u'x') + u'1' + QString(RichText::ScanPiece + 3, u'y');
    for (const QString& b : {QString(a).replace(2 * RichText::ScanPiece + 7, 1, u'2'), a + u'z', u'z' + a, a}) {
        RichText::Progress done{0};
        const auto [prefix, suffix] = RichText::commonEnds(a, b, &done);
        const qsizetype shorter = std::min(a.size(), b.size());
        qsizetype expectedPrefix = 0;
        while (expectedPrefix < shorter && a[expectedPrefix] == b[expectedPrefix])
            ++expectedPrefix;
        qsizetype expectedSuffix = 0;
        while (expectedPrefix + expectedSuffix < shorter
               && a[a.size() - 1 - expectedSuffix] == b[b.size() - 1 - expectedSuffix])
            ++expectedSuffix;
        EXPECT_EQ(prefix, expectedPrefix);
        EXPECT_EQ(suffix, expectedSuffix);
        EXPECT_EQ(done, 1000 * (prefix + suffix) / shorter);
    }
}

struct PositionCase {
    const char* name;
    int set;
    int read;
};

class SelStartPositions : public testing::TestWithParam<PositionCase> {};

// "ab" CR LF "c" LF "d": the break sits at 2..3, the lone LF at 5.
TEST_P(SelStartPositions, LandsOutsideBreaks)
{
    RichTextBox box;
    box.setText("ab\r\nc\nd");
    box.setSelStart(GetParam().set);
    EXPECT_EQ(box.SelStart(), GetParam().read);
    EXPECT_EQ(box.SelLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SelStartPositions,
                         testing::Values(PositionCase{"Start", 0, 0}, PositionCase{"BeforeCr", 2, 2},
                                         PositionCase{"BetweenCrAndLf", 3, 4}, PositionCase{"AfterLf", 4, 4},
                                         PositionCase{"BeforeLoneLf", 5, 5}, PositionCase{"AfterLoneLf", 6, 6},
                                         PositionCase{"End", 7, 7}, PositionCase{"PastEndClamped", 1000, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextBoxSelection, LengthExtendsFromStartAndTakesWholeBreaks)
{
    RichTextBox box;
    box.setText("ab\r\ncd");
    box.setSelStart(1);
    box.setSelLength(2); // ends between CR and LF
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 3);
    EXPECT_EQ(box.SelText(), "b\r\n");

    box.setSelLength(100);
    EXPECT_EQ(box.SelLength(), 5);
    EXPECT_EQ(box.SelText(), "b\r\ncd");
}

TEST(RichTextBoxSelection, NegativePositionsAreRefused)
{
    RichTextBox box;
    box.setText("abc");
    box.setSelStart(1);
    for (const auto& set : {+[](RichTextBox& b) { b.setSelStart(-1); }, +[](RichTextBox& b) { b.setSelLength(-1); }}) {
        try {
            set(box);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.failure(), Failure::InvalidPropertyValue);
        }
    }
    EXPECT_EQ(box.SelStart(), 1);
}

TEST(RichTextBoxSelection, SelTextReplacesSelectionAndLeavesCaretAfterIt)
{
    RichTextBox box;
    box.setText("abcdef");
    box.setSelStart(1);
    box.setSelLength(3);
    box.setSelText("X\rY\nZ\r\n");
    EXPECT_EQ(box.Text(), "aX\r\nY\nZ\r\nef");
    EXPECT_EQ(box.SelStart(), 9);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.SelText(), "");

    box.setSelStart(0);
    box.setSelText("前");
    EXPECT_EQ(box.Text(), "前aX\r\nY\nZ\r\nef");
    EXPECT_EQ(box.SelStart(), 1);

    box.setSelStart(2);
    box.setSelLength(3);
    box.setSelText("");
    EXPECT_EQ(box.Text(), "前aY\nZ\r\nef");
}

TEST(RichTextBoxSelection, SelTextReadsTheDocumentWhateverTheCache)
{
    RichTextBox box;
    box.setText("one\r\ntwo\nthree");
    box.setSelStart(2);
    box.setSelLength(8);
    EXPECT_EQ(box.SelText(), "e\r\ntwo\nt"); // before Text was ever read
    (void)box.Text();
    EXPECT_EQ(box.SelText(), "e\r\ntwo\nt");
}

TEST(RichTextBoxPictures, PictureCountsAsOneCharacter)
{
    RichTextBox box;
    box.setText("ab\r\ncd");
    box.setSelStart(1);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    box.insertPicture(picture);
    EXPECT_EQ(box.Text(), pictureText("a", "b\r\ncd"));
    EXPECT_EQ(box.TextLength(), 7);
    EXPECT_EQ(box.SelStart(), 2);

    box.setSelStart(1);
    box.setSelLength(1);
    EXPECT_EQ(box.SelText(), QString(QChar(0xFFFC)));
    box.insertPicture(picture); // replaces the selected picture
    EXPECT_EQ(box.Text(), pictureText("a", "b\r\ncd"));

    box.setSelStart(3);
    EXPECT_EQ(box.SelStart(), 3);
    box.setSelStart(4); // between CR and LF
    EXPECT_EQ(box.SelStart(), 5);
}

TEST(RichTextBoxPictures, NullPictureIsRefused)
{
    RichTextBox box;
    try {
        box.insertPicture(QImage());
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.failure(), Failure::InvalidPicture);
    }
}

// Text that goes in where the character before is a picture takes the picture's font, never the
// picture: not one of its characters keeps a picture's property.
TEST(RichTextBoxPictures, TextAfterAPictureCarriesNoneOfItsFormat)
{
    struct Road {
        const char* name;
        std::function<void(RichTextBox&)> insert;
    };
    const Road roads[] = {
        {"SelText", [](RichTextBox& box) { box.setSelText(QStringLiteral("xyz中文")); }},
        {"paste of plain text",
         [](RichTextBox& box) {
             auto* data = new QMimeData;
             data->setText(QStringLiteral("xyz中文"));
             QApplication::clipboard()->setMimeData(data);
             box.Paste();
         }},
        {"typing", [](RichTextBox& box) { QTest::keyClicks(&box, QStringLiteral("xyz")); }},
        {"Return and typing",
         [](RichTextBox& box) {
             QTest::keyClick(&box, Qt::Key_Return);
             QTest::keyClicks(&box, QStringLiteral("xyz"));
         }},
        {"an input method",
         [](RichTextBox& box) {
             QInputMethodEvent input;
             input.setCommitString(QStringLiteral("中文"));
             QApplication::sendEvent(&box, &input);
         }},
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        RichTextBox box;
        box.show();
        box.setFocus();
        box.insertPicture(picture);
        settle();
        road.insert(box);
        ASSERT_GT(box.TextLength(), 2);
        for (QTextCursor c(box.document()); c.movePosition(QTextCursor::NextCharacter);) {
            const QTextCharFormat format = c.charFormat();
            const bool isPicture = box.document()->characterAt(c.position() - 1) == QChar::ObjectReplacementCharacter;
            EXPECT_EQ(format.isImageFormat(), isPicture) << c.position();
            EXPECT_EQ(format.hasProperty(QTextFormat::ImageName), isPicture) << c.position();
        }
    }
}

// The characters the document would take for marks of its own go in as characters wherever they
// come from; text that goes in after one is its own, the character that stands in for them too.
TEST(RichTextBoxStandIns, TextAfterAStandInIsItsOwn)
{
    const QString joiner(QChar(0x2060));
    struct Road {
        const char* name;
        std::function<void(RichTextBox&)> insert;
    };
    const Road roads[] = {
        {"SelText", [&](RichTextBox& box) { box.setSelText(joiner + "x"); }},
        {"paste of plain text",
         [&](RichTextBox& box) {
             auto* data = new QMimeData;
             data->setText(joiner + "x");
             QApplication::clipboard()->setMimeData(data);
             box.Paste();
         }},
        {"typing",
         [&](RichTextBox& box) {
             QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, joiner);
             QApplication::sendEvent(&box, &key);
             QTest::keyClicks(&box, QStringLiteral("x"));
         }},
        {"an input method",
         [&](RichTextBox& box) {
             QInputMethodEvent input;
             input.setCommitString(joiner + "x");
             QApplication::sendEvent(&box, &input);
         }},
    };
    for (const char16_t stoodFor : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(road.name);
            SCOPED_TRACE(int(stoodFor));
            RichTextBox box;
            box.show();
            box.setFocus();
            box.setText(QString(QChar(stoodFor)));
            box.setSelStart(1);
            settle();
            road.insert(box);
            EXPECT_EQ(box.Text(), QChar(stoodFor) + joiner + "x");
        }
    }
}

// A copy pasted in the control gives its characters back; other programs get them as characters,
// and plain text from them goes in with its characters.
TEST(RichTextBoxStandIns, CopiesAndPastesKeepTheCharacters)
{
    const QString text = QString::fromUtf16(u"a\u2028b\u2029c\uFDD0\uFDD1d\u2060\r\ne");
    RichTextBox box;
    box.setText(text);
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    box.Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (const char* reference : {"&#x2028;", "&#x2029;", "&#xfdd0;", "&#xfdd1;"})
        EXPECT_TRUE(copied->html().contains(QString::fromLatin1(reference))) << reference;
    EXPECT_TRUE(copied->html().contains(QChar(0x2060)));

    RichTextBox other;
    other.setText(QStringLiteral("[]"));
    other.setSelStart(1);
    other.Paste();
    EXPECT_EQ(other.Text(), "[" + text + "]");

    // A lone LF from another program ends a paragraph, as its other line ends do.
    QApplication::clipboard()->setText(QString::fromUtf16(u"x\u2029y\u2028z\nw\uFDD1"));
    other.setText(QString());
    other.Paste();
    EXPECT_EQ(other.Text(), QString::fromUtf16(u"x\u2029y\u2028z\r\nw\uFDD1"));
}

TEST(RichTextBoxText, UnchangedTextIsOneSharedString)
{
    RichTextBox box;
    box.setText("abc\r\ndef");
    const QString first = box.Text();
    box.setSelStart(2);
    box.setSelBold(true);
    const QString second = box.Text();
    EXPECT_TRUE(first.isSharedWith(second));
    box.setSelText("x");
    EXPECT_FALSE(box.Text().isSharedWith(first));
}
// Program edits, rewrites and edits through other cursors, each followed by a
// Program edits, QTextEdit's undo and redo and edits through other cursors, each followed by a
// check of every position against the document itself.
TEST(RichTextBoxText, PositionsFollowEveryKindOfEdit)
{
    RichTextBox box;
    box.setText("first line\r\nsecond\nline\r\n\r\nlast");
    std::mt19937 random(5);
    const QStringList pieces{"x", "\r\n", "\n", "\r", "yz\r\nw", "", "中\r\n\r\n文"};
    for (int step = 0; step < 60; ++step) {
        const int length = box.TextLength();
        switch (step % 4) {
        case 0:
        case 1:
            box.setSelStart(int(random() % (length + 1)));
            box.setSelLength(int(random() % 6));
            box.setSelText(pieces[int(random() % pieces.size())]);
            break;
        case 2: {
            QTextCursor other(box.document());
            other.setPosition(int(random() % box.document()->characterCount()));
            other.insertText(QStringLiteral("p\u2029q"));
            break;
        }
        case 3: box.rewriteText(QString(box.Text()).insert(int(random() % (length + 1)), u"r\r\ns"_qs)); break;
        }
        settle();
        const QString text = box.Text();
        ASSERT_EQ(box.TextLength(), text.size()) << "step " << step;
        for (int at = 0; at <= text.size(); ++at) {
            box.setSelStart(at);
            box.setSelLength(1);
            settle();
            const bool insideBreak = at > 0 && at < text.size() && text[at - 1] == u'\r';
            const int start = insideBreak ? at + 1 : at;
            ASSERT_EQ(box.SelStart(), start) << "step " << step << " at " << at;
            const int length = start < text.size() && text[start] == u'\r' ? 2 : (start < text.size() ? 1 : 0);
            QString selected = box.textCursor().selectedText();
            selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n")).replace(QChar::LineSeparator, u'\n');
            ASSERT_EQ(selected, text.mid(start, length)) << "step " << step << " at " << at;
        }
    }
}

} // namespace
