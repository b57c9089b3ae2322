#include "cleanupsteps.h"

namespace {

constexpr QStringView LineEnd = u"\r\n";
constexpr QStringView Indent = u"    ";

bool beginsWithSpace(QStringView line) { return !line.isEmpty() && LineText::isSpace(line.front()); }

} // namespace

void SplitParagraphsStep::step(QStringView line, QString& result)
{
    for (const QChar c : line) {
        if (LineText::isSpace(c)) {
            ++pendingSpaces_;
            continue;
        }
        if (pendingSpaces_ > 1) {
            result += LineEnd;
            result.resize(result.size() + pendingSpaces_, u' ');
        } else if (pendingSpaces_ == 1) {
            result += u' ';
        }
        pendingSpaces_ = 0;
        result += c;
    }
}

bool HasParagraphMarks(QStringView text) { return text.contains(u"  ") || text.contains(u"\u3000\u3000"); }

void TrimLinesStep::step(QStringView line, QString& result)
{
    result += LineText::trimSpaces(line);
    result += LineEnd;
}

void DropBlankLinesStep::step(QStringView line, QString& result)
{
    if (LineText::trimSpaces(line).isEmpty())
        return;
    result += line;
    result += LineEnd;
}

void JoinIndentedParagraphsStep::step(QStringView line, QString& result)
{
    const bool firstLine = firstLine_;
    firstLine_ = false;
    const QStringView trimmed = LineText::trimSpaces(line);
    if (trimmed.isEmpty())
        return;
    if (beginsWithSpace(line)) {
        if (!firstLine)
            result += LineEnd;
        result += line;
    } else {
        result += trimmed;
    }
}

void JoinIndentedParagraphsStep::finish(QString& result) { result += LineEnd; }

void IndentLinesStep::step(QStringView line, QString& result)
{
    if (!LineText::trimSpaces(line).isEmpty()) {
        if (!beginsWithSpace(line))
            result += Indent;
        result += line;
    }
    result += LineEnd;
}

void BlankLineBetweenStep::step(QStringView line, QString& result)
{
    if (!LineText::trimSpaces(line).isEmpty()) {
        result += line;
        result += LineEnd;
    }
    result += LineEnd;
}

QString RemoveLineEnds(QStringView text)
{
    QString result = text.toString();
    result.remove(QStringLiteral("\r\n"));
    return result;
}

QString RemoveSpaces(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        if (!LineText::isSpace(c))
            result += c;
    return result;
}

QString RemoveSpacesAndIndentLines(QStringView text)
{
    QString result = RemoveSpaces(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n    "));
    return result;
}
