// Writes the code page 936 and 950 tables that the program carries in resources/.
// Build and run with resources/generators/codepages.sh; needs ICU, which the
// program itself never links.
//
// File layout (big-endian 16-bit values):
//   256 characters for the single bytes 0x00..0xFF (0 = no character),
//   then 126 rows (lead 0x81..0xFE) of 191 columns (trail 0x40..0xFE),
//   then pairs (character, code) naming the code a character writes as when
//   several codes read as that character.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unicode/ucnv.h>
#include <vector>

namespace {

UConverter* openStrict(const char* name)
{
    UErrorCode e = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &e);
    if (U_FAILURE(e)) {
        std::fprintf(stderr, "cannot open %s\n", name);
        std::exit(1);
    }
    ucnv_setFallback(c, false);
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
    return c;
}

unsigned decode(UConverter* c, const char* bytes, int n)
{
    UChar u[4];
    UErrorCode e = U_ZERO_ERROR;
    ucnv_reset(c);
    int got = ucnv_toUChars(c, u, 4, bytes, n, &e);
    return (U_FAILURE(e) || got != 1) ? 0 : u[0];
}

void put(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v & 0xFF));
}

void writeTable(const char* icuName, const char* path)
{
    UConverter* c = openStrict(icuName);
    std::vector<unsigned char> out;
    for (int b = 0; b < 256; ++b) {
        char s[1] = {static_cast<char>(b)};
        put(out, decode(c, s, 1));
    }
    for (int b1 = 0x81; b1 <= 0xFE; ++b1)
        for (int b2 = 0x40; b2 <= 0xFE; ++b2) {
            char s[2] = {static_cast<char>(b1), static_cast<char>(b2)};
            put(out, b2 == 0x7F ? 0 : decode(c, s, 2));
        }
    std::map<unsigned, int> readers;
    for (size_t i = 0; i < out.size(); i += 2)
        if (unsigned u = out[i] << 8 | out[i + 1])
            ++readers[u];
    UErrorCode e = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &e);
    for (auto [u, count] : readers) {
        if (count < 2)
            continue;
        UChar s[1] = {static_cast<UChar>(u)};
        char b[4];
        e = U_ZERO_ERROR;
        ucnv_reset(c);
        const int n = ucnv_fromUChars(c, b, 4, s, 1, &e);
        if (U_FAILURE(e) || n < 1 || n > 2) {
            std::fprintf(stderr, "%s: no code for U+%04X\n", icuName, u);
            std::exit(1);
        }
        put(out, u);
        put(out,
            n == 1 ? static_cast<unsigned char>(b[0])
                   : static_cast<unsigned char>(b[0]) << 8 | static_cast<unsigned char>(b[1]));
    }
    ucnv_close(c);
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size()) {
        std::perror(path);
        std::exit(1);
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: codepages <resources folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    writeTable("windows-936-2000", (dir + "/cp936.bin").c_str());
    writeTable("windows-950-2000", (dir + "/cp950.bin").c_str());
    return 0;
}
