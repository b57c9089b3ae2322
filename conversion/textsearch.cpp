/*
 * Finds and replaces matches in plain text under a SearchRule. FindInText is the one matcher: it
 * runs QStringView::indexOf over the text cut off at `to`, and it skips any candidate that starts
 * or ends inside a CR LF or, for whole words, touches a word character. FindEveryMatch calls it
 * one stretch at a time, so that it can fill the ProgressStrip and yield between stretches.
 * ReplaceEveryMatch calls it again from the end of each match and copies the text between matches.
 * Both do nothing for an empty `what`.
 */
#include "conversion/textsearch.h"

#include "conversion/progress.h"

#include <algorithm>

namespace {

// Han characters are never word characters, so a whole-word search can match inside Chinese text,
// each ideograph standing alone.
bool isWordCharacter(char32_t c)
{
    return (c == U'_' || QChar::isLetterOrNumber(c)) && QChar::script(c) != QChar::Script_Han;
}

bool wordCharacterBefore(const QString& text, qsizetype at)
{
    if (at <= 0)
        return false;
    char32_t c = text.at(at - 1).unicode();
    // A low surrogate that follows a high one is read as one code point, so a letter beyond the
    // BMP just before the match still counts.
    if (QChar::isLowSurrogate(c) && at >= 2 && text.at(at - 2).isHighSurrogate())
        c = QChar::surrogateToUcs4(text.at(at - 2), text.at(at - 1));
    return isWordCharacter(c);
}

bool wordCharacterAt(const QString& text, qsizetype at)
{
    if (at >= text.size())
        return false;
    char32_t c = text.at(at).unicode();
    if (QChar::isHighSurrogate(c) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return isWordCharacter(c);
}

// How much of the text one search of every match goes through before it tells the strip.
constexpr qsizetype SearchStretch = 1 << 20;

// In "a\r\nb", position 2 is inside the break; positions 1 and 3 are not.
bool insideBreak(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text.at(at - 1) == u'\r' && text.at(at) == u'\n';
}

} // namespace

qsizetype FindInText(const QString& text, QStringView what, qsizetype from, qsizetype to, SearchRule rule)
{
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = rule.caseSensitivity;
    const bool wholeWord = rule.wholeWords;
    // Searched no further than `to`, where the search is to end.
    const QStringView within = QStringView(text).first(std::clamp<qsizetype>(to, 0, text.size()));
    for (qsizetype at = within.indexOf(what, from, sensitivity); at >= 0;
         at = within.indexOf(what, at + 1, sensitivity)) {
        const qsizetype after = at + what.size();
        // A rejected candidate resumes at at + 1, so an overlapping later candidate is still
        // tried.
        if (insideBreak(text, at) || insideBreak(text, after))
            continue;
        if (wholeWord && (wordCharacterBefore(text, at) || wordCharacterAt(text, after)))
            continue;
        return at;
    }
    return -1;
}

QList<qsizetype> FindEveryMatch(const QString& text, QStringView what, SearchRule rule, ProgressStrip& strip)
{
    QList<qsizetype> starts;
    if (what.isEmpty())
        return starts;
    // A stretch at a time, each search ending where the stretch does: a match that crosses its
    // end is found by the next stretch, which starts where this one's matches end.
    const double scale = text.isEmpty() ? 0 : strip.width() / double(text.size());
    qsizetype from = 0;
    while (from < text.size()) {
        // Each stretch is at least as long as `what`, so any match fits inside one stretch.
        const qsizetype to = std::min(text.size(), from + std::max(SearchStretch, what.size()));
        // Each call restarts at `from`, which has moved past the previous match, so found matches
        // never overlap.
        for (qsizetype at = FindInText(text, what, from, to, rule); at >= 0;
             at = FindInText(text, what, from, to, rule)) {
            starts.append(at);
            from = at + what.size();
        }
        if (to == text.size())
            break;
        // For a 3-character `what` and to = 1048576, `from` becomes at least 1048574, so a match
        // cut off at `to` is found by the next stretch.
        from = std::max(from, to - what.size() + 1);
        strip.setFill(double(from) * scale);
        strip.yield();
    }
    strip.setFill(strip.width());
    return starts;
}

ReplacedText ReplaceEveryMatch(const QString& text, QStringView what, QStringView with, SearchRule rule,
                               ProgressStrip& strip)
{
    ReplacedText result;
    if (what.isEmpty()) {
        result.text = text;
        return result;
    }
    // The strip is updated at most once per 65536 characters copied.
    constexpr qsizetype StripStep = 1 << 16;
    const double scale = text.isEmpty() ? 0 : strip.width() / double(text.size());
    qsizetype nextFill = StripStep;
    qsizetype copied = 0;
    // The search resumes at `copied`, the end of the last match, so inserted text is never
    // searched.
    for (qsizetype at = FindInText(text, what, 0, text.size(), rule); at >= 0;
         at = FindInText(text, what, copied, text.size(), rule)) {
        // Reserved only at the first match, so a search without matches allocates nothing here.
        if (result.text.isEmpty())
            result.text.reserve(text.size());
        result.text.append(QStringView(text).sliced(copied, at - copied)).append(with);
        copied = at + what.size();
        ++result.count;
        if (copied >= nextFill) {
            nextFill = copied + StripStep;
            strip.setFill(double(copied) * scale);
            strip.yield();
        }
    }
    if (result.count == 0) {
        result.text = text;
        return result;
    }
    // Appends the tail after the last match.
    result.text.append(QStringView(text).sliced(copied));
    strip.setFill(strip.width());
    return result;
}
