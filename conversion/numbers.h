#pragma once
// Number rules shared by every caller: reading numbers from texts, rounding, and units.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace Numbers {

// The number a text begins with: blanks, tabs and line feeds anywhere are ignored; an optional
// sign, digits with at most one decimal point and an optional exponent (E or D), or &H / &O
// with hexadecimal / octal digits. A text that begins with no number gives 0.
double leadingNumber(QStringView text);

// The whole text as a 32-bit integer, blanks around it allowed, a fraction rounded half to even.
// Throws AppError (type mismatch, overflow) when the text is not one number.
std::int32_t wholeNumber(QStringView text);

// Nearest whole number, a half to the even neighbour.
double roundHalfEven(double value);

// Rounded half to even into 32 bits; nothing outside the range.
std::optional<std::int32_t> int32Of(double value);
// The same where a value outside the range is a failure: throws AppError(Overflow).
std::int32_t toInt32(double value);

inline constexpr int TwipsPerInch = 1440;
inline constexpr int TwipsPerCentimetre = 567;

// Millimetres to twips: mm x 56.7 rounded down (297 -> 16839, -5 -> -284), held to the 32-bit range.
std::int32_t mmToTwips(std::int32_t mm);

// Twips to device pixels and back at a resolution in dots per inch (96 on a usual screen).
int twipsToPixels(double twips, double dpi);
double pixelsToTwips(double pixels, double dpi);

// A number written as the program shows numbers in texts: integers without a point, other
// values with up to 15 significant digits ("0.5", not ".5"), a minus sign only when negative.
QString format(double value);

} // namespace Numbers
