#include "papersize.h"

#include "conversion/apperror.h"
#include "conversion/numbers.h"
#include "printing/pagemodel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {
// The scroll bar's range holds 16-bit values.
constexpr int LargestScrollMaximum = std::numeric_limits<std::int16_t>::max();
} // namespace

std::optional<std::int32_t> PageWidthAcross(const PageSettings& page)
{
    // A paper of no size (no page.dat yet) gives no width to lay the editor out at.
    const std::int32_t across
        = page.orientation == PageOrientation::Portrait ? page.paperWidthTwips : page.paperLengthTwips;
    if (page.orientation == PageOrientation::Unset || across <= 0)
        return std::nullopt;
    return across;
}

std::optional<std::int32_t> EditorWidthInMode(const PageSettings& page, PaperMode mode)
{
    const std::optional<std::int32_t> across = PageWidthAcross(page);
    if (mode == PaperMode::None || !across)
        return std::nullopt;
    std::int64_t width = std::int64_t(*across) + PaperModeExtraTwips;
    if (mode == PaperMode::Net)
        width -= std::int64_t(page.marginsTwips.left) + page.marginsTwips.right;
    if (width < std::numeric_limits<std::int32_t>::min() || width > std::numeric_limits<std::int32_t>::max())
        throw AppError(Failure::Overflow);
    return std::int32_t(width);
}

int PaperScrollMaximum(double editorWidthTwips, double windowWidthTwips)
{
    const double difference = Numbers::roundHalfEven(editorWidthTwips - windowWidthTwips);
    return int(std::clamp(difference, 0.0, double(LargestScrollMaximum)));
}
