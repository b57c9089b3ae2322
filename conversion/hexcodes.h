#pragma once
// Text as the hexadecimal codes of its code page 936 bytes and back: two upper-case digits per
// byte, leading zero kept, no separators ("A啊" CR LF is 41B0A10D0A).
//
// The fill moves in 10 to 500 even steps over the walk (about one per thousand bytes, 200 steps
// past half a million) and is full at the end.

#include "conversion/progress.h"

#include <QString>
#include <QStringView>
#include <optional>

// A character that code page 936 cannot write gives the code of "?". A picture's object character
// (U+FFFC) is no character to encode: it stays as it is, between the codes of the text around it.
QString CharsToHexCodes(QStringView text, ProgressStrip& strip = ProgressStrip::none());

// Reads one unbroken run of digits in either case. A lead byte (81 to FE) takes the next byte as
// its trail byte; every other byte is a character of its own (0D alone is a lone CR, 0A a lone
// LF). A single digit at the end is a one-digit code; a lead byte at the very end stays a lone
// byte. Anything that is not a code — a non-digit, a space or line end among the digits, a lead
// byte followed by a byte that is no trail byte — gives nothing: the caller keeps the text as it
// was. A picture's object character ends a run: it stays as it is, and each run between pictures
// reads as a text of its own. The strip is neither shown nor emptied first, and on failure its
// fill stays where it was.
std::optional<QString> HexCodesToChars(QStringView hex, ProgressStrip& strip = ProgressStrip::none());
