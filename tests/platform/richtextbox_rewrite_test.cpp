// Writing a rewritten text back: only what differs changes, what stays keeps its formats, what is
// written takes the formats of what it replaces, and a long rewrite lets the window go on.
#include "platform/richtextbox.h"
#include "support/recordingstrip.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each paragraph as its alignment (L, C, R) and its characters, those in bold between asterisks.
QString lookOf(const QTextDocument& document)
{
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QString line = alignment & Qt::AlignHCenter ? u"C|"_qs : alignment & Qt::AlignRight ? u"R|"_qs : u"L|"_qs;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            line += it.fragment().charFormat().fontWeight() >= QFont::Bold ? u'*' + it.fragment().text() + u'*'
                                                                           : it.fragment().text();
        paragraphs << line;
    }
    return paragraphs.join(u" / "_qs);
}

// A document from a look: paragraphs parted by " / ", each "C|", "R|" or "L|" and its text, bold
// between asterisks.
void setLook(RichTextBox& box, const QString& look)
{
    QString text;
    for (const QString& paragraph : look.split(u" / "_qs))
        text += (text.isEmpty() ? u""_qs : u"\r\n"_qs) + paragraph.mid(2).remove(u'*');
    box.setText(text);
    int at = 0;
    for (const QString& paragraph : look.split(u" / "_qs)) {
        box.setSelStart(at);
        box.setSelLength(0);
        if (paragraph.startsWith(u'C'))
            box.setSelAlignment(ParagraphAlignment::Centre);
        if (paragraph.startsWith(u'R'))
            box.setSelAlignment(ParagraphAlignment::Right);
        const QStringList pieces = paragraph.mid(2).split(u'*');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i % 2 == 1) {
                box.setSelStart(at);
                box.setSelLength(int(pieces[i].size()));
                box.setSelBold(true);
            }
            at += int(pieces[i].size());
        }
        at += 2;
    }
}

struct RewriteCase {
    const char* what;
    QString before;
    QString text;
    QString after;
};

} // namespace

TEST(RichTextBoxRewrite, ChangesOnlyWhatDiffersAndKeepsTheRest)
{
    const RewriteCase cases[] = {
        {"characters converted one for one keep their formats", u"C|*会议*通知 / R|办公室"_qs, u"會議通知\r\n辦公室"_qs,
         u"C|*會議*通知 / R|辦公室"_qs},
        {"ß written as SS: both take its format", u"L|gro*ß*e"_qs, u"GROSSE"_qs, u"L|GRO*SS*E"_qs},
        {"joined paragraphs take the first one's format", u"C|*标题* / R|署名"_qs, u"标题署名"_qs, u"C|*标题*署名"_qs},
        {"paragraphs taken out whole leave the next its own", u"C|标题 / L| / R|署名"_qs, u"标题\r\n署名"_qs,
         u"C|标题 / R|署名"_qs},
        {"spaces put in at a paragraph's start take its first character's format", u"L|甲 / C|*乙*丙"_qs,
         u"　　甲\r\n　　乙丙"_qs, u"L|　　甲 / C|*　　乙*丙"_qs},
        {"a paragraph parted in two gives both its format", u"R|*甲乙*"_qs, u"甲\r\n乙"_qs, u"R|*甲* / R|*乙*"_qs},
        {"the text after a whole-text rewrite is the text written", u"L|a b c / L|d"_qs, u"abc\r\n\r\nd"_qs,
         u"L|abc / L| / L|d"_qs},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        RichTextBox box;
        setLook(box, c.before);
        box.rewriteText(c.text);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(lookOf(*box.document()), c.after);
    }
}

// A rewrite of a long formatted text is made a slice at a time: the window's timers run and the
// strip fills meanwhile, the caret keeps its place in the text, the view shows the same paragraphs,
// and the result is exact.
TEST(RichTextBoxRewrite, ALongRewriteLetsTheWindowGoOn)
{
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("第%1段：会议通知，请准时参加。\r\n").arg(i);
    RichTextBox box;
    RecordingStrip strip;
    box.setProgressStrip(&strip);
    box.resize(600, 400);
    box.show();
    box.setText(text);
    for (int paragraph = 0; paragraph < 40000; paragraph += 7) {
        box.setSelStart(int(text.indexOf(QStringLiteral("第%1段").arg(paragraph))));
        box.setSelLength(2);
        box.setSelBold(true);
    }
    box.setSelStart(int(text.indexOf(u"第20000段")));
    QApplication::processEvents();
    const auto topParagraph = [&box] { return box.cursorForPosition(QPoint(0, 0)).block().text().left(7); };
    const QString top = topParagraph();
    ASSERT_TRUE(top.startsWith(u"第200")) << top.toStdString();
    const std::string before = lookOf(*box.document()).toStdString();
    QString converted = text;
    converted.replace(u'会', u'會').replace(u'议', u'議').replace(u'请', u'請').replace(u'时', u'時');
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(5);
    int changes = 0;
    QObject::connect(&box, &RichTextBox::SelChange, [&] { ++changes; });
    box.rewriteText(converted);
    EXPECT_GT(ticks, 0);
    EXPECT_GT(strip.fills.size(), 2u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Text(), converted);
    EXPECT_EQ(box.SelStart(), converted.indexOf(u"第20000段"));
    // The view stands where it stood.
    QApplication::processEvents();
    EXPECT_EQ(topParagraph(), top);
    QString expected = QString::fromStdString(before);
    expected.replace(u'会', u'會').replace(u'议', u'議').replace(u'请', u'請').replace(u'时', u'時');
    EXPECT_TRUE(lookOf(*box.document()) == expected);
}

// A table's cells read as paragraphs; a rewrite of a document holding one gives the text written,
// and keeps the table where it changes nothing across the edges of its cells.
TEST(RichTextBoxRewrite, ADocumentWithATableGetsTheTextWritten)
{
    RichTextBox box;
    box.setText(QStringLiteral("前\r\n后"));
    QTextCursor cursor(box.document());
    cursor.setPosition(1);
    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("甲"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("乙"));
    const QString text = box.Text();
    QString converted = text;
    converted.replace(u'前', u'後').replace(u'甲', u'丙');
    box.rewriteText(converted);
    EXPECT_EQ(box.Text(), converted);
    EXPECT_EQ(box.document()->rootFrame()->childFrames().size(), 1);
    QString joined = converted;
    joined.replace(u"\r\n"_qs, u""_qs);
    box.rewriteText(joined);
    EXPECT_EQ(box.Text(), joined);
}

// The control keeps no history of its own: the program's undo history is the one.
TEST(RichTextBoxRewrite, QtKeepsNoUndoStepsOfTheDocument)
{
    RichTextBox box;
    box.setText(QStringLiteral("甲乙丙"));
    box.setSelStart(3);
    box.setSelText(QStringLiteral("丁"));
    box.rewriteText(QStringLiteral("甲乙丙丁戊"));
    box.setSelStart(0);
    box.setSelLength(2);
    box.setSelBold(true);
    EXPECT_EQ(box.document()->availableUndoSteps(), 0);
}
