/*
 * Decodes RTF text bytes for one code page at a time: 936, 950 or 1252. A double-byte lead byte is
 * held in m_lead until the next byte shows whether it completes a pair. The tables for 936 and 950
 * come from Cp936 and Cp950.
 */
#include "rtfbytedecoder.h"

#include "conversion/codepage.h"

#include <QChar>

namespace Rtf::detail {

namespace {

constexpr char16_t Replacement = QChar::ReplacementCharacter;

// Windows-1252 where it differs from Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// In 1252 no byte is a lead. Any other code page reaching here is 936 or 950, and there 0x81 to
// 0xFE open a pair.
bool isLead(int codePage, unsigned char b) { return codePage != 1252 && b >= 0x81 && b <= 0xFE; }

bool isTrail(int codePage, unsigned char b)
{
    if (codePage == 950)
        return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    // 936 defers to Cp936's own trail rule.
    return Cp936::isTrailByte(b);
}

} // namespace

// Only charsets 134 and 136 name a code page of their own. Every other charset gives 0, which
// leaves the document's code page in force.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 134: return 936;
    case 136: return 950;
    default: return 0;
    }
}

// Any value other than 950 or 1252, including 0, falls back to 936.
void ByteDecoder::setCodePage(int codePage) { m_codePage = codePage == 950 || codePage == 1252 ? codePage : 936; }

char16_t ByteDecoder::single(unsigned char byte) const
{
    if (byte < 0x80)
        return byte;
    switch (m_codePage) {
    // For bytes 0x80 to 0x9F the table is indexed from 0x80, so 0x85 reads entry 5. Bytes from
    // 0xA0 up keep their own value as in Latin-1.
    case 1252: return byte < 0xA0 ? Cp1252High[byte - 0x80] : byte;
    case 950: {
        const char16_t c = Cp950::charOf(byte);
        return c ? c : Replacement;
    }
    default: {
        const char16_t c = Cp936::charOf(byte);
        return c ? c : Replacement;
    }
    }
}

int ByteDecoder::feed(unsigned char byte, char16_t* out)
{
    int count = 0;
    if (m_lead >= 0) {
        const int lead = m_lead;
        m_lead = -1;
        // The pair forms one code, lead in the high byte: lead 0xB0 and trail 0xA1 give 0xB0A1. A
        // zero from the table becomes the replacement character.
        if (isTrail(m_codePage, byte)) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | byte);
            const char16_t c = m_codePage == 950 ? Cp950::charOf(code) : Cp936::charOf(code);
            out[0] = c ? c : Replacement;
            return 1;
        }
        // A byte that cannot trail leaves the lead to stand alone. That byte is then decoded
        // afresh and may itself become the next lead, so a call can write two characters or none.
        out[count++] = single(static_cast<unsigned char>(lead));
    }
    if (isLead(m_codePage, byte)) {
        m_lead = byte;
        return count;
    }
    out[count++] = single(byte);
    return count;
}

int ByteDecoder::flush(char16_t* out)
{
    if (m_lead < 0)
        return 0;
    // Data that ends after a lead byte still yields that byte as a single character.
    out[0] = single(static_cast<unsigned char>(m_lead));
    m_lead = -1;
    return 1;
}

} // namespace Rtf::detail
