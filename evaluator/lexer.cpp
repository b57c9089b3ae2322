/*
 * Turns an expression's text into tokens on demand. advance skips blanks and looks at the next
 * character. It then either hands off to readNumber, readString, readDate or readRadixNumber to
 * read a whole literal, or takes a name or operator itself. The result stays in token_, spelling_,
 * keyword_ and number_ until the next call. at_ is the one cursor into text_ that all of these
 * share: each reader starts with at_ on the literal's first character and leaves it just past the
 * literal's end. Names are looked up without regard to case in a single keyword table, and a
 * character no branch accepts fails as a syntax error.
 */
#include "lexer.h"

#include <string>
#include <utility>

namespace Evaluator {

namespace {

// Only ASCII letters start a name; any other letter reaches the operator switch in advance and
// fails there.
bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(QChar c) { return isAsciiLetter(c) || isDigit(c) || c == u'_'; }

// Searched from the top with sameName, so "mod", "MOD" and "Mod" all give Keyword::Mod.
constexpr std::pair<QStringView, Keyword> Keywords[] = {
    // clang-format off
    {u"Mod", Keyword::Mod}, {u"Not", Keyword::Not}, {u"And", Keyword::And}, {u"Or", Keyword::Or},
    {u"Xor", Keyword::Xor}, {u"Eqv", Keyword::Eqv}, {u"Imp", Keyword::Imp}, {u"Is", Keyword::Is},
    {u"True", Keyword::True}, {u"False", Keyword::False}, {u"Empty", Keyword::Empty}, {u"Null", Keyword::Null},
    // clang-format on
    {u"Nothing", Keyword::Nothing},
    // clang-format off
    {u"CreateObject", Keyword::OutsideReach}, {u"GetObject", Keyword::OutsideReach}, {u"Eval", Keyword::OutsideReach},
    {u"Execute", Keyword::OutsideReach}, {u"ExecuteGlobal", Keyword::OutsideReach}, {u"GetRef", Keyword::OutsideReach},
    {u"LoadPicture", Keyword::OutsideReach}, {u"InputBox", Keyword::OutsideReach}, {u"MsgBox", Keyword::OutsideReach},
    {u"Call", Keyword::Statement}, {u"Case", Keyword::Statement}, {u"Class", Keyword::Statement},
    {u"Const", Keyword::Statement}, {u"Dim", Keyword::Statement}, {u"Do", Keyword::Statement},
    {u"Each", Keyword::Statement}, {u"Else", Keyword::Statement}, {u"ElseIf", Keyword::Statement},
    {u"End", Keyword::Statement}, {u"Erase", Keyword::Statement}, {u"Error", Keyword::Statement},
    {u"Exit", Keyword::Statement}, {u"Explicit", Keyword::Statement}, {u"For", Keyword::Statement},
    {u"Function", Keyword::Statement}, {u"Get", Keyword::Statement}, {u"If", Keyword::Statement},
    {u"In", Keyword::Statement}, {u"Let", Keyword::Statement}, {u"Loop", Keyword::Statement},
    {u"Me", Keyword::Statement}, {u"New", Keyword::Statement}, {u"Next", Keyword::Statement},
    {u"On", Keyword::Statement}, {u"Option", Keyword::Statement}, {u"Preserve", Keyword::Statement},
    {u"Private", Keyword::Statement}, {u"Property", Keyword::Statement}, {u"Public", Keyword::Statement},
    {u"Randomize", Keyword::Statement}, {u"ReDim", Keyword::Statement}, {u"Rem", Keyword::Statement},
    {u"Resume", Keyword::Statement}, {u"Select", Keyword::Statement}, {u"Set", Keyword::Statement},
    {u"Step", Keyword::Statement}, {u"Stop", Keyword::Statement}, {u"Sub", Keyword::Statement},
    {u"Then", Keyword::Statement}, {u"To", Keyword::Statement}, {u"Until", Keyword::Statement},
    {u"Wend", Keyword::Statement}, {u"While", Keyword::Statement}, {u"With", Keyword::Statement},
    // clang-format on
};

Keyword keywordOf(QStringView name)
{
    for (const auto& [word, keyword] : Keywords)
        if (sameName(name, word))
            return keyword;
    // Any name not in the table gives None.
    return Keyword::None;
}

} // namespace

void Lexer::advance()
{
    // Only spaces and tabs are skipped; a line break is not skipped and fails in the switch below.
    while (at_ < text_.size() && (text_[at_] == u' ' || text_[at_] == u'\t'))
        ++at_;
    // Once at the end, each further call returns End again.
    if (at_ == text_.size()) {
        token_ = Token::End;
        return;
    }
    const QChar c = text_[at_];
    // One character of lookahead, a null QChar past the end, so that ".5" reads as a number and
    // "<=" as one token.
    const QChar next = at_ + 1 < text_.size() ? text_[at_ + 1] : QChar();
    // A lone point followed by anything but a digit is not a number; it falls through to the
    // switch and fails.
    if (isDigit(c) || (c == u'.' && isDigit(next)))
        return readNumber();
    if (c == u'"')
        return readString();
    if (c == u'#')
        return readDate();
    if (isAsciiLetter(c)) {
        const qsizetype start = at_;
        while (at_ < text_.size() && isNameChar(text_[at_]))
            ++at_;
        // The spelling is a view into text_, valid only as long as the text the lexer was given.
        spelling_ = text_.sliced(start, at_ - start);
        // Every name stays Token::Name; keyword_ only tells the parser which word it is, None for
        // any other name.
        keyword_ = keywordOf(spelling_);
        token_ = Token::Name;
        return;
    }
    // When "&" does not begin a radix literal, readRadixNumber leaves at_ where it was and the
    // switch reads it as the join operator.
    if (c == u'&' && readRadixNumber())
        return;
    // Consumes the operator's first character; the two-character operators consume their second
    // one inside their case.
    ++at_;
    switch (c.unicode()) {
    case u'+': token_ = Token::Plus; return;
    case u'-': token_ = Token::Minus; return;
    case u'*': token_ = Token::Times; return;
    case u'/': token_ = Token::Divide; return;
    case u'\\': token_ = Token::IntegerDivide; return;
    case u'^': token_ = Token::Power; return;
    case u'&': token_ = Token::Ampersand; return;
    case u'=': token_ = Token::Equal; return;
    case u'(': token_ = Token::Open; return;
    case u')': token_ = Token::Close; return;
    case u',': token_ = Token::Comma; return;
    case u'<':
        // For "<>" next is '>', giving NotEqual, and at_ then moves past it; a plain "<" leaves
        // at_ on the character after it.
        token_ = next == u'=' ? Token::LessOrEqual : next == u'>' ? Token::NotEqual : Token::Less;
        at_ += token_ == Token::Less ? 0 : 1;
        return;
    case u'>':
        token_ = next == u'=' ? Token::GreaterOrEqual : Token::Greater;
        at_ += token_ == Token::Greater ? 0 : 1;
        return;
    default: fail(RunTimeError::Syntax);
    }
}

// Digits are an Integer, a Long or a Double by size; a point or an exponent makes a Double.
void Lexer::readNumber()
{
    const qsizetype start = at_;
    bool whole = true;
    while (at_ < text_.size() && isDigit(text_[at_]))
        ++at_;
    // A trailing point with no digits, as in "1.", still makes a Double.
    if (at_ < text_.size() && text_[at_] == u'.') {
        whole = false;
        for (++at_; at_ < text_.size() && isDigit(text_[at_]);)
            ++at_;
    }
    // The exponent is taken only when a digit follows the optional sign; in "2e" or "2e+" at_
    // stays on the "e", which the next call reads as a name.
    if (at_ < text_.size() && (text_[at_] == u'e' || text_[at_] == u'E')) {
        qsizetype e = at_ + 1;
        if (e < text_.size() && (text_[e] == u'+' || text_[e] == u'-'))
            ++e;
        if (e < text_.size() && isDigit(text_[e])) {
            whole = false;
            for (at_ = e; at_ < text_.size() && isDigit(text_[at_]);)
                ++at_;
        }
    }
    const QStringView digits = text_.sliced(start, at_ - start);
    token_ = Token::Number;
    // Eighteen digits always fit in 64 bits (at most 999999999999999999), so this loop cannot
    // overflow; a whole number of 19 or more digits goes to parseDecimal and becomes a Double.
    if (whole && digits.size() <= 18) {
        std::int64_t v = 0;
        for (QChar d : digits)
            v = v * 10 + (d.unicode() - u'0');
        number_ = Value::wholeNumber(v);
        return;
    }
    // Every unit here is an ASCII digit, point, sign or "e", so narrowing each one to char keeps
    // it unchanged.
    std::string ascii(static_cast<std::size_t>(digits.size()), '\0');
    for (qsizetype i = 0; i < digits.size(); ++i)
        ascii[static_cast<std::size_t>(i)] = static_cast<char>(digits[i].unicode());
    number_ = Value::doubleValue(parseDecimal(ascii));
}

void Lexer::readString()
{
    // start is just past the opening quote, so the spelling leaves both quotes out.
    const qsizetype start = ++at_;
    for (;;) {
        // A string ends on its own line.
        if (at_ >= text_.size() || text_[at_] == u'\r' || text_[at_] == u'\n')
            fail(RunTimeError::Syntax);
        if (text_[at_] == u'"') {
            // A doubled quote is skipped as a pair and does not close the string: "a""b" gives the
            // spelling a""b.
            if (at_ + 1 < text_.size() && text_[at_ + 1] == u'"') {
                at_ += 2;
                continue;
            }
            break;
        }
        ++at_;
    }
    spelling_ = text_.sliced(start, at_ - start);
    // Steps over the closing quote.
    ++at_;
    token_ = Token::String;
}

// A date between number signs; the parser reads what it writes.
void Lexer::readDate()
{
    const qsizetype start = ++at_;
    // Nothing here checks that the text between the signs is a date.
    while (at_ < text_.size() && text_[at_] != u'#' && text_[at_] != u'\r' && text_[at_] != u'\n')
        ++at_;
    // Failing on a line break or at the end of the text keeps a date from spanning lines or
    // staying open.
    if (at_ >= text_.size() || text_[at_] != u'#')
        fail(RunTimeError::Syntax);
    spelling_ = text_.sliced(start, at_ - start);
    ++at_;
    token_ = Token::Date;
}

// &H / &O with digits and nothing of a name right after them; otherwise "&" joins strings, so
// that "a"&Hex(1) reads as a join and a call.
bool Lexer::readRadixNumber()
{
    // Needs at least "&", the letter and one character after them.
    if (at_ + 2 >= text_.size())
        return false;
    // toUpper lets "&h" and "&o" count as well.
    const QChar kind = text_[at_ + 1].toUpper();
    const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (!radix)
        return false;
    qsizetype end = at_ + 2;
    while (end < text_.size() && digitValue(text_[end]) < radix)
        ++end;
    // With no digits, or with a letter, digit or underscore right after them, this returns false
    // without moving at_, so "&" goes on to be read as the join operator.
    if (end == at_ + 2 || (end < text_.size() && isNameChar(text_[end])))
        return false;
    number_ = radixLiteral(text_.sliced(at_ + 2, end - at_ - 2), radix);
    token_ = Token::Number;
    at_ = end;
    return true;
}

} // namespace Evaluator
