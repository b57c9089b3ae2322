#include "platform/roomahead.h"

#include "conversion/progress.h"

#include <cstdlib>
#include <utility>

bool RoomAhead::madeFor(const QString& text) const
{
    return ahead_ && ahead_->source.constData() == text.constData() && ahead_->source.size() == text.size();
}

// The copy of another text, made or under way, goes aside with the text it holds.
void RoomAhead::drop()
{
    if (!ahead_)
        return;
    const qint64 bytes = ahead_->source.size() * qint64(sizeof(QChar));
    letGoAside(std::exchange(ahead_, std::nullopt), bytes);
}

void RoomAhead::prepare(const QString& text)
{
    if (madeFor(text))
        return;
    drop();
    auto copied = std::make_shared<std::atomic<int>>(0);
    ahead_.emplace(
        Ahead{text, copied, WorkAhead<GapText>([text, copied] { return GapText::withRoomAt(text, 0, copied.get()); })});
}

GapText RoomAhead::take(const QString& text, qsizetype position, ProgressStrip& strip)
{
    prepare(text);
    Ahead ahead = std::move(*std::exchange(ahead_, std::nullopt));
    const bool awaited = !ahead.work.ended();
    if (awaited) {
        strip.show();
        strip.setFill(0);
    }
    GapText roomy = ahead.work.take([&] { strip.setFill(strip.width() * *ahead.copied / 1000); });
    // The gap goes where the edit is, as the edit would move it: aside when that is far.
    runAsideIfCostly(std::abs(position - roomy.gapPosition()), WorkRate::Scan, [&] { roomy.moveGap(position); });
    if (awaited)
        strip.setFill(strip.width());
    return roomy;
}
