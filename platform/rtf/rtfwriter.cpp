#include "rtfwriter.h"

#include "conversion/codepage.h"
#include "rtfpicture.h"
#include "textformat.h"

#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace Rtf::detail {

namespace {

constexpr int HexBytesPerLine = 64;
// How often a long write tells how far it got: the reports may let the window repaint.
constexpr int BlocksPerReport = 256;
// The share of a write that gathering the tables takes.
constexpr double GatheringShare = 0.2;
constexpr char16_t FirstLoneLeadByte = 0xF781;

// Whether a fragment has characters that are written as text: any but a picture's object
// character.
bool holdsText(const QTextFragment& fragment)
{
    if (!fragment.charFormat().isImageFormat())
        return true;
    const QString text = fragment.text();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c != QChar::ObjectReplacementCharacter; });
}
constexpr char16_t LastLoneLeadByte = 0xF7FE;

int twipsOf(int stored, double units)
{
    return stored ? stored : static_cast<int>(std::lround(units / TextFormat::UnitsPerTwip));
}

QImage imageOf(const QVariant& resource)
{
    switch (resource.typeId()) {
    case QMetaType::QImage: return resource.value<QImage>();
    case QMetaType::QPixmap: return resource.value<QPixmap>().toImage();
    case QMetaType::QByteArray: return QImage::fromData(resource.toByteArray());
    default: return {};
    }
}

} // namespace

Writer::Writer(const QTextDocument* document, const std::function<void(double)>& progress,
               const std::function<bool(const QTextBlock&)>& continues)
    : m_document(document), m_progress(progress), m_continues(continues),
      m_defaultFamily(document->defaultFont().family()), m_defaultPointSize(document->defaultFont().pointSizeF())
{}

QByteArray Writer::run()
{
    gatherTables();
    // Room for the most a character and a paragraph take, so that the text never grows out of its
    // buffer: a grown buffer is copied whole, in one step however long the text. Room a short
    // text leaves unused is never touched.
    constexpr qsizetype MostPerCharacter = 9; // \u-12345?
    constexpr qsizetype MostPerParagraph = 256;
    m_out.reserve(m_document->characterCount() * MostPerCharacter + m_document->blockCount() * MostPerParagraph + 4096);
    writeHeader();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        writeBlock(block);
        report(block, GatheringShare, 1);
    }
    m_out += "}\r\n";
    return m_out;
}

bool Writer::continuesParagraph(const QTextBlock& block) const
{
    return m_continues && block.isValid() && m_continues(block);
}

bool Writer::emptyParagraph(const QTextBlock& block) const
{
    return block.length() == 1 && !continuesParagraph(block) && !continuesParagraph(block.next());
}

void Writer::report(const QTextBlock& block, double from, double to)
{
    if (!m_progress || ++m_blocksSinceReport < BlocksPerReport)
        return;
    m_blocksSinceReport = 0;
    const double share = double(block.position() + block.length()) / std::max(1, m_document->characterCount());
    m_progress(from + (to - from) * share);
}

void Writer::gatherTables()
{
    // The document's own font is font 0, the one text without a family shows in.
    m_fonts.append(m_defaultFamily);
    m_fontIndex.insert(m_defaultFamily, 0);
    // Only the formats written go into the tables: a font or colour that no text uses would be
    // gone when the file is read again, and the numbers of the others would move.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        report(block, 0, GatheringShare);
        if (emptyParagraph(block))
            noteCharFormat(block.charFormat());
        if (block.textList() && !continuesParagraph(block))
            m_hasBullets = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (holdsText(it.fragment()))
                noteCharFormat(it.fragment().charFormat());
        }
    }
    if (m_hasBullets) {
        m_bulletFont = m_fonts.size();
        m_fonts.append(QStringLiteral("Symbol"));
    }
}

void Writer::noteCharFormat(const QTextCharFormat& format)
{
    const QString family = familyOf(format);
    if (!m_fontIndex.contains(family)) {
        m_fontIndex.insert(family, m_fonts.size());
        m_fonts.append(family);
    }
    for (const auto property : {QTextFormat::ForegroundBrush, QTextFormat::BackgroundBrush}) {
        if (!format.hasProperty(property) || format.brushProperty(property).style() == Qt::NoBrush)
            continue;
        const QRgb rgb = format.brushProperty(property).color().rgb();
        if (!m_colorIndex.contains(rgb)) {
            m_colors.append(rgb);
            m_colorIndex.insert(rgb, m_colors.size()); // index 0 is the automatic colour
        }
    }
}

QString Writer::familyOf(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_defaultFamily;
}

int Writer::colorIndex(const QTextCharFormat& format, QTextFormat::Property property) const
{
    if (!format.hasProperty(property) || format.brushProperty(property).style() == Qt::NoBrush)
        return 0;
    return m_colorIndex.value(format.brushProperty(property).color().rgb(), 0);
}

Writer::CharProps Writer::propsOf(const QTextCharFormat& format) const
{
    CharProps p;
    p.font = m_fontIndex.value(familyOf(format), 0);
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultPointSize;
    p.halfPoints = points > 0 ? static_cast<int>(std::lround(points * 2)) : 24;
    p.bold = format.fontWeight() >= QFont::DemiBold;
    p.italic = format.fontItalic();
    p.underline = format.fontUnderline();
    p.strike = format.fontStrikeOut();
    p.vertical = format.verticalAlignment();
    if (p.vertical != QTextCharFormat::AlignSuperScript && p.vertical != QTextCharFormat::AlignSubScript)
        p.vertical = QTextCharFormat::AlignNormal;
    if (format.hasProperty(TextFormat::CharOffsetTwips))
        p.offsetTwips = TextFormat::charOffset(format);
    else if (format.baselineOffset() != 0 && points > 0)
        p.offsetTwips = static_cast<int>(std::lround(format.baselineOffset() / 100.0 * points * 20));
    p.foreground = colorIndex(format, QTextFormat::ForegroundBrush);
    p.background = colorIndex(format, QTextFormat::BackgroundBrush);
    return p;
}

void Writer::writeHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1";
    m_out += "{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{";
        controlWord("f", static_cast<int>(i));
        controlWord("fnil");
        controlWord("fcharset", i == m_bulletFont ? 2 : 134);
        writeText(m_fonts[i]);
        m_out += ";}";
        m_needDelimiter = false;
    }
    m_out += "}\r\n{\\colortbl;";
    for (const QRgb rgb : m_colors) {
        controlWord("red", qRed(rgb));
        controlWord("green", qGreen(rgb));
        controlWord("blue", qBlue(rgb));
        m_out += ';';
        m_needDelimiter = false;
    }
    m_out += "}\r\n";
    controlWord("viewkind", 4);
}

void Writer::writeParagraphProps(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    controlWord("pard");
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        controlWord("qc");
    else if (alignment & Qt::AlignJustify)
        controlWord("qj");
    else if (alignment & Qt::AlignRight)
        controlWord("qr");
    // The paragraph's own indents, not the page's margins a paper-size mode adds to them.
    if (const int left = TextFormat::ownLeftIndent(format))
        controlWord("li", left);
    if (const int right = TextFormat::ownRightIndent(format))
        controlWord("ri", right);
    if (const int first = twipsOf(TextFormat::firstLineIndent(format), format.textIndent()))
        controlWord("fi", first);
    if (block.textList()) {
        // The form word processors have written since RTF 1.0: the bullet shown for readers that
        // draw no lists, then the list properties.
        m_out += "{\\pntext";
        controlWord("f", m_bulletFont);
        m_out += "\\'b7\\tab}{\\*\\pn\\pnlvlblt";
        controlWord("pnf", m_bulletFont);
        controlWord("pnindent", 0);
        m_out += "{\\pntxtb\\'b7}}";
        m_needDelimiter = false;
    }
}

// A block that continues a paragraph goes on its text; the paragraph ends with its last block.
void Writer::writeBlock(const QTextBlock& block)
{
    if (!continuesParagraph(block))
        writeParagraphProps(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat charFormat = fragment.charFormat();
        if (charFormat.isImageFormat()) {
            // A picture is its object character; text that came to carry a picture's format is
            // written as text.
            const QTextImageFormat image = charFormat.toImageFormat();
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size();) {
                if (text[i] == QChar::ObjectReplacementCharacter) {
                    writePicture(image);
                    ++i;
                    continue;
                }
                const qsizetype end
                    = std::find(text.begin() + i, text.end(), QChar::ObjectReplacementCharacter) - text.begin();
                writeCharProps(propsOf(charFormat));
                writeText(QStringView(text).sliced(i, end - i));
                i = end;
            }
            continue;
        }
        writeCharProps(propsOf(charFormat));
        if (const char16_t stoodFor = TextFormat::standsFor(charFormat))
            writeStandIns(fragment.text(), stoodFor);
        else
            writeText(fragment.text());
    }
    if (continuesParagraph(block.next()))
        return;
    if (emptyParagraph(block))
        writeCharProps(propsOf(block.charFormat()));
    controlWord("par");
    m_out += "\r\n";
    m_needDelimiter = false;
}

void Writer::writeCharProps(const CharProps& p)
{
    CharProps& w = m_written;
    if (p.font != w.font) {
        // Readers that keep a separate font for Chinese text take it from the double-byte font.
        controlWord("dbch");
        controlWord("af", p.font);
        controlWord("loch");
        controlWord("f", p.font);
    }
    if (p.halfPoints != w.halfPoints)
        controlWord("fs", p.halfPoints);
    if (p.bold != w.bold)
        controlWord(p.bold ? "b" : "b0");
    if (p.italic != w.italic)
        controlWord(p.italic ? "i" : "i0");
    if (p.underline != w.underline)
        controlWord(p.underline ? "ul" : "ulnone");
    if (p.strike != w.strike)
        controlWord(p.strike ? "strike" : "strike0");
    if (p.vertical != w.vertical)
        controlWord(p.vertical == QTextCharFormat::AlignSuperScript     ? "super"
                        : p.vertical == QTextCharFormat::AlignSubScript ? "sub"
                                                                        : "nosupersub");
    if (p.offsetTwips != w.offsetTwips) {
        // RTF keeps the offset in half-points.
        const int halfPoints = static_cast<int>(std::lround(p.offsetTwips / 10.0));
        if (halfPoints < 0)
            controlWord("dn", -halfPoints);
        else
            controlWord("up", halfPoints);
    }
    if (p.foreground != w.foreground)
        controlWord("cf", p.foreground);
    if (p.background != w.background) {
        // Character shading for Word and LibreOffice, highlighting for RichEdit.
        controlWord("chcbpat", p.background);
        controlWord("highlight", p.background);
    }
    w = p;
}

void Writer::writePicture(const QTextImageFormat& format)
{
    if (format.hasProperty(TextFormat::PictureSourceRtf)) {
        m_out += format.property(TextFormat::PictureSourceRtf).toByteArray();
        m_needDelimiter = false;
        return;
    }
    const QImage image = format.name().isEmpty()
        ? QImage()
        : imageOf(m_document->resource(QTextDocument::ImageResource, QUrl(format.name())));
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    m_out += "{\\pict";
    if (!image.isNull()) {
        controlWord("picw", image.width());
        controlWord("pich", image.height());
    }
    if (width > 0)
        controlWord("picwgoal", static_cast<int>(std::lround(width / TextFormat::UnitsPerTwip)));
    if (height > 0)
        controlWord("pichgoal", static_cast<int>(std::lround(height / TextFormat::UnitsPerTwip)));
    // A picture without its image still keeps its place: an empty PNG reads back as one.
    controlWord("pngblip");
    m_out += "\r\n";
    if (!image.isNull()) {
        const QByteArray png = encodePng(image);
        for (qsizetype i = 0; i < png.size(); i += HexBytesPerLine) {
            m_out += png.mid(i, HexBytesPerLine).toHex();
            m_out += "\r\n";
        }
    }
    m_out += "}";
    m_needDelimiter = false;
}

void Writer::writeText(QStringView text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
        case u'{':
        case u'}':
            m_out += '\\';
            m_out += static_cast<char>(c);
            m_needDelimiter = false;
            continue;
        case u'\t': controlWord("tab"); continue;
        case QChar::LineSeparator: controlWord("line"); continue;
        default: break;
        }
        if (c >= 0x20 && c < 0x7F) {
            literal(static_cast<char>(c));
            continue;
        }
        if (c < 0x20) {
            // Control characters are the same byte in every code page.
            hexByte(c);
            continue;
        }
        // A lone lead byte written as itself could pair with the byte after it on reading.
        const std::uint16_t code = c >= FirstLoneLeadByte && c <= LastLoneLeadByte ? Cp936::NoCode : Cp936::codeOf(c);
        if (c < 0x80 || code == Cp936::NoCode || code < 0x80) {
            unicodeCharacter(c);
            continue;
        }
        if (code > 0xFF)
            hexByte(code >> 8);
        hexByte(code & 0xFF);
    }
}

// Each stand-in is written as the character it stands for, which a reader takes for text, never
// for the break or the mark the document would make of it.
void Writer::writeStandIns(QStringView text, char16_t stoodFor)
{
    for (;;) {
        const qsizetype at = text.indexOf(QChar(TextFormat::StandIn));
        writeText(text.first(at < 0 ? text.size() : at));
        if (at < 0)
            return;
        unicodeCharacter(stoodFor);
        text = text.sliced(at + 1);
    }
}

void Writer::unicodeCharacter(char16_t c)
{
    controlWord("u", static_cast<std::int16_t>(c));
    literal('?');
}

void Writer::controlWord(const char* name)
{
    m_out += '\\';
    m_out += name;
    m_needDelimiter = true;
}

void Writer::controlWord(const char* name, int parameter)
{
    controlWord(name);
    m_out += QByteArray::number(parameter);
}

void Writer::literal(char c)
{
    // Only what would read as part of the control word before it needs the space.
    const bool joins
        = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
    if (m_needDelimiter && joins)
        m_out += ' ';
    m_needDelimiter = false;
    m_out += c;
}

void Writer::hexByte(unsigned byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    m_out += "\\'";
    m_out += digits[(byte >> 4) & 0xF];
    m_out += digits[byte & 0xF];
    m_needDelimiter = false;
}

} // namespace Rtf::detail
