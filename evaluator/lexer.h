#pragma once
// Cuts an expression into its tokens, one at a time.

#include "value.h"

namespace Evaluator {

// clang-format off
enum class Token {
    End, Number, String, Date, Name,
    Plus, Minus, Times, Divide, IntegerDivide, Power, Ampersand,
    Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual,
    Open, Close, Comma,
};
// clang-format on

// The words the expression reads as operators and constants; the words of statements, which
// it refuses as syntax; and the names of functions that reach outside the evaluation, which it
// refuses as it does any function it does not know.
enum class Keyword {
    None,
    Mod,
    Not,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Is,
    True,
    False,
    Empty,
    Null,
    Nothing,
    Statement,
    OutsideReach,
};

// Names are ASCII letters, digits and underscores, compared without regard to case.
inline bool sameName(QStringView name, QStringView word)
{
    if (name.size() != word.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if ((name[i].unicode() | 0x20) != (word[i].unicode() | 0x20))
            return false;
    return true;
}

class Lexer {
public:
    explicit Lexer(QStringView text) : text_(text) { advance(); }

    Token token() const { return token_; }
    // The name; the string between its quotes with its doubled quotes still doubled; the date
    // between its number signs.
    QStringView text() const { return spelling_; }
    Keyword keyword() const { return keyword_; }
    const Value& number() const { return number_; }
    // Moves to the next token; a character the language does not use fails.
    void advance();

private:
    void readNumber();
    void readString();
    void readDate();
    bool readRadixNumber();

    QStringView text_;
    qsizetype at_ = 0;
    Token token_ = Token::End;
    QStringView spelling_;
    Keyword keyword_ = Keyword::None;
    Value number_;
};

} // namespace Evaluator
