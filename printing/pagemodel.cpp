#include "pagemodel.h"

#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/numbers.h"
#include "platform/filesaving.h"
#include "platform/settingsfile.h"

#include <QRegularExpression>
#include <algorithm>

PageInt MarginLeftMm, MarginRightMm, MarginTopMm, MarginBottomMm;
PageInt MarginLeftTwips, MarginRightTwips, MarginTopTwips, MarginBottomTwips;
PageInt PageOrientation;
PageInt PaperLengthMm, PaperWidthMm, PaperLengthTwips, PaperWidthTwips;
PageInt PaperSizeCode, PaperListIndex, SavedPaperSizeCode, SavedPaperListIndex;
QString PrinterName, PaperName;
PageInt PrintCopies, PrintColorMode, PrintQualityCode, PrintDuplexCode, PrintPaperBinCode;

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
        if (pos_ >= line_.size() && !afterComma_)
            return false;
        afterComma_ = false;
        quoted = pos_ < line_.size() && line_[pos_] == u'"';
        qsizetype end;
        if (quoted) {
            const qsizetype close = line_.indexOf(u'"', pos_ + 1);
            end = close < 0 ? line_.size() : close;
            field = line_.mid(pos_ + 1, end - pos_ - 1);
            end = std::min(end + 1, line_.size());
            while (end < line_.size() && line_[end] == u' ')
                ++end;
        } else {
            const qsizetype comma = line_.indexOf(u',', pos_);
            end = comma < 0 ? line_.size() : comma;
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

enum Field { Orientation = 4, PaperLength, PaperWidth };

// Nothing the file holds beyond what printers print is taken.
bool usable(int field, PageInt& value)
{
    if (field == PaperLength || field == PaperWidth) {
        value = std::max<PageInt>(value, 0);
        return value <= MaxPaperMm;
    }
    return true;
}

} // namespace

PageFileFields parsePageFile(const QByteArray& bytes)
{
    PageFileFields fields;
    QString text = Cp936::decode(bytes);
    const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    FieldReader reader(lineEnd < 0 ? text : text.left(lineEnd));
    QString field;
    bool quoted = false;
    for (int i = 0; i < 11; ++i) {
        if (!reader.next(field, quoted))
            break;
        if (i < 9) {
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
            (i == 9 ? fields.printerName : fields.paperName) = field;
        }
        fields.count = i + 1;
    }
    // Margins are weighed against the paper the file gives, or against the largest one.
    const PageInt margins[4] = {fields.numbers[0], fields.numbers[1], fields.numbers[2], fields.numbers[3]};
    const bool sized = fields.count > PaperWidth;
    if (const auto refused = UnprintableMargin(margins, fields.numbers[Orientation],
                                               sized ? fields.numbers[PaperLength] : 0,
                                               sized ? fields.numbers[PaperWidth] : 0))
        fields.count = std::min(fields.count, int(*refused));
    return fields;
}

std::optional<MarginSide> UnprintableMargin(const PageInt (&margins)[4], PageInt orientation, PageInt lengthMm,
                                            PageInt widthMm)
{
    const bool sized = lengthMm > 0 && widthMm > 0;
    const auto leavesPaper = [sized](qint64 side, qint64 one, qint64 other) {
        if (!sized)
            return std::abs(one) <= MaxPaperMm && std::abs(other) <= MaxPaperMm;
        return std::abs(one) < side && std::abs(other) < side && one + other < side;
    };
    const bool lying = orientation == 2;
    if (!leavesPaper(lying ? lengthMm : widthMm, margins[LeftMargin], margins[RightMargin]))
        return LeftMargin;
    if (!leavesPaper(lying ? widthMm : lengthMm, margins[TopMargin], margins[BottomMargin]))
        return TopMargin;
    return std::nullopt;
}
QByteArray formatPageFile()
{
    QString line;
    for (PageInt v : {MarginLeftMm, MarginRightMm, MarginTopMm, MarginBottomMm, PageOrientation, PaperLengthMm,
                      PaperWidthMm, PaperSizeCode, PaperListIndex})
        line += QString::number(v) + u',';
    line += u'"' + PrinterName + QStringLiteral("\",\"") + PaperName + QStringLiteral("\"\r\n");
    return Cp936::encode(line);
}

void LoadPageSettings(const QString& path)
{
    const std::optional<QByteArray> bytes = SettingsFile::readStart(path, MaxPageFileBytes, 1);
    if (!bytes)
        return;
    const PageFileFields f = parsePageFile(*bytes);
    PageInt* const targets[9] = {&MarginLeftMm, &MarginRightMm, &MarginTopMm, &MarginBottomMm, &PageOrientation,
                                 &PaperLengthMm, &PaperWidthMm, &SavedPaperSizeCode, &SavedPaperListIndex};
    for (int i = 0; i < std::min(f.count, 9); ++i)
        if (f.numbers[i] > 0 || (i != PaperLength && i != PaperWidth))
            *targets[i] = f.numbers[i];
    if (f.count > 9)
        PrinterName = f.printerName;
    if (!f.complete())
        return;
    PaperName = f.paperName;
    MarginLeftTwips = Numbers::mmToTwips(MarginLeftMm);
    MarginRightTwips = Numbers::mmToTwips(MarginRightMm);
    MarginTopTwips = Numbers::mmToTwips(MarginTopMm);
    MarginBottomTwips = Numbers::mmToTwips(MarginBottomMm);
    PaperLengthTwips = Numbers::mmToTwips(PaperLengthMm);
    PaperWidthTwips = Numbers::mmToTwips(PaperWidthMm);
    PaperSizeCode = SavedPaperSizeCode;
}

bool WritePageSettings(const QString& path)
{
    try {
        FileSaving::replaceContent(path, formatPageFile());
        return true;
    } catch (const AppError&) {
        return false;
    }
}

void ResetPageModel()
{
    for (PageInt* v : {&MarginLeftMm, &MarginRightMm, &MarginTopMm, &MarginBottomMm, &MarginLeftTwips,
                       &MarginRightTwips, &MarginTopTwips, &MarginBottomTwips, &PageOrientation, &PaperLengthMm,
                       &PaperWidthMm, &PaperLengthTwips, &PaperWidthTwips, &PaperSizeCode, &PaperListIndex,
                       &SavedPaperSizeCode, &SavedPaperListIndex, &PrintCopies, &PrintColorMode,
                       &PrintQualityCode, &PrintDuplexCode, &PrintPaperBinCode})
        *v = 0;
    PrinterName.clear();
    PaperName.clear();
}
