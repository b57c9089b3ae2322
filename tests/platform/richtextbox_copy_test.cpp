// What a copy puts on the clipboard: the selection as it was when copied, its formats and pictures
// included, whatever the document does after; a long one made for whoever asks while the window
// goes on.
#include "platform/richtextbox.h"
#include "platform/richtextbox_private.h"
#include "support/objectthreads.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QChar Picture(0xFFFC);

QImage square()
{
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

// One mark for each character of a control's document: B where it is bold.
QString boldMarks(const RichTextBox& box)
{
    QString marks;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            marks += QString(it.fragment().length(),
                             it.fragment().charFormat().fontWeight() > QFont::Normal ? u'B' : u'.');
    return marks;
}

int centredParagraphs(const QTextDocument& doc)
{
    int centred = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        centred += block.blockFormat().alignment() & Qt::AlignHCenter ? 1 : 0;
    return centred;
}

// What a document shows, paragraph by paragraph (a long paragraph's blocks as one): each
// paragraph's format, the format of its break and its bullet, then each character with its
// format. Pictures are told apart by their size: a paste gives them names of its own.
QStringList lookOf(const QTextDocument& doc)
{
    const auto described = [](QTextFormat format) {
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ObjectIndex);
        format.clearProperty(RichText::ContinuesParagraph);
        QString text;
        QDebug(&text) << format.properties();
        return text;
    };
    QStringList look;
    QHash<const QTextList*, int> lists;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (!RichText::continuesParagraph(block)) {
            const QTextList* list = block.textList();
            const int number = list ? int(lists.emplace(list, int(lists.size())).value()) : -1;
            look << QStringLiteral("¶ %1 %2 list %3")
                        .arg(described(block.blockFormat()), described(block.charFormat()))
                        .arg(number);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QChar c : it.fragment().text())
                look << c + described(it.fragment().charFormat());
    }
    return look;
}

struct CopyCase {
    const char* name;
    QString text;
    int start;
    int length;
    std::function<void(RichTextBox&)> format; // applied before the selection is made
    QString plain; // what other programs get as text
    QString bold; // boldMarks of the selection pasted into an empty control
    int centred; // centred paragraphs of that paste
    int pictures;
};

// Text long enough that making a copy of it on the window's thread would hold the window.
QString millionsOfCharacters()
{
    QString text;
    while (text.size() < 3'000'000)
        text += QStringLiteral("墨舟把文档送往打印机。\r\n");
    return text;
}

} // namespace

TEST(RichTextBoxCopy, HoldsTheSelectionAsItWasWhateverTheDocumentDoesAfter)
{
    const QString text = QString::fromUtf16(u"甲乙\r\n丙\u00A0丁\n戊\r\n\r\n己庚");
    const QString longParagraph = QString(20000, QChar(u'长')) + QStringLiteral("尾\r\n下");
    const CopyCase cases[] = {
        {"plain text", text, 1, 13, {}, QString::fromUtf16(u"乙\n丙 丁\n戊\n\n己"), QString(7, u'.'), 0, 0},
        {"bold, centred and a picture", text, 0, 14,
         [](RichTextBox& box) {
             box.setSelStart(4);
             box.setSelLength(3);
             box.setSelBold(true);
             box.setSelAlignment(ParagraphAlignment::Centre);
             box.setSelStart(0);
             box.insertPicture(square());
         },
         Picture + QString::fromUtf16(u"甲乙\n丙 丁\n戊\n\n"), QStringLiteral("...BBB.."), 1, 1},
        {"across a long paragraph's blocks",
         longParagraph,
         19990,
         14,
         {},
         QString(10, u'长') + QStringLiteral("尾\n下"),
         QString(12, u'.'),
         0,
         0},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(c.text);
        if (c.format)
            c.format(box);
        box.setSelStart(c.start);
        box.setSelLength(c.length);
        const QString selected = box.SelText();
        box.Copy();
        // An edit in place, then a new text: the copy is what was selected.
        box.setSelText(QStringLiteral("改"));
        box.setText(QStringLiteral("别的"));

        const QMimeData* copied = QApplication::clipboard()->mimeData();
        EXPECT_EQ(copied->text(), c.plain);
        QTextDocument html;
        html.setHtml(copied->html());
        EXPECT_EQ(html.toPlainText(), c.plain);
        EXPECT_EQ(centredParagraphs(html), c.centred);
        EXPECT_EQ(html.toHtml().count(QStringLiteral("<img ")), c.pictures);

        RichTextBox pasted;
        pasted.Paste();
        EXPECT_EQ(pasted.Text(), selected);
        EXPECT_EQ(boldMarks(pasted), c.bold);
        EXPECT_EQ(centredParagraphs(*pasted.document()), c.centred);
        EXPECT_EQ(pasted.Text().count(Picture), c.pictures);
    }
}

// Other programs ask for the text or the HTML of a copy of millions of characters when they
// paste it: it is made then, while the window repaints and its timers run.
TEST(RichTextBoxCopy, LongCopyIsMadeWhileTheWindowGoesOn)
{
    const QString text = millionsOfCharacters();
    RichTextBox box;
    box.setText(text);
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    box.Copy();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    const std::pair<const char*, std::function<qsizetype()>> asks[] = {
        {"text", [&] { return copied->text().size(); }},
        {"html", [&] { return copied->html().size(); }},
    };
    for (const auto& [name, ask] : asks) {
        SCOPED_TRACE(name);
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        EXPECT_GT(ask(), text.size() * 9 / 10);
        EXPECT_TRUE(ran);
        QApplication::processEvents();
    }
    EXPECT_EQ(copied->text(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// A paste of a copy gives what Qt's copy of the selection gives, in every format: of characters,
// of paragraphs and their breaks, bullets and pictures, the stand-ins' characters, a long
// paragraph's blocks, wherever the selection begins and ends.
TEST(RichTextBoxCopy, PasteGivesTheSelectionInEveryFormat)
{
    RichTextBox box;
    box.setText(QString::fromUtf16(u"标题行\r\n甲\u2028乙\u2029丙\r\n项一\r\n项二\r\n\r\n") + QString(20000, u'长')
                + QStringLiteral("尾\r\n末段"));
    const auto select = [&](int start, int length) {
        box.setSelStart(start);
        box.setSelLength(length);
    };
    select(0, 3);
    box.setSelBold(true);
    box.setSelFontName(QStringLiteral("黑体"));
    select(0, 5);
    box.setSelAlignment(ParagraphAlignment::Centre);
    select(6, 3);
    box.setSelItalic(true);
    box.setSelIndent(567);
    select(12, 6);
    box.setSelBullet(true);
    select(8, 0);
    box.insertPicture(square());
    select(20, 40);
    box.setSelUnderline(true);
    select(20030, 3);
    box.setSelAlignment(ParagraphAlignment::Right);
    const int length = box.TextLength();
    // Qt's own copy of a selection that begins inside a paragraph with a bullet pastes an empty
    // paragraph before it and gives the bullet to its text; the copy gives that text to the
    // paragraph it is pasted into, as it does wherever a selection begins inside a paragraph.
    struct Selection {
        int start;
        int length;
        bool beginsInBullet = false;
    };
    const Selection selections[] = {
        {0, length}, {0, 4}, {1, 10}, {5, 14}, {3, 2}, {12, 4, true}, {14, 20, true}, {20010, 30}, {25, length - 25},
    };
    for (const auto& [start, count, beginsInBullet] : selections) {
        SCOPED_TRACE(start);
        SCOPED_TRACE(count);
        select(start, count);
        const QString selected = box.SelText();
        box.Copy();
        QTextDocument reference;
        QTextCursor(&reference).insertFragment(box.textCursor().selection());
        RichTextBox pasted;
        pasted.Paste();
        EXPECT_EQ(pasted.Text(), selected);
        if (beginsInBullet) {
            EXPECT_EQ(pasted.document()->begin().textList(), nullptr);
            EXPECT_NE(pasted.document()->begin().next().textList(), nullptr);
            continue;
        }
        EXPECT_EQ(lookOf(*pasted.document()).join(u'\n').toStdString(), lookOf(reference).join(u'\n').toStdString());
    }
}

// A table, which Text does not tell, is copied with its document's own copy.
TEST(RichTextBoxCopy, TableIsCopiedAsATable)
{
    RichTextBox box;
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<p>前</p><table><tr><td>格</td><td>子</td></tr></table><p>后</p>"));
    QApplication::clipboard()->setMimeData(html);
    box.Paste();
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    box.Copy();
    RichTextBox pasted;
    pasted.Paste();
    EXPECT_EQ(pasted.Text(), box.Text());
    ASSERT_EQ(pasted.document()->rootFrame()->childFrames().size(), 1);
    EXPECT_NE(qobject_cast<QTextTable*>(pasted.document()->rootFrame()->childFrames().front()), nullptr);
}

// A copy of millions of characters with formats and a picture is taken while the window repaints
// and its timers run; a paste and other programs get it as it was, the document changed or not.
// Its HTML and what a paste inserts come from documents, made on the window's thread.
TEST(RichTextBoxCopy, LongFormattedCopyIsTakenWhileTheWindowGoesOn)
{
    // Ending in a paragraph longer than a part of the HTML.
    const QString text = millionsOfCharacters() + QString(100000, u'长');
    RichTextBox box;
    box.setText(text);
    box.setSelStart(0);
    box.setSelLength(10);
    box.setSelBold(true);
    box.setSelStart(13);
    box.insertPicture(square());
    box.setSelStart(0);
    box.setSelLength(box.TextLength());
    const QString selected = box.SelText();
    const QString marks = boldMarks(box);

    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    box.Copy();
    EXPECT_TRUE(ran);
    box.setText(QStringLiteral("别的"));

    const QMimeData* copied = QApplication::clipboard()->mimeData();
    const std::pair<const char*, std::function<qsizetype()>> asks[] = {
        {"text", [&] { return copied->text().size(); }},
        {"html", [&] { return copied->html().size(); }},
    };
    for (const auto& [name, ask] : asks) {
        SCOPED_TRACE(name);
        ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        const ObjectThreads threads;
        EXPECT_GT(ask(), text.size() * 9 / 10);
        if (name == std::string("html")) {
            EXPECT_EQ(threads.madeAsideCount(), 0);
        }
        EXPECT_TRUE(ran);
        QApplication::processEvents();
    }
    EXPECT_EQ(copied->text(), QString(selected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QString html = copied->html();
    EXPECT_EQ(html.count(QStringLiteral("font-weight:700")), 1);
    EXPECT_EQ(html.count(QStringLiteral("<img ")), 1);
    QTextDocument read;
    read.setHtml(html);
    EXPECT_EQ(read.toPlainText(), copied->text());
    RichTextBox pasted;
    const ObjectThreads threads;
    pasted.Paste();
    EXPECT_EQ(threads.madeAsideCount(), 0);
    EXPECT_EQ(pasted.Text(), selected);
    EXPECT_EQ(boldMarks(pasted), marks);
}
