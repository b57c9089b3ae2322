#pragma once
// Plain text files as they come: the system's own are UTF-8 with LF line ends, the program's
// heritage is code page 936 with CR LF, and a byte-order mark names UTF-16 or UTF-8 outright.
// Reading tells them apart by their bytes and keeps every character; only a plain save, which
// writes code page 936, can lose one.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

enum class TextEncoding { CodePage936, Utf8, Utf16LittleEndian };

// How a file ends its lines, so that a save writes them back alike.
enum class LineEnds { CrLf, Lf };

// What a file read as a document was written in.
struct TextFileFormat {
    TextEncoding encoding = TextEncoding::CodePage936;
    LineEnds lineEnds = LineEnds::CrLf;
};

struct DecodedTextFile {
    QString text; // with the file's own line ends
    TextFileFormat format;
};

namespace TextFiles {

// Whether bytes without a byte-order mark are UTF-8 rather than code page 936. They must be valid
// UTF-8 holding a multi-byte sequence; and, since a short run of GBK or BIG5 bytes can be valid
// UTF-8 by chance, the UTF-8 reading must look like text: it holds a character of three or four
// bytes of the kinds written text is full of (CJK, punctuation, symbols, full-width forms, emoji),
// or words outweighing stray characters, with letters beyond ASCII joined to ASCII ones, or, when
// the code page reading is more than plain GB2312, three such letters in a row.
bool isUtf8(QByteArrayView bytes);

// The bytes as UTF-16 little-endian text; an odd last byte does not count.
QString utf16LittleEndian(QByteArrayView bytes);

// A plain file's text: UTF-16 or UTF-8 after its byte-order mark (the mark dropped), UTF-8 by
// isUtf8, code page 936 otherwise. `decoded`, when given, hears the share decoded as the bytes
// are decoded in pieces, with the same text as a whole.
DecodedTextFile decode(QByteArrayView bytes, const std::function<void(double share)>& decoded = {});

// LF when the text breaks lines with LF alone; CR LF for any other text, one without breaks too.
LineEnds lineEndsOf(QStringView text);

// Bytes written with CR LF line ends, as a file with the given line ends holds them.
QByteArray withLineEnds(QByteArray bytes, LineEnds ends);

} // namespace TextFiles
