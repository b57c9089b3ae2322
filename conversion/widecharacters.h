#pragma once
// Characters outside the Basic Multilingual Plane that are shown wide, as Chinese characters are:
// the ideographs of the supplementary planes, emoji and other pictographs, Tangut, Nushu and the
// kana supplements (Unicode's East Asian Width "Wide" and "Fullwidth").

namespace WideCharacters {

// True for a character above U+FFFF shown wide; false for every other code point.
bool isWideBeyondBmp(char32_t c);

} // namespace WideCharacters
