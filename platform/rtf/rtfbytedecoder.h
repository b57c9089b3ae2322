#pragma once
// Turns the text bytes of an RTF stream (\'hh and literal bytes) into characters of one code page.
// A double-byte character arrives as two bytes; its lead byte waits here for the trail byte.

namespace Rtf::detail {

class ByteDecoder {
public:
    // 936 (GBK), 950 (BIG5) or 1252; any other code page reads as 936.
    void setCodePage(int codePage);
    int codePage() const { return m_codePage; }

    // Decodes one byte; writes up to two characters to out and returns how many.
    int feed(unsigned char byte, char16_t* out);
    // Writes a lead byte still waiting for its trail byte on its own; returns 0 or 1.
    int flush(char16_t* out);

private:
    char16_t single(unsigned char byte) const;

    int m_codePage = 936;
    int m_lead = -1;
};

// The code page whose bytes a font of this \fcharset writes; 0 for the document's code page.
int codePageOfCharset(int charset);

} // namespace Rtf::detail
