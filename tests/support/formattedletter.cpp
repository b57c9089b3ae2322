/*
 * Builds the formatted letter in a RichTextBox and saves it as RTF, then turns a QTextDocument
 * read back from such a file into text for comparison. lookOf keeps every character with its
 * marks; shapeOf keeps only alignment and the sequence of format names. Both walk paragraphs and
 * their fragments, and both use marksOf and alignmentOf, so a run is classed the same way in each.
 */
#include "formattedletter.h"

#include "platform/richtextbox.h"

#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

void writeLetter(const QString& path)
{
    RichTextBox box;
    // The text goes in without U+FFFC, and the picture is inserted at that place afterwards.
    box.setText(QString(LetterText).replace(QChar(0xFFFC), QString()));
    const auto select = [&box](const QString& words) {
        // Positions are looked up in LetterText, which lines up with the box's text for words
        // before U+FFFC; the title, the red words and the bold word all come before it.
        box.setSelStart(int(LetterText.indexOf(words)));
        box.setSelLength(int(words.size()));
    };
    select(LetterTitle);
    box.setSelBold(true);
    box.setSelFontSize(LetterTitleSize);
    box.setSelAlignment(ParagraphAlignment::Centre);
    select(LetterRedWords);
    box.setSelItalic(true);
    box.setSelColor(Qt::red);
    select(LetterBoldWord);
    box.setSelBold(true);
    box.setSelStart(int(LetterText.indexOf(u"办公室")));
    // Twelve characters cover 办公室, the CR LF and the seven characters of the date.
    box.setSelLength(12);
    box.setSelAlignment(ParagraphAlignment::Right);
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    box.setSelStart(int(LetterText.indexOf(QChar(0xFFFC))));
    box.insertPicture(picture);
    // After the picture goes in, the box's text must read as LetterText again, with U+FFFC where
    // the picture stands.
    ASSERT_EQ(box.Text(), LetterText);
    box.SaveFile(path, SaveType::Rtf);
}

namespace {

// What sets a run of the letter apart: empty for none of its formats.
QString marksOf(const QTextCharFormat& format)
{
    QString marks;
    if (format.fontWeight() >= QFont::Bold)
        marks += QStringLiteral("**");
    if (format.fontItalic())
        marks += QStringLiteral("//");
    if (format.foreground().color() == Qt::red)
        marks += QStringLiteral("red ");
    // A run at 10.5 points is left unmarked, the same as one with no size set.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() != 10.5)
        marks += QString::number(format.fontPointSize()) + u"pt "_qs;
    return marks;
}

char alignmentOf(const QTextBlock& block)
{
    const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested before right; every other alignment, justified or unset included, reads as
    // 'L'.
    return alignment & Qt::AlignHCenter ? 'C' : alignment & Qt::AlignRight ? 'R' : 'L';
}

} // namespace

std::string lookOf(const QTextDocument& document)
{
    QStringList look;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The title line, for example, reads "C|[**14pt 会议通知]": the bold mark, then "14pt " from
        // QString::number(14).
        QString line = QString(QChar::fromLatin1(alignmentOf(block))) + u'|';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isImageFormat())
                line += QStringLiteral("[picture]");
            else if (const QString marks = marksOf(fragment.charFormat()); !marks.isEmpty())
                line += u'[' + marks + fragment.text() + u']';
            else
                line += fragment.text();
        }
        look << line;
    }
    return look.join(u'\n').toStdString();
}

std::string shapeOf(const QTextDocument& document)
{
    QStringList shape;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList formats;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString name;
            // Fragments of only ASCII or ideographic spaces are skipped, so they neither add a
            // name nor keep two equal names apart.
            if (format.isImageFormat())
                name = QStringLiteral("P");
            else if (fragment.text().trimmed().remove(QChar(0x3000)).isEmpty())
                continue;
            else if (const QString marks = marksOf(format); marks.isEmpty())
                name = QStringLiteral("N");
            else if (marks == u"**14pt "_qs)
                name = QStringLiteral("B14");
            else if (marks == u"//red "_qs)
                name = QStringLiteral("RI");
            else if (marks == u"**"_qs)
                name = QStringLiteral("B");
            else
                name = marks;
            // Equal names in a row are merged, so the greeting paragraph gives "L N RI N": its
            // leading spaces share a fragment with the text.
            if (formats.isEmpty() || formats.constLast() != name)
                formats << name;
        }
        // Empty paragraphs and paragraphs of only spaces leave nothing in the shape.
        if (!formats.isEmpty())
            shape << QString(QChar::fromLatin1(alignmentOf(block))) + u' ' + formats.join(u' ');
    }
    return shape.join(u" | "_qs).toStdString();
}
