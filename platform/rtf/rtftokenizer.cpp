/*
 * Cuts RTF data into tokens, one per call to next(), by walking a pointer through the caller's
 * bytes. next() skips line ends, records where the token starts and picks the token by its first
 * byte. After a backslash it hands off to controlWord() for letters and to hexByte() for an
 * apostrophe. Word, text and binary tokens are views into the same bytes, so the data must outlive
 * every token taken from it.
 */
#include "rtftokenizer.h"

#include <cstdint>
#include <limits>

namespace Rtf::detail {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Bytes above 0x7F, taken as unsigned, fall through every range and give -1 like any other
// non-digit.
int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Tokenizer::Tokenizer(QByteArrayView data)
    : m_begin(data.data()), m_pos(data.data()), m_end(data.data() + data.size()), m_token(data.data())
{}

Token Tokenizer::next()
{
    // Line ends between tokens are dropped, as RTF ignores them.
    while (m_pos < m_end && (*m_pos == '\r' || *m_pos == '\n'))
        ++m_pos;
    m_token = m_pos;
    Token token;
    if (m_pos == m_end)
        return token;
    switch (*m_pos) {
    case '{':
        ++m_pos;
        token.kind = Token::GroupStart;
        return token;
    case '}':
        ++m_pos;
        token.kind = Token::GroupEnd;
        return token;
    case '\\':
        ++m_pos;
        // A backslash that ends the data gives an End token, with the position left at the end.
        if (m_pos == m_end)
            return token;
        if (isLetter(*m_pos))
            return controlWord();
        if (*m_pos == '\'') {
            ++m_pos;
            return hexByte();
        }
        // Any other character after the backslash, such as a space, a digit or a line end, is a
        // one-character symbol.
        token.kind = Token::Symbol;
        token.symbol = *m_pos++;
        return token;
    default: {
        const char* start = m_pos;
        // A text run stops at every backslash, brace and line end, so it never holds any of them.
        while (m_pos < m_end && *m_pos != '\\' && *m_pos != '{' && *m_pos != '}' && *m_pos != '\r' && *m_pos != '\n')
            ++m_pos;
        token.kind = Token::Text;
        token.data = QByteArrayView(start, m_pos - start);
        return token;
    }
    }
}

Token Tokenizer::controlWord()
{
    Token token;
    token.kind = Token::Word;
    const char* start = m_pos;
    while (m_pos < m_end && isLetter(*m_pos))
        ++m_pos;
    token.word = std::string_view(start, m_pos - start);

    // The minus counts only before a digit: in "\li-x" the '-' is left for the next text token.
    const bool negative = m_pos + 1 < m_end && *m_pos == '-' && isDigit(m_pos[1]);
    if (negative)
        ++m_pos;
    if (m_pos < m_end && isDigit(*m_pos)) {
        // Digits past the 32-bit range only saturate: a hostile run of digits is still one word.
        constexpr std::int64_t limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
        std::int64_t value = 0;
        // Once the value reaches 2147483648, further digits are skipped, so it stays within int64.
        // The exact value "-2147483648" still fits, and "2147483648" clamps to the int maximum.
        while (m_pos < m_end && isDigit(*m_pos)) {
            if (value < limit)
                value = value * 10 + (*m_pos - '0');
            ++m_pos;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            value = std::numeric_limits<int>::min();
        token.hasParameter = true;
        token.parameter = static_cast<int>(value);
    }
    // One space after the word is its delimiter and is consumed with it.
    if (m_pos < m_end && *m_pos == ' ')
        ++m_pos;

    if (token.word == "bin") {
        const qsizetype left = m_end - m_pos;
        // The \bin bytes are taken raw and cut to what is left. For example, \bin10 with 4 bytes
        // left gives 4 bytes, and \bin with no parameter or a negative one gives none.
        const qsizetype length = token.parameter <= 0 ? 0 : qMin<qsizetype>(token.parameter, left);
        token.kind = Token::Binary;
        token.data = QByteArrayView(m_pos, length);
        m_pos += length;
    }
    return token;
}

Token Tokenizer::hexByte()
{
    Token token;
    int value = 0, digits = 0;
    // At most two digits are read; in "\'4}" the loop stops at the brace with one digit.
    for (; digits < 2 && m_pos < m_end; ++digits) {
        const int digit = hexValue(*m_pos);
        if (digit < 0)
            break;
        value = value * 16 + digit;
        ++m_pos;
    }
    // A digit already read stays consumed: "\'4}" gives the apostrophe symbol, drops the '4', and
    // leaves the brace for the next call.
    if (digits < 2) {
        // A cut-off \'h is no byte.
        token.kind = Token::Symbol;
        token.symbol = '\'';
        return token;
    }
    token.kind = Token::Hex;
    token.byte = static_cast<unsigned char>(value);
    return token;
}

} // namespace Rtf::detail
