#pragma once
// The Chinese names of font sizes, as the size box lists and shows them.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

struct ChineseSize {
    const char16_t* name;
    double points;
};

// Largest first: the order of the size list.
inline constexpr std::array<ChineseSize, 16> ChineseSizeNames{{
    // clang-format off
    {u"初号", 42}, {u"小初", 36}, {u"一号", 26}, {u"小一", 24}, {u"二号", 22}, {u"小二", 18},
    {u"三号", 16}, {u"小三", 15}, {u"四号", 14}, {u"小四", 12}, {u"五号", 10.5}, {u"小五", 9},
    {u"六号", 7.5}, {u"小六", 6.5}, {u"七号", 5.5}, {u"八号", 5},
    // clang-format on
}};

// The points of a size name; none for any other text.
std::optional<double> chineseSizePoints(QStringView text);

// A size as the size box shows it: its Chinese name when it has one, else the number.
QString sizeText(double points);
