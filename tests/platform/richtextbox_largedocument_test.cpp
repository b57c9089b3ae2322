// A document of hundreds of thousands of paragraphs in the control: only what is shown is laid
// out, the caret and the view still find every place, and text stays put on screen while
// paragraphs above it are laid out for the first time.
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/progress.h"
#include "platform/lazytextlayout.h"
#include "platform/richtextbox.h"
#include "support/eventloop.h"
#include "support/objectthreads.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int Paragraphs = 200000;

// Paragraphs of Latin letters, which the layout's estimate (a Chinese character's width each)
// takes for about twice their lines, so that every first layout changes a height.
QString wrappingText()
{
    QString text;
    for (int i = 0; i < Paragraphs; ++i)
        text += QStringLiteral("%1 ").arg(i, 6, 10, QChar(u'0')) + QString(60 + i % 40, u'a') + QStringLiteral("\r\n");
    return text;
}

class LargeDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.resize(400, 300);
        box.show();
        box.setText(wrappingText());
        QApplication::processEvents();
    }
    LazyTextLayout& layout() { return *qobject_cast<LazyTextLayout*>(box.document()->documentLayout()); }
    // The paragraph shown at the top of the view, and how far below the view's top it starts.
    std::pair<int, int> topParagraph()
    {
        const QTextCursor at = box.cursorForPosition(QPoint(4, 2));
        QTextCursor start(at.block());
        return {at.blockNumber(), box.cursorRect(start).top()};
    }

    RichTextBox box;
};

TEST_F(LargeDocument, OnlyWhatIsShownIsLaidOut)
{
    ASSERT_NE(qobject_cast<LazyTextLayout*>(box.document()->documentLayout()), nullptr);
    EXPECT_EQ(box.document()->blockCount(), Paragraphs + 1);
    EXPECT_LT(layout().laidOutCount(), 100u);
    EXPECT_GT(box.verticalScrollBar()->maximum(), Paragraphs * 10);
    EXPECT_TRUE(box.Text().startsWith(QStringLiteral("000000 aaa")));
}

TEST_F(LargeDocument, CtrlEndShowsTheCaretAtTheEnd)
{
    box.setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
    EXPECT_EQ(box.SelStart(), box.TextLength());
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    EXPECT_LT(layout().laidOutCount(), 200u);
    // What is shown there is the end of the text.
    EXPECT_GE(box.cursorForPosition(QPoint(4, box.viewport()->height() / 2)).blockNumber(), Paragraphs - 30);
}

TEST_F(LargeDocument, TextStaysPutWhileParagraphsAboveAreLaidOut)
{
    QScrollBar* bar = box.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const auto [paragraph, top] = topParagraph();
    ASSERT_GT(paragraph, 1000);
    // Scrolling up by a few lines lays out paragraphs whose estimates were wrong.
    const std::size_t laidOut = layout().laidOutCount();
    bar->setValue(bar->value() - 60);
    QApplication::processEvents();
    EXPECT_GT(layout().laidOutCount(), laidOut);
    QTextCursor start(box.document()->findBlockByNumber(paragraph));
    EXPECT_EQ(box.cursorRect(start).top(), top + 60);
}

TEST_F(LargeDocument, TypingInTheMiddleRelaysOnlyItsParagraph)
{
    const int middle = box.Text().indexOf(QStringLiteral("100000 "));
    box.setSelStart(middle);
    box.setFocus();
    QApplication::processEvents();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&box, &press);
    QApplication::processEvents();
    EXPECT_EQ(box.Text().mid(middle, 8), QStringLiteral("x100000 "));
    EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect()));
    EXPECT_LT(layout().laidOutCount(), 200u);
}

// Millions of characters replaced at once: a plain document is built again aside, a formatted
// one is edited in place; the text, the caret and the formats come out as an edit would leave them.
TEST(LargeReplacement, GivesTheTextAndCaretOfAnEdit)
{
    for (const bool formatted : {false, true}) {
        RichTextBox box;
        box.setText(QString(1500000, u'甲'));
        if (formatted) {
            box.setSelStart(0);
            box.setSelLength(1);
            box.setSelBold(true);
        }
        const QTextDocument* before = box.document();
        box.setSelStart(10);
        box.setSelLength(1400000);
        box.setSelText(QString(1200000, u'乙') + QStringLiteral("\r\n丙"));
        EXPECT_EQ(box.TextLength(), 10 + 1200000 + 3 + 99990) << formatted;
        EXPECT_EQ(box.Text().mid(1200008, 6), QStringLiteral("乙乙\r\n丙甲")) << formatted;
        EXPECT_EQ(box.SelStart(), 10 + 1200003) << formatted;
        EXPECT_EQ(box.SelLength(), 0) << formatted;
        EXPECT_EQ(box.document() == before, formatted) << "only a plain document is built again";
        box.setSelStart(0);
        box.setSelLength(1);
        EXPECT_EQ(box.SelBold(), formatted) << formatted;
    }
}

// What goes a step at a time goes by what it costs, not by a length: just under a million
// characters are built while the window goes on, and the document they replace is taken apart
// over turns of the event loop after; a short text is set at once. Either way the text is the one
// set.
TEST(TextReplacement, WhatWouldHoldTheWindowGoesInSteps)
{
    RichTextBox box;
    const QString text = QStringLiteral("墨舟\r\n").repeated(250000);
    EXPECT_TRUE(eventLoopTurnsDuring([&] { box.setText(text); }));
    EXPECT_EQ(box.Text(), text);
    box.setSelStart(4);
    box.setSelLength(box.TextLength() - 8);
    const QPointer<QTextDocument> replaced = box.document();
    box.setSelText(QStringLiteral("中"));
    EXPECT_EQ(box.Text(), QStringLiteral("墨舟\r\n中墨舟\r\n"));
    EXPECT_EQ(box.SelStart(), 5);
    int turns = 0;
    for (; replaced && turns < 100000; ++turns)
        QApplication::processEvents();
    EXPECT_FALSE(replaced);
    EXPECT_GT(turns, 1);
    EXPECT_FALSE(eventLoopTurnsDuring([&] { box.setText(QStringLiteral("短")); }));
    EXPECT_EQ(box.Text(), QStringLiteral("短"));
}

// Qt's documents share caches (fonts, their engines, shaping) with the thread that shows them:
// every road that replaces a large document makes the new one on the window's thread, and takes
// the old one apart there.
TEST(TextReplacement, DocumentsAreMadeAndTakenApartOnTheWindowsThread)
{
    QTemporaryDir folder;
    const QString lines = QStringLiteral("墨舟把文档送往打印机。\r\n").repeated(100000);
    const QString plainFile = folder.filePath(QStringLiteral("plain.txt"));
    const QString rtfFile = folder.filePath(QStringLiteral("formatted.rtf"));
    for (const auto& [path, bytes] :
         {std::pair{plainFile, Cp936::encode(lines)},
          std::pair{rtfFile,
                    "{\\rtf1\\ansi\\ansicpg936 " + QByteArray("\\b Bold\\b0  paragraph\\par\n").repeated(100000)
                        + "}"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const std::pair<const char*, std::function<void(RichTextBox&)>> roads[] = {
        {"setText", [&](RichTextBox& box) { box.setText(lines + lines); }},
        {"setSelText",
         [&](RichTextBox& box) {
             box.setSelStart(0);
             box.setSelLength(box.TextLength());
             box.setSelText(lines.left(lines.size() / 2));
         }},
        {"plain file", [&](RichTextBox& box) { box.LoadFile(plainFile); }},
        {"RTF file", [&](RichTextBox& box) { box.LoadFile(rtfFile); }},
    };
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        RichTextBox box;
        box.trackTextChanges();
        box.setText(lines);
        const QTextDocument* replaced = box.document();
        const ObjectThreads threads;
        road(box);
        EXPECT_FALSE(threads.madeAside(box.document()));
        for (int turn = 0; !threads.takenApart(replaced) && turn < 100000; ++turn)
            QApplication::processEvents();
        EXPECT_TRUE(threads.takenApart(replaced));
        EXPECT_FALSE(threads.takenApartAside(replaced));
    }
}

// Formats of a selection of a hundred thousand paragraphs: one value when every character and
// paragraph has it, Null when one of them differs, however far from the selection's start. A
// picture has no font of its own: it counts only in a selection of nothing else.
TEST(LongSelection, FormatsReadAsForAShortOne)
{
    enum class Change { None, BoldAtTheEnd, BoldTakenBack, CentredAtTheEnd, PictureAtTheStart, PictureAndFontAtTheEnd };
    struct Row {
        Change change;
        std::optional<bool> bold;
        std::optional<ParagraphAlignment> alignment;
        bool oneFont;
    };
    const Row rows[] = {
        {Change::None, false, ParagraphAlignment::Left, true},
        {Change::BoldAtTheEnd, std::nullopt, ParagraphAlignment::Left, true},
        {Change::BoldTakenBack, false, ParagraphAlignment::Left, true},
        {Change::CentredAtTheEnd, false, std::nullopt, true},
        {Change::PictureAtTheStart, false, ParagraphAlignment::Left, true},
        {Change::PictureAndFontAtTheEnd, false, ParagraphAlignment::Left, false},
    };
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const Row& row : rows) {
        RichTextBox box;
        box.setText(QString(100000, u'x').replace(u'x', QStringLiteral("段落\r\n")));
        const QString font = *box.SelFontName();
        const int last = box.TextLength() - 4;
        box.setSelStart(last);
        box.setSelLength(1);
        switch (row.change) {
        case Change::None: break;
        case Change::BoldAtTheEnd: box.setSelBold(true); break;
        case Change::BoldTakenBack:
            box.setSelBold(true);
            box.setSelBold(false);
            break;
        case Change::CentredAtTheEnd: box.setSelAlignment(ParagraphAlignment::Centre); break;
        case Change::PictureAndFontAtTheEnd: box.setSelFontName(QStringLiteral("黑体")); [[fallthrough]];
        case Change::PictureAtTheStart:
            box.setSelStart(0);
            box.insertPicture(picture);
            break;
        }
        box.setSelStart(0);
        box.setSelLength(box.TextLength());
        EXPECT_EQ(box.SelBold(), row.bold) << int(row.change);
        EXPECT_EQ(box.SelAlignment(), row.alignment) << int(row.change);
        EXPECT_EQ(box.SelFontName(), row.oneFont ? std::optional(font) : std::nullopt) << int(row.change);
    }
}

class RecordingStrip : public ProgressStrip {
public:
    void setFill(double twips) override
    {
        if (fills.empty() || fills.back() != twips)
            fills.push_back(twips);
    }
    std::vector<double> fills;
};

// A large plain or RTF file is read on a worker thread: the strip creeps forward meanwhile, and
// the document is the file's.
TEST(LargeFiles, LoadingMovesTheStrip)
{
    QTemporaryDir folder;
    // Enough paragraphs that the plain file, the quicker to build, takes many of the strip's
    // 30 ms steps even on a busy machine.
    constexpr int PlainParagraphs = 400000;
    QString text;
    for (int i = 0; i < PlainParagraphs; ++i)
        text += QStringLiteral("第%1段文字\r\n").arg(i);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936 ";
    for (int i = 0; i < 150000; ++i)
        rtf += "\\b Bold\\b0  paragraph " + QByteArray::number(i) + "\\par\n";
    rtf += "}";
    // The text's last break starts an empty paragraph; RTF's last \\par ends the last one.
    const std::tuple<const char*, QByteArray, int> files[]
        = {{"plain.txt", Cp936::encode(text), PlainParagraphs + 1}, {"formatted.rtf", rtf, 150000}};
    for (const auto& [name, bytes, paragraphs] : files) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        RichTextBox box;
        RecordingStrip strip;
        box.LoadFile(path, strip);
        EXPECT_GE(strip.fills.size(), 3u) << name;
        EXPECT_TRUE(std::is_sorted(strip.fills.begin(), strip.fills.end())) << name;
        EXPECT_EQ(box.document()->blockCount(), paragraphs) << name;
    }
    EXPECT_THROW(RichTextBox().LoadFile(folder.filePath(QStringLiteral("missing.txt"))), AppError);
}

// Paintings of the few kinds of objects the layout draws itself.
TEST(LazyTextLayout, DrawsPicturesAndBullets)
{
    RichTextBox box;
    box.resize(300, 200);
    box.show();
    box.setText(QStringLiteral("点\r\n第二段"));
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    box.setSelStart(1);
    box.insertPicture(red);
    box.setSelStart(box.TextLength());
    box.setSelBullet(true);
    QApplication::processEvents();
    const QImage shown = box.viewport()->grab().toImage();
    int redPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(redPixels, 30 * 20);
    // The bullet: dark pixels left of the second paragraph's indented text.
    const QTextBlock second = box.document()->lastBlock();
    const QRect line = box.cursorRect(QTextCursor(second));
    int bulletPixels = 0;
    for (int y = line.top(); y < line.bottom(); ++y)
        for (int x = 0; x < line.left() - 2; ++x)
            bulletPixels += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(bulletPixels, 4);
}

} // namespace
