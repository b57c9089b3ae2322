/*
 * Each step appends its converted line to result and, except where the HTML step drops a blank
 * line, ends it with CR LF. The punctuation and HTML steps keep state in the step object across
 * calls, so one object must be handed the lines of a run in order. HtmlPageToText cuts a page to
 * its body and runs that through transformLines with a fresh HtmlToTextStep; ToProperCase works on
 * a whole text, code point by code point.
 */
#include "charactersteps.h"

namespace {

constexpr QStringView LineEnd = u"\r\n";
// A picture's object character: no text, and never part of a tag.
constexpr QChar Object = QChar::ObjectReplacementCharacter;
// Subtracted from U+FF01..U+FF5E, it gives ASCII 0x21..0x7E, e.g. U+FF01 - 0xFEE0 = '!'.
constexpr char16_t FullWidthOffset = 0xFEE0;

// Always one unit for one unit, which lets the Chinese-to-English step rewrite its appended text
// in place; unlisted characters pass unchanged.
char16_t chineseToEnglish(char16_t c)
{
    switch (c) {
    case u'，': return u',';
    case u'。': return u'.';
    case u'〉': return u'>';
    case u'；': return u';';
    case u'‘':
    case u'′':
    case u'’': return u'\'';
    case u'（': return u'(';
    case u'）': return u')';
    case u'：': return u':';
    case u'“':
    case u'”': return u'"';
    case u'？': return u'?';
    case u'！': return u'!';
    default: return c;
    }
}

// Punctuation and any other Unicode space do not end a word, so "don't" stays one word.
bool isWordSeparator(char32_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == 0;
}

} // namespace

void FullToHalfWidthStep::step(QStringView line, QString& result)
{
    for (const QChar qc : line) {
        const char16_t c = qc.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E)
            result += QChar(static_cast<char16_t>(c - FullWidthOffset));
        else if (c == LineText::IdeographicSpace)
            result += u"  ";
        else
            result += qc;
    }
    result += LineEnd;
}

void ChineseToEnglishPunctuationStep::step(QStringView line, QString& result)
{
    // The line is appended first and its units are then rewritten where they lie, since no mapping
    // changes the length.
    const qsizetype start = result.size();
    result += line;
    char16_t* out = reinterpret_cast<char16_t*>(result.data()) + start;
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = chineseToEnglish(out[i]);
    result += LineEnd;
}

void EnglishToChinesePunctuationStep::step(QStringView line, QString& result)
{
    for (const QChar qc : line) {
        switch (qc.unicode()) {
        case u',': result += u'，'; break;
        case u'.': result += convertFullStop_ ? u'。' : u'.'; break;
        case u';': result += u'；'; break;
        case u'\'':
            result += singleQuoteOpens_ ? u'‘' : u'’';
            // The toggle lives in the step, so a quote opened on one line is closed on a later
            // one.
            singleQuoteOpens_ = !singleQuoteOpens_;
            break;
        case u'(': result += u'（'; break;
        case u')': result += u'）'; break;
        case u':': result += u'：'; break;
        case u'"':
            result += doubleQuoteOpens_ ? u'“' : u'”';
            doubleQuoteOpens_ = !doubleQuoteOpens_;
            break;
        case u'?': result += u'？'; break;
        case u'!': result += u'！'; break;
        default: result += qc;
        }
    }
    result += LineEnd;
}

void HtmlToTextStep::step(QStringView line, QString& result)
{
    // Only the buffer is reset per line; insideTag_ carries over, so text after a "<" with no ">"
    // stays hidden on the following lines.
    outsideTags_.clear();
    for (const QChar c : line) {
        if (c == u'<')
            insideTag_ = true;
        else if (c == u'>')
            insideTag_ = false;
        else if (!insideTag_ || c == Object)
            outsideTags_ += c;
    }

    // Each entity becomes one space; the scan goes on after it, so the space never starts a match.
    static constexpr QStringView Entities[] = {u"&nbsp;", u"&quot;", u"&ouml;", u"&copy;", u"&amp;", u"&reg;", u"&gt;"};
    const qsizetype start = result.size();
    const QStringView text(outsideTags_);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype matched = 0;
        // Example: "a&amp;b" matches "&amp;" at 1, writes a space, and i jumps to 5 so the loop
        // resumes at 'b', giving "a b".
        if (text[i] == u'&') {
            for (const QStringView entity : Entities) {
                if (text.sliced(i).startsWith(entity)) {
                    matched = entity.size();
                    break;
                }
            }
        }
        if (matched) {
            result += u' ';
            i += matched - 1;
        } else {
            result += text[i];
        }
    }
    // Only the part this line appended is checked, and a blank result is removed along with its CR
    // LF.
    if (LineText::trimSpaces(QStringView(result).sliced(start)).isEmpty())
        result.truncate(start);
    else
        result += LineEnd;
}

QStringView HtmlBody(QStringView page)
{
    const qsizetype bodyTag = page.indexOf(u"<body", 0, Qt::CaseInsensitive);
    if (bodyTag >= 0) {
        // The closing cut below is still made even when the opening tag has no ">".
        const qsizetype tagEnd = page.indexOf(u'>', bodyTag);
        if (tagEnd >= 0)
            page = page.sliced(tagEnd + 1);
    }
    const qsizetype closingTag = page.indexOf(u"</body", 0, Qt::CaseInsensitive);
    if (closingTag >= 0)
        page = page.first(closingTag);
    return page;
}

QString HtmlPageToText(QStringView page, LineYield yield, ProgressStrip& strip)
{
    const QStringView body = HtmlBody(page);
    // body is a view into page, so the pointer difference gives the length of what was cut before
    // it.
    const QStringView before = page.first(body.data() - page.data());
    const QStringView after = page.sliced(before.size() + body.size());
    HtmlToTextStep step;
    // Object characters cut away keep their count but all gather at the start or the end.
    return QString(before.count(Object), Object) + transformLines(body, step, yield, strip)
        + QString(after.count(Object), Object);
}

QString ToProperCase(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A lone surrogate is handled as its own unit and is never joined.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Example: "hELLO wORLD" becomes "Hello World"; separators themselves pass unchanged.
        const char32_t mapped = isWordSeparator(c) ? c : wordStart ? QChar::toUpper(c) : QChar::toLower(c);
        wordStart = isWordSeparator(c);
        // A mapped code point above U+FFFF is written back as a surrogate pair.
        if (QChar::requiresSurrogates(mapped)) {
            result += QChar(QChar::highSurrogate(mapped));
            result += QChar(QChar::lowSurrogate(mapped));
        } else {
            result += QChar(static_cast<char16_t>(mapped));
        }
    }
    return result;
}
