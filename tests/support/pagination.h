#pragma once
// Chinese documents of many pages, and where Qt's own pagination breaks them.

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>
#include <vector>

namespace pagination {

// Paragraphs of 5 to 404 common characters and some empty ones, the same for every run.
inline QString chineseText(int paragraphs)
{
    static const QString characters = QStringLiteral(
        "的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多"
        "定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因"
        "由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解"
        "问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少"
        "图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处理府研");
    QString text;
    quint32 seed = 12345;
    for (int p = 0; p < paragraphs; ++p) {
        seed = seed * 1103515245 + 12345;
        const int length = (seed >> 8) % 7 == 0 ? 0 : 5 + int((seed >> 4) % 400);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245 + 12345;
            text += characters[int((seed >> 10) % characters.size())];
        }
        text += QChar::ParagraphSeparator;
    }
    text.chop(1);
    return text;
}

inline std::unique_ptr<QTextDocument> chineseDocument(const QString& text)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("宋体"), 12));
    document->setPlainText(text);
    return document;
}

// A surface of the given resolution for laying text out.
inline QImage surface(int dotsPerInch)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return image;
}

// The first position of every page as QTextDocument paginates the document on pages of the
// area's size (twips) laid out for the device.
inline std::vector<int> qtPageStarts(const QTextDocument& document, QPaintDevice& device, QSizeF areaTwips)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&device);
    copy->setDocumentMargin(0);
    const QSizeF page(areaTwips.width() * device.logicalDpiX() / 1440,
                      areaTwips.height() * device.logicalDpiY() / 1440);
    copy->setPageSize(page);
    std::vector<int> starts(std::size_t(copy->pageCount()), -1);
    const double pageHeight = std::floor(page.height() * 64) / 64; // Qt's layout counts 1/64 pixels
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const double top = copy->documentLayout()->blockBoundingRect(block).top(); // where the lines' y start
        for (int i = 0; i < lines->lineCount(); ++i) {
            const auto index = std::size_t((top + lines->lineAt(i).y() + 1.0 / 128) / pageHeight);
            if (index < starts.size() && starts[index] < 0)
                starts[index] = block.position() + lines->lineAt(i).textStart();
        }
    }
    return starts;
}

// Whether an image holds anything but white.
inline bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace pagination
