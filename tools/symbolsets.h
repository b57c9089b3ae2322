#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The symbol palette's twelve tabs: what each offers and the font its cells are drawn in.

inline constexpr int SymbolCellCount = 84; // 7 rows of 12 cells; cell = row × 12 + column
inline constexpr int SymbolSetCount = 12;
inline constexpr int GreekTab = 4; // drawn and inserted in "Symbol"
inline constexpr int HexagramTab = 10; // drawn and inserted in "易学卦象"

struct SymbolSet {
    QString caption;
    QString fontName;
    QStringList cells; // text k goes to cell k; the cells after the last are empty
};

// Tab 1 to 12, in the order of the tab strip.
const SymbolSet& symbolSet(int tab);

// The cell texts the palette shows when it opens, before a tab is chosen; the cells after
// the last are empty.
QStringList startCellTexts();

// The name of a figure on the hexagram tab; empty for cells without one (73 to 83).
QString hexagramName(int cell);
