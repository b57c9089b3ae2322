/*
 * Evaluates one expression text by reading and computing in the same pass: evaluate trims the
 * outer blanks, rejects an empty or too long text, then builds a Context from the Environment and
 * runs a Parser over the text. The Parser has one method per binding level; each reads its
 * operands from the next tighter level, folds its operators left to right and calls the context's
 * checkTime before each operation. A Nesting guard counts recursion in depth_ and fails past
 * MaxNesting. Every failure is thrown and caught in evaluate, which turns it into an Outcome with
 * an error number and no text.
 */
#include "evaluator.h"

#include "context.h"
#include "dates.h"
#include "functions.h"
#include "lexer.h"
#include "operators.h"

#include <QVarLengthArray>
#include <new>

namespace Evaluator {

namespace {

// Recursive descent that evaluates while it reads; the levels from the loosest binding to the
// tightest: Imp, Eqv, Xor, Or, And, Not, comparisons and Is, &, + -, Mod, \, * /, unary minus, ^.
class Parser {
public:
    Parser(QStringView text, Context& context) : lexer_(text), context_(context) {}

    // The expression must use up every token, so trailing text such as "1 2" fails as a syntax
    // error instead of being ignored.
    Value whole()
    {
        Value v = expression();
        if (lexer_.token() != Token::End)
            fail(RunTimeError::Syntax);
        return v;
    }

private:
    // Counts one level of recursion for as long as it lives, and its destructor lowers the count
    // again when the frame is left. The count is raised before the test, so the 101st level fails.
    // Copying is deleted so that one level is never lowered twice.
    class Nesting {
    public:
        explicit Nesting(int& depth) : depth_(depth)
        {
            if (++depth_ > MaxNesting)
                fail(RunTimeError::OutOfStackSpace);
        }
        ~Nesting() { --depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& depth_;
    };

    // Keywords arrive as Name tokens, so both the token kind and the keyword must match.
    bool atWord(Keyword word) const { return lexer_.token() == Token::Name && lexer_.keyword() == word; }

    // Each parenthesised expression and each argument comes through here, so each one costs a
    // nesting level; chains of Not or of signs count theirs in negation and signedOperand.
    Value expression()
    {
        Nesting nesting(depth_);
        return logicLevel(0);
    }

    // The five logical operators, Imp loosest.
    Value logicLevel(int level)
    {
        // Index 0 binds loosest: logicLevel(level) reads its operands at level + 1, so And binds
        // tightest, and past the end of the table lies negation.
        static constexpr std::pair<Keyword, Logic> Levels[] = {
            // clang-format off
            {Keyword::Imp, Logic::Imp}, {Keyword::Eqv, Logic::Eqv}, {Keyword::Xor, Logic::Xor},
            {Keyword::Or, Logic::Or}, {Keyword::And, Logic::And},
            // clang-format on
        };
        if (level == static_cast<int>(std::size(Levels)))
            return negation();
        Value v = logicLevel(level + 1);
        // Left-associative: a Xor b Xor c is (a Xor b) Xor c. Both operands are always evaluated;
        // nothing short-circuits.
        while (atWord(Levels[level].first)) {
            lexer_.advance();
            Value right = logicLevel(level + 1);
            // Checked before every operation, so a long chain of operators still meets the time
            // limit.
            context_.checkTime();
            v = logic(Levels[level].second, v, right);
        }
        return v;
    }

    Value negation()
    {
        // Not binds looser than a comparison: Not 1 = 2 is Not (1 = 2). Not Not x recurses, and
        // each Not costs a nesting level.
        if (!atWord(Keyword::Not))
            return comparison();
        Nesting nesting(depth_);
        lexer_.advance();
        return logicalNot(negation());
    }

    Value comparison()
    {
        Value v = concatenation();
        for (;;) {
            Comparison op;
            // Comparisons chain left to right: 1 < 2 < 3 compares the result of 1 < 2 with 3. Is
            // is a keyword and so a Name token; any other name ends the chain.
            switch (lexer_.token()) {
            case Token::Equal: op = Comparison::Equal; break;
            case Token::NotEqual: op = Comparison::NotEqual; break;
            case Token::Less: op = Comparison::Less; break;
            case Token::Greater: op = Comparison::Greater; break;
            case Token::LessOrEqual: op = Comparison::LessOrEqual; break;
            case Token::GreaterOrEqual: op = Comparison::GreaterOrEqual; break;
            case Token::Name:
                if (lexer_.keyword() != Keyword::Is)
                    return v;
                op = Comparison::Is;
                break;
            default: return v;
            }
            lexer_.advance();
            Value right = concatenation();
            context_.checkTime();
            v = compare(op, v, right);
        }
    }

    Value concatenation()
    {
        Value v = sum();
        while (lexer_.token() == Token::Ampersand) {
            lexer_.advance();
            Value right = sum();
            context_.checkTime();
            v = concatenate(context_, std::move(v), right);
        }
        return v;
    }

    Value sum()
    {
        Value v = remainder();
        while (lexer_.token() == Token::Plus || lexer_.token() == Token::Minus) {
            const Arithmetic op = lexer_.token() == Token::Plus ? Arithmetic::Add : Arithmetic::Subtract;
            lexer_.advance();
            Value right = remainder();
            context_.checkTime();
            v = arithmetic(context_, op, std::move(v), right);
        }
        return v;
    }

    Value remainder()
    {
        Value v = quotient();
        while (atWord(Keyword::Mod)) {
            lexer_.advance();
            Value right = quotient();
            context_.checkTime();
            v = modulo(v, right);
        }
        return v;
    }

    Value quotient()
    {
        Value v = product();
        while (lexer_.token() == Token::IntegerDivide) {
            lexer_.advance();
            Value right = product();
            context_.checkTime();
            v = integerDivide(v, right);
        }
        return v;
    }

    Value product()
    {
        // Both operands may carry a sign, so -2 * 3 and 2 * -3 both read.
        Value v = signedOperand();
        while (lexer_.token() == Token::Times || lexer_.token() == Token::Divide) {
            const bool times = lexer_.token() == Token::Times;
            lexer_.advance();
            Value right = signedOperand();
            context_.checkTime();
            v = times ? arithmetic(context_, Arithmetic::Multiply, std::move(v), right) : divide(v, right);
        }
        return v;
    }

    // A sign applies to the whole power after it (-2^2 is -4); a power's exponent may carry its
    // own sign (2^-1).
    Value signedOperand(bool ofExponent = false)
    {
        // Trace of -2^2: the minus is skipped, powerChain reads 2^2 as 4, and negate gives -4. In
        // an exponent a sign covers only the primary after it, so 2^-1^2 stays left-associative as
        // (2^-1)^2. A plus leaves the value as it is.
        const Token t = lexer_.token();
        if (t != Token::Minus && t != Token::Plus)
            return ofExponent ? primary() : powerChain();
        Nesting nesting(depth_);
        lexer_.advance();
        Value v = signedOperand(ofExponent);
        return t == Token::Minus ? negate(v) : v;
    }

    Value powerChain()
    {
        Value v = primary();
        // Left-associative: 2^3^2 is (2^3)^2, which is 64.
        while (lexer_.token() == Token::Power) {
            lexer_.advance();
            Value right = signedOperand(true);
            context_.checkTime();
            v = power(v, right);
        }
        return v;
    }

    Value primary()
    {
        switch (lexer_.token()) {
        case Token::Number: {
            Value v = lexer_.number();
            lexer_.advance();
            return v;
        }
        case Token::String: {
            QString s = lexer_.text().toString();
            // Each doubled quote in the literal's text becomes one quote.
            s.replace(QStringLiteral("\"\""), QStringLiteral("\""));
            lexer_.advance();
            return Value::string(std::move(s));
        }
        case Token::Date: {
            // A date literal is read against the context's current year; text that is no date
            // fails as a syntax error.
            const std::optional<double> serial = Dates::parse(lexer_.text(), context_.currentYear());
            if (!serial)
                fail(RunTimeError::Syntax);
            lexer_.advance();
            return Value::date(*serial);
        }
        case Token::Open: {
            lexer_.advance();
            Value v = expression();
            expect(Token::Close);
            return v;
        }
        case Token::Name:
            // Not as an operand (1 + Not 0, x = Not y) takes in all that binds tighter after it.
            if (atWord(Keyword::Not))
                return negation();
            return named();
        // Any other token in an operand's place, such as a stray operator or the end of the text,
        // fails as a syntax error.
        default: fail(RunTimeError::Syntax);
        }
    }

    void expect(Token t)
    {
        if (lexer_.token() != t)
            fail(RunTimeError::Syntax);
        lexer_.advance();
    }

    // A constant, a call of a built-in function, or a name the language does not know: a
    // variable never assigned, so Empty, which no call can be made on.
    Value named()
    {
        // A plain name (None) falls through to the function and constant lookup below; Empty gives
        // the default Value. Any other keyword in an operand's place, such as And or Mod, fails as
        // syntax.
        switch (lexer_.keyword()) {
        case Keyword::None: break;
        case Keyword::True:
        case Keyword::False:
        case Keyword::Empty:
        case Keyword::Null:
        case Keyword::Nothing: {
            const Keyword word = lexer_.keyword();
            lexer_.advance();
            return word == Keyword::True   ? Value::boolean(true)
                : word == Keyword::False   ? Value::boolean(false)
                : word == Keyword::Null    ? Value::null()
                : word == Keyword::Nothing ? Value::nothing()
                                           : Value();
        }
        case Keyword::OutsideReach: fail(RunTimeError::TypeMismatch);
        default: fail(RunTimeError::Syntax);
        }
        // The name is taken before advance moves the lexer to the next token.
        const QStringView name = lexer_.text();
        const Function* function = findFunction(name);
        lexer_.advance();
        // Without parentheses, a function that needs no argument (Now, Date) is still called, one
        // that needs arguments fails, and any other name is a vb constant or Empty.
        if (lexer_.token() != Token::Open) {
            if (function) {
                if (function->minArguments > 0)
                    fail(RunTimeError::WrongArgumentCount);
                context_.checkTime();
                return function->call(context_, {});
            }
            return findConstant(name).value_or(Value());
        }
        // Parentheses after a name that is no function, as in x(1), fail as a type mismatch.
        if (!function)
            fail(RunTimeError::TypeMismatch);
        return subscripts(call(*function));
    }

    using ArgumentList = QVarLengthArray<Value, 8>;

    // "(" arguments ")", the opening parenthesis current.
    ArgumentList argumentList()
    {
        // f() gives no arguments; f(1,) fails, because the empty argument reaches primary at the
        // closing parenthesis.
        ArgumentList arguments;
        lexer_.advance();
        if (lexer_.token() != Token::Close) {
            for (;;) {
                arguments.append(expression());
                if (lexer_.token() != Token::Comma)
                    break;
                lexer_.advance();
            }
        }
        expect(Token::Close);
        return arguments;
    }

    Value call(const Function& function)
    {
        const ArgumentList arguments = argumentList();
        // The Arguments span points into the local list, so it is valid only for the length of the
        // call.
        if (arguments.size() < function.minArguments || arguments.size() > function.maxArguments)
            fail(RunTimeError::WrongArgumentCount);
        context_.checkTime();
        return function.call(context_, Arguments(arguments.data(), static_cast<std::size_t>(arguments.size())));
    }

    // An element of the array a call returned: Split(s, ",")(1).
    Value subscripts(Value v)
    {
        // Each further parenthesis takes one element, counted from 0. Trace: Split("a,b", ",")(1)
        // gives "b"; an index of 2 or -1 fails as out of range.
        while (lexer_.token() == Token::Open) {
            const ArgumentList indexes = argumentList();
            if (!v.is(ValueType::Array))
                fail(RunTimeError::TypeMismatch);
            if (indexes.size() != 1)
                fail(RunTimeError::SubscriptOutOfRange);
            const std::int32_t i = toLong(indexes[0]);
            if (i < 0 || i >= static_cast<qint64>(v.elements->size()))
                fail(RunTimeError::SubscriptOutOfRange);
            // The element is taken out before v is overwritten, since v holds the array it comes
            // from.
            Value element = (*v.elements)[static_cast<std::size_t>(i)];
            v = std::move(element);
        }
        return v;
    }

    Lexer lexer_;
    Context& context_;
    // The current nesting count, shared by every Nesting guard of this parser.
    int depth_ = 0;
};

// Only space, tab, carriage return and line feed are trimmed from the ends.
bool isOuterBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

Outcome evaluate(QStringView expression, const Environment& environment)
{
    while (!expression.isEmpty() && isOuterBlank(expression.front()))
        expression = expression.sliced(1);
    while (!expression.isEmpty() && isOuterBlank(expression.back()))
        expression.chop(1);
    if (expression.isEmpty())
        return {std::nullopt, {}, RunTimeError::Syntax};
    // The length is checked after trimming, so surrounding blanks never count against it.
    if (expression.size() > MaxExpressionLength)
        return {std::nullopt, {}, RunTimeError::OutOfMemory};
    try {
        Context context(environment);
        const Value v = Parser(expression, context).whole();
        Outcome outcome{std::nullopt, typeName(v), 0};
        // Null, an array and an object keep a type name but get no text.
        if (!v.isNull() && !v.is(ValueType::Array) && !v.is(ValueType::Object))
            outcome.text = toText(v);
        return outcome;
    } catch (const RunTimeFailure& failure) {
        return {std::nullopt, {}, failure.number};
    } catch (const std::bad_alloc&) {
        // Memory running out anywhere in the evaluation is reported as the language's
        // out-of-memory error, not thrown on.
        return {std::nullopt, {}, RunTimeError::OutOfMemory};
    }
}

// Only the text is kept; the type name and the error number are dropped.
std::optional<QString> evaluateExpression(QStringView expression, const Environment& environment)
{
    return evaluate(expression, environment).text;
}

} // namespace Evaluator
