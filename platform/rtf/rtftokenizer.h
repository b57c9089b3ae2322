#pragma once
// Splits RTF data into groups, control words, control symbols, hex bytes, text runs and \bin data.
// Never reads past the data, however it ends.

#include <QByteArrayView>
#include <string_view>

namespace Rtf::detail {

// The value of a hexadecimal digit, or -1.
int hexValue(unsigned char c);

struct Token {
    enum Kind { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text, Binary };
    Kind kind = End;
    std::string_view word; // Word: the letters of the control word
    bool hasParameter = false; // Word
    int parameter = 0; // Word: clamped to the 32-bit range
    char symbol = 0; // Symbol: the character after the backslash
    unsigned char byte = 0; // Hex
    QByteArrayView data; // Text: literal bytes (no line ends); Binary: the \bin bytes
};

class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView data);
    Token next();
    // Bytes of the data read so far: the offset just past the last token.
    qsizetype offset() const { return m_pos - m_begin; }
    // Where the last token began, past the line ends before it.
    qsizetype tokenOffset() const { return m_token - m_begin; }

private:
    Token controlWord();
    Token hexByte();

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    const char* m_token;
};

} // namespace Rtf::detail
