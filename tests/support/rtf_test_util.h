#pragma once
// Helpers for the RTF tests: reading into a fresh document and describing what a document holds.

#include "platform/rtf/rtf.h"
#include "platform/rtf/textformat.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <memory>
#include <ostream>

// Test messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace RtfTest {

inline std::unique_ptr<QTextDocument> read(QByteArrayView rtf)
{
    auto document = std::make_unique<QTextDocument>();
    Rtf::read(rtf, document.get());
    return document;
}

inline QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(MOZHOU_FIXTURES "/rtf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The paragraphs' text joined by "\n", line breaks and pictures as the characters they are.
inline QString text(const QTextDocument& document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(u'\n');
}

// The format of the character at a position of the document.
inline QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

inline QTextCharFormat formatOf(const QTextDocument& document, const QString& what)
{
    return formatAt(document, document.toRawText().indexOf(what));
}

inline QTextBlock blockOf(const QTextDocument& document, const QString& what)
{
    return document.findBlock(document.toRawText().indexOf(what));
}

inline QString family(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.value(0);
}

inline QColor foreground(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

inline QColor background(const QTextCharFormat& format)
{
    return format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color() : QColor();
}

inline QString digest(QByteArrayView data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(12));
}

// Everything the reader and writer carry of a document, one line per fragment or paragraph, with
// family and size as they show (the document's own where a fragment sets none).
inline QString describe(const QTextDocument& document)
{
    QStringList lines;
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        lines.append(QStringLiteral("paragraph align=%1 left=%2 right=%3 first=%4 bullet=%5")
                         .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                         .arg(TextFormat::leftIndent(b))
                         .arg(TextFormat::rightIndent(b))
                         .arg(TextFormat::firstLineIndent(b))
                         .arg(block.textList() ? int(block.textList()->format().style()) : 0));
        if (block.length() == 1)
            lines.last() += QStringLiteral(" empty %1pt")
                                .arg(block.charFormat().fontPointSize() > 0 ? block.charFormat().fontPointSize()
                                                                            : base.pointSizeF());
        QString lastProps;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                const QImage picture
                    = qvariant_cast<QImage>(document.resource(QTextDocument::ImageResource, QUrl(image.name())));
                const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
                const QByteArray kept = image.property(TextFormat::PictureSourceRtf).toByteArray();
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    lines.append(QStringLiteral("picture %1x%2 image=%3x%4 pixels=%5 kept=%6")
                                     .arg(image.width() > 0 ? image.width() : picture.width())
                                     .arg(image.height() > 0 ? image.height() : picture.height())
                                     .arg(picture.width())
                                     .arg(picture.height())
                                     .arg(digest(QByteArrayView(pixels.constBits(), pixels.sizeInBytes())))
                                     .arg(kept.isEmpty() ? QStringLiteral("-")
                                                         : QString::fromLatin1(kept.left(16)) + digest(kept)));
                lastProps.clear();
                continue;
            }
            const QString fam = family(f).isEmpty() ? base.family() : family(f);
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
            QString props = QStringLiteral("%1 %2pt b%3 i%4 u%5 s%6 v%7 up%8 fg%9 bg%10")
                                .arg(fam)
                                .arg(size)
                                .arg(f.fontWeight() >= QFont::Bold)
                                .arg(f.fontItalic())
                                .arg(f.fontUnderline())
                                .arg(f.fontStrikeOut())
                                .arg(int(f.verticalAlignment()))
                                .arg(TextFormat::charOffset(f))
                                .arg(foreground(f).name(), background(f).name());
            if (const char16_t stoodFor = TextFormat::standsFor(f))
                props += QStringLiteral(" for U+%1").arg(int(stoodFor), 4, 16, QChar(u'0'));
            // Fragments that differ only in how they were inserted describe as one.
            if (it != block.begin() && lastProps == props) {
                lines.last().insert(lines.last().indexOf(QStringLiteral("] ")), fragment.text());
                continue;
            }
            lastProps = props;
            lines.append(QStringLiteral("[%1] %2").arg(fragment.text(), props));
        }
    }
    return lines.join(u'\n');
}

// What breaks the writer's fixpoint for the data, or nothing: the data read, written and read
// again must give the same document, and that written again the same bytes.
inline QString fixpointFault(QByteArrayView rtf)
{
    const auto first = read(rtf);
    const QByteArray written = Rtf::write(first.get());
    const auto second = read(written);
    const QString before = describe(*first), after = describe(*second);
    if (before != after) {
        const QStringList a = before.split(u'\n'), b = after.split(u'\n');
        qsizetype line = 0;
        while (line < a.size() && line < b.size() && a[line] == b[line])
            ++line;
        return QStringLiteral("read again, line %1 differs:\n  %2\n  %3\nwritten:\n%4")
            .arg(line + 1)
            .arg(a.value(line), b.value(line), QString::fromLatin1(written));
    }
    const QByteArray again = Rtf::write(second.get());
    if (again != written)
        return QStringLiteral("written again, the bytes differ:\n%1\n%2")
            .arg(QString::fromLatin1(written), QString::fromLatin1(again));
    return {};
}

} // namespace RtfTest
