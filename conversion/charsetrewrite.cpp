#include "charsetrewrite.h"

#include <algorithm>

namespace {

constexpr QStringView Key = u"charset=";

// Characters that may continue a charset name, so that a match followed by one of them is only
// the beginning of another name (big5-hkscs, utf-8859, gb2312_80).
bool continuesName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_'
        || u == u'.' || u == u':' || u == u'+';
}

} // namespace

// Every name in names is replaced by target. The replacements never create a match for one
// another, so one pass over the text gives what replacing them one after another would. The text
// is searched slice by slice, with a yield after each, so that a long text keeps the window live;
// a slice reaches far enough past its end to hold a key that starts in it.
QList<TextEdit> charsetEdits(QStringView text, std::initializer_list<QStringView> names, QStringView target,
                             ProgressStrip& strip)
{
    constexpr qsizetype Slice = 1 << 20;
    QList<TextEdit> edits;
    for (qsizetype from = 0; from < text.size(); from += Slice) {
        const QStringView slice = text.sliced(from, std::min(text.size() - from, Slice + Key.size() - 1));
        for (qsizetype hit = slice.indexOf(Key); hit >= 0 && hit < Slice; hit = slice.indexOf(Key, hit + Key.size())) {
            const qsizetype at = from + hit;
            const QStringView rest = text.sliced(at + Key.size());
            for (const QStringView name : names) {
                if (rest.startsWith(name) && (rest.size() == name.size() || !continuesName(rest[name.size()]))) {
                    edits.append({at + Key.size(), name.size(), target.toString()});
                    break;
                }
            }
        }
        strip.yield();
    }
    return edits;
}

QList<TextEdit> zgbbsEdits(QStringView text, ProgressStrip& strip)
{
    return charsetEdits(text, {u"unicode", u"utf-8", u"big5"}, u"gb2312", strip);
}

QList<TextEdit> zbigbsEdits(QStringView text, ProgressStrip& strip)
{
    return charsetEdits(text, {u"unicode", u"utf-8", u"gb2312"}, u"big5", strip);
}
