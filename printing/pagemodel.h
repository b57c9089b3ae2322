#pragma once
// The page settings: the paper, its margins and orientation, the printer and the print options,
// as one value the main window owns and hands to whoever lays out, previews or prints; and its
// file page.dat (one line of eleven comma-separated fields, in the current directory).

#include "platform/printer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

using PageInt = std::int32_t;

inline const QString PageFileName = QStringLiteral("page.dat");

// Papers up to three metres a side: beyond the largest paper CUPS offers (4A0, 1,682 by 2,378 mm),
// as far as roll-fed printers go. Margins never reach that far either way.
inline constexpr PageInt MaxPaperMm = 3'000;

// Unset until page.dat or the page-setup window gives one.
enum class PageOrientation { Unset, Portrait, Landscape };

enum MarginSide { LeftMargin, RightMargin, TopMargin, BottomMargin };

struct PageMargins {
    PageInt left = 0, right = 0, top = 0, bottom = 0;

    PageInt& operator[](MarginSide side);
    PageInt operator[](MarginSide side) const;
    // Millimetres as twips.
    PageMargins inTwips() const;
    bool operator==(const PageMargins&) const = default;
};

// The most of page.dat read: its one line is far shorter.
inline constexpr qsizetype MaxPageFileBytes = 4096;

// page.dat's fields in file order. The two paper codes are written from the paper in force and
// read back as the saved ones.
enum PageFileField {
    LeftMarginField,
    RightMarginField,
    TopMarginField,
    BottomMarginField,
    OrientationField,
    PaperLengthField,
    PaperWidthField,
    PaperSizeCodeField,
    PaperListIndexField,
    PrinterNameField,
    PaperNameField,
    PageFileFieldCount
};

// The fields of page.dat as far as they could be read.
struct PageFileFields {
    PageInt numbers[PrinterNameField] = {};
    QString printerName;
    QString paperName;
    int count = 0; // fields read before the end of the line or the first that could not be read

    bool complete() const { return count == PageFileFieldCount; }
};

struct PageSettings {
    PageMargins marginsMm;
    PageMargins marginsTwips;
    // Whether the margins are the ones to go by: page.dat's, a page setup's, or a first run's once
    // settled from the printer (printing/settingsinforce.h).
    bool marginsSettled = false;
    PageOrientation orientation = PageOrientation::Unset;
    // The paper standing upright: its length down, its width across.
    PageInt paperLengthMm = 0, paperWidthMm = 0, paperLengthTwips = 0, paperWidthTwips = 0;
    // The printer's code of the paper in force and its place in the page-setup window's list;
    // the saved pair is what page.dat gave.
    PageInt paperSizeCode = 0, paperListIndex = 0, savedPaperSizeCode = 0, savedPaperListIndex = 0;
    QString printerName, paperName;
    // A copy count of 0 or no colour mode (nothing confirmed yet this run) keeps the printer's own.
    PageInt printCopies = 0;
    std::optional<PrinterColorMode> colourMode;
    // The printer's own numbers for the quality, the duplex and the paper bin.
    PageInt printQualityCode = 0, printDuplexCode = 0, printPaperBinCode = 0;

    bool operator==(const PageSettings&) const = default;

    // The main window's reading at start: takes the fields read (a paper size of 0 leaves the
    // settings' own) and, after a complete read, the paper's name, every twips value and the
    // paper code. Nothing happens without a file; only its first MaxPageFileBytes bytes are read.
    void load(const QString& path = PageFileName);
    // Replaces page.dat with these settings. Returns false when it cannot be written.
    bool save(const QString& path = PageFileName) const;
    // The file's bytes for these settings.
    QByteArray fileBytes() const;

    // Takes the numbers and the printer's name as far as they were read (margins read are
    // settled); the paper's name is left to the caller.
    void takeFileFields(const PageFileFields& fields);
};

// The first margin, left, right, top or bottom, whose pair leaves nothing of the paper to print
// on: margins as wide together as the paper across them, or one beyond the paper's far edge.
// Without a paper size each margin is held within MaxPaperMm either way.
std::optional<MarginSide> UnprintableMargin(const PageMargins& marginsMm, PageOrientation orientation, PageInt lengthMm,
                                            PageInt widthMm);

// Reads page.dat's fields from the first line of the file's bytes (code page 936). A paper size of
// 0 or less comes back as 0, no size. A paper larger than MaxPaperMm, or margins that leave nothing
// of the paper to print on, end the read as a field that cannot be read does.
PageFileFields parsePageFile(const QByteArray& bytes);

// The fields of the file at `path`, from its first MaxPageFileBytes bytes; none without a file.
std::optional<PageFileFields> readPageFile(const QString& path = PageFileName);
