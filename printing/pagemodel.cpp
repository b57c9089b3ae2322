/*
 * Reads and writes page.dat, one comma-separated line of page settings in code page 936.
 * parsePageFile decodes the first line and reads it field by field with FieldReader: numbers
 * first, then the printer and paper names, stopping at the first field it cannot take. It then
 * cuts the count back where the margins do not fit the paper. PageSettings::load moves the fields
 * taken into the settings, and only a complete file also updates the twips sizes, paper name and
 * size code. fileBytes writes the fields back in the same order, and save replaces the file with
 * them.
 */
#include "pagemodel.h"

#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/numbers.h"
#include "platform/filesaving.h"
#include "platform/settingsfile.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// Walks the fields of one line the way comma-separated input is read: blanks before a field are
// skipped, a quoted field runs to the next quote, any other to the next comma or the line's end.
class FieldReader {
public:
    explicit FieldReader(QString line) : line_(std::move(line)) {}

    bool next(QString& field, bool& quoted)
    {
        while (pos_ < line_.size() && (line_[pos_] == u' ' || line_[pos_] == u'\t'))
            ++pos_;
        // The line ends the fields only when no comma came just before. "1,2," gives "1", "2" and
        // an empty third field, then false; an empty line gives no field at all.
        if (pos_ >= line_.size() && !afterComma_)
            return false;
        afterComma_ = false;
        quoted = pos_ < line_.size() && line_[pos_] == u'"';
        qsizetype end;
        if (quoted) {
            const qsizetype close = line_.indexOf(u'"', pos_ + 1);
            end = close < 0 ? line_.size() : close;
            field = line_.mid(pos_ + 1, end - pos_ - 1);
            // Steps past the closing quote; when there is none, end is already the line's length
            // and stays there.
            end = std::min(end + 1, line_.size());
            while (end < line_.size() && line_[end] == u' ')
                ++end;
        } else {
            const qsizetype comma = line_.indexOf(u',', pos_);
            end = comma < 0 ? line_.size() : comma;
            // An unquoted field is trimmed, so "12 ," reads as "12".
            field = line_.mid(pos_, end - pos_).trimmed();
        }
        pos_ = end;
        if (pos_ < line_.size() && line_[pos_] == u',') {
            ++pos_;
            afterComma_ = true;
        }
        return true;
    }

private:
    QString line_;
    qsizetype pos_ = 0;
    bool afterComma_ = false;
};

// The only place the orientation's numbers stand: page.dat's field.
PageOrientation orientationOfField(PageInt number)
{
    // Any number other than 1 or 2 reads as Unset, which fieldOfOrientation writes back as 0.
    return number == 1 ? PageOrientation::Portrait : number == 2 ? PageOrientation::Landscape : PageOrientation::Unset;
}

PageInt fieldOfOrientation(PageOrientation orientation)
{
    switch (orientation) {
    case PageOrientation::Portrait: return 1;
    case PageOrientation::Landscape: return 2;
    case PageOrientation::Unset: break;
    }
    return 0;
}

// Nothing the file holds beyond what printers print is taken.
bool usable(int field, PageInt& value)
{
    // A negative paper size is clamped to 0 in place, so it reads as no size. A size over
    // MaxPaperMm makes the caller stop reading.
    if (field == PaperLengthField || field == PaperWidthField) {
        value = std::max<PageInt>(value, 0);
        return value <= MaxPaperMm;
    }
    return true;
}

} // namespace

PageInt& PageMargins::operator[](MarginSide side)
{
    switch (side) {
    case LeftMargin: return left;
    case RightMargin: return right;
    case TopMargin: return top;
    case BottomMargin: break;
    }
    return bottom;
}

// The const form reads through the writable one and writes nothing.
PageInt PageMargins::operator[](MarginSide side) const { return const_cast<PageMargins&>(*this)[side]; }

PageMargins PageMargins::inTwips() const
{
    return {Numbers::mmToTwips(left), Numbers::mmToTwips(right), Numbers::mmToTwips(top), Numbers::mmToTwips(bottom)};
}

PageFileFields parsePageFile(const QByteArray& bytes)
{
    PageFileFields fields;
    QString text = Cp936::decode(bytes);
    // Only the text before the first CR or LF is read.
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    FieldReader reader(lineEnd < 0 ? text : text.left(lineEnd));
    QString field;
    bool quoted = false;
    for (int i = 0; i < PageFileFieldCount; ++i) {
        if (!reader.next(field, quoted))
            break;
        // Fields before the printer name are numbers, and an empty one reads as 0. A quoted field,
        // a field that is not a whole number, or an unusable paper size ends the reading there.
        if (i < PrinterNameField) {
            if (quoted)
                break;
            try {
                fields.numbers[i] = field.isEmpty() ? 0 : Numbers::wholeNumber(field);
            } catch (...) {
                break;
            }
            if (!usable(i, fields.numbers[i]))
                break;
        } else {
            (i == PrinterNameField ? fields.printerName : fields.paperName) = field;
        }
        // count grows only after a field is taken, so it counts the leading run of good fields.
        fields.count = i + 1;
    }
    // Margins are weighed against the paper the file gives, or against the largest one.
    const PageInt* const n = fields.numbers;
    const PageMargins margins{n[LeftMarginField], n[RightMarginField], n[TopMarginField], n[BottomMarginField]};
    // Both paper fields were read only when count passes the width field. Otherwise 0 is passed,
    // and the margins are weighed against MaxPaperMm.
    const bool sized = fields.count > PaperWidthField;
    // A refused pair keeps only the fields before that pair's first field. Refused left and right
    // margins keep none, and refused top and bottom margins keep the left and right ones.
    if (const auto refused = UnprintableMargin(margins, orientationOfField(n[OrientationField]),
                                               sized ? n[PaperLengthField] : 0, sized ? n[PaperWidthField] : 0))
        fields.count = std::min(fields.count, int(*refused == LeftMargin ? LeftMarginField : TopMarginField));
    return fields;
}

std::optional<PageFileFields> readPageFile(const QString& path)
{
    // A file that cannot be read gives no fields, and load then leaves the settings as they are.
    const std::optional<QByteArray> bytes = SettingsFile::readStart(path, MaxPageFileBytes, 1);
    if (!bytes)
        return std::nullopt;
    return parsePageFile(*bytes);
}

std::optional<MarginSide> UnprintableMargin(const PageMargins& marginsMm, PageOrientation orientation, PageInt lengthMm,
                                            PageInt widthMm)
{
    // On paper 210 mm wide, margins of 100 and 100 fit, since 200 < 210. Margins of 110 and 100
    // refuse the left margin, since 210 is not less than 210.
    const bool sized = lengthMm > 0 && widthMm > 0;
    const auto leavesPaper = [sized](qint64 side, qint64 one, qint64 other) {
        if (!sized)
            return std::abs(one) <= MaxPaperMm && std::abs(other) <= MaxPaperMm;
        return std::abs(one) < side && std::abs(other) < side && one + other < side;
    };
    // Lying paper measures the left and right margins against its length and the top and bottom
    // ones against its width.
    const bool lying = orientation == PageOrientation::Landscape;
    if (!leavesPaper(lying ? lengthMm : widthMm, marginsMm.left, marginsMm.right))
        return LeftMargin;
    if (!leavesPaper(lying ? widthMm : lengthMm, marginsMm.top, marginsMm.bottom))
        return TopMargin;
    return std::nullopt;
}

// page.dat's fields, written and read: the numbers stand in file order in both.

QByteArray PageSettings::fileBytes() const
{
    QString line;
    for (PageInt v : {marginsMm.left, marginsMm.right, marginsMm.top, marginsMm.bottom, fieldOfOrientation(orientation),
                      paperLengthMm, paperWidthMm, paperSizeCode, paperListIndex})
        line += QString::number(v) + u',';
    // The two names follow the numbers quoted, and the line ends in CR LF.
    line += u'"' + printerName + QStringLiteral("\",\"") + paperName + QStringLiteral("\"\r\n");
    return Cp936::encode(line);
}

void PageSettings::takeFileFields(const PageFileFields& fields)
{
    // The table is indexed by field number. The orientation slot is null because that field goes
    // through orientationOfField instead.
    PageInt* const numbers[PrinterNameField]
        = {&marginsMm.left, &marginsMm.right, &marginsMm.top,      &marginsMm.bottom,   nullptr,
           &paperLengthMm,  &paperWidthMm,    &savedPaperSizeCode, &savedPaperListIndex};
    // Only the fields the file gave are taken, so a short file leaves the later settings as they
    // were.
    for (int i = 0; i < std::min<int>(fields.count, PrinterNameField); ++i) {
        if (i == OrientationField)
            orientation = orientationOfField(fields.numbers[i]);
        else
            *numbers[i] = fields.numbers[i];
    }
    if (fields.count > BottomMarginField)
        marginsSettled = true;
    if (fields.count > PrinterNameField)
        printerName = fields.printerName;
}

void PageSettings::load(const QString& path)
{
    std::optional<PageFileFields> fields = readPageFile(path);
    if (!fields)
        return;
    // A paper of no size leaves the one these settings hold.
    if (fields->numbers[PaperLengthField] <= 0)
        fields->numbers[PaperLengthField] = paperLengthMm;
    if (fields->numbers[PaperWidthField] <= 0)
        fields->numbers[PaperWidthField] = paperWidthMm;
    takeFileFields(*fields);
    if (!fields->complete())
        return;
    paperName = fields->paperName;
    marginsTwips = marginsMm.inTwips();
    paperLengthTwips = Numbers::mmToTwips(paperLengthMm);
    paperWidthTwips = Numbers::mmToTwips(paperWidthMm);
    // The saved size code becomes the one in use only when the file is complete.
    paperSizeCode = savedPaperSizeCode;
}

bool PageSettings::save(const QString& path) const
{
    // Only an AppError from replacing the file turns into false; any other exception passes on to
    // the caller.
    try {
        FileSaving::replaceContent(path, fileBytes());
        return true;
    } catch (const AppError&) {
        return false;
    }
}
