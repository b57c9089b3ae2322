#pragma once
// The page model: the one set of page values shared by the whole program, and its file page.dat
// (one line of eleven comma-separated fields, in the current directory).

#include <QString>
#include <cstdint>
#include <optional>

using PageInt = std::int32_t;

extern PageInt MarginLeftMm, MarginRightMm, MarginTopMm, MarginBottomMm;
extern PageInt MarginLeftTwips, MarginRightTwips, MarginTopTwips, MarginBottomTwips;
extern PageInt PageOrientation; // 1 portrait, 2 landscape, 0 until set
extern PageInt PaperLengthMm, PaperWidthMm, PaperLengthTwips, PaperWidthTwips;
extern PageInt PaperSizeCode, PaperListIndex, SavedPaperSizeCode, SavedPaperListIndex;
extern QString PrinterName, PaperName;
extern PageInt PrintCopies, PrintColorMode, PrintQualityCode, PrintDuplexCode, PrintPaperBinCode;

inline const QString PageFileName = QStringLiteral("page.dat");

// Papers up to three metres a side: beyond the largest paper CUPS offers (4A0, 1,682 by 2,378 mm),
// as far as roll-fed printers go. Margins never reach that far either way.
inline constexpr PageInt MaxPaperMm = 3'000;

enum MarginSide { LeftMargin, RightMargin, TopMargin, BottomMargin };

// The first margin, left, right, top or bottom, whose pair leaves nothing of the paper to print
// on: margins as wide together as the paper across them, or one beyond the paper's far edge.
// Without a paper size each margin is held within MaxPaperMm either way.
std::optional<MarginSide> UnprintableMargin(const PageInt (&margins)[4], PageInt orientation, PageInt lengthMm,
                                            PageInt widthMm);
// The most of page.dat read: its one line is far shorter.
inline constexpr qsizetype MaxPageFileBytes = 4096;

// The fields of page.dat in file order, as far as they could be read.
struct PageFileFields {
    PageInt numbers[9] = {};
    QString printerName;
    QString paperName;
    int count = 0; // fields read before the end of the line or the first that could not be read

    bool complete() const { return count == 11; }
};

// Reads page.dat's fields from the first line of the file's bytes (code page 936). A paper size of
// 0 or less comes back as 0, no size. A paper larger than MaxPaperMm, or margins that leave nothing
// of the paper to print on, end the read as a field that cannot be read does.
PageFileFields parsePageFile(const QByteArray& bytes);

// The file's bytes for the page model's current values.
QByteArray formatPageFile();

// The main window's reading at start: stores the fields read in the page model (a paper size of 0
// leaves the model's own) and, after a complete read, derives the twips values and PaperSizeCode.
// Nothing happens without a file; only its first MaxPageFileBytes bytes are read.
void LoadPageSettings(const QString& path = PageFileName);

// Writes the model's values to page.dat, replacing it. Returns false when it cannot be written.
bool WritePageSettings(const QString& path = PageFileName);

// Puts every value back to 0 or empty, as at program start.
void ResetPageModel();
