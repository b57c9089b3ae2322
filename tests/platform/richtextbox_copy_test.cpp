// What a copy puts on the clipboard: the selection as it was when copied, its formats and pictures
// included, whatever the document does after; a long one made for whoever asks while the window
// goes on.
#include "platform/richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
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
    QString text;
    while (text.size() < 3'000'000)
        text += QStringLiteral("墨舟把文档送往打印机。\r\n");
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
