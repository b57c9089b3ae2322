#include "calculatorevaluation.h"

#include "commands/evaluation.h"

#include <cmath>
#include <limits>

namespace CalculatorEvaluation {

QString decimalToBinary(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return NoResult;
    const double whole = std::nearbyint(number); // the default rounding mode: half to even
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max() || whole < 0)
        return NoResult;
    auto n = static_cast<qint32>(whole);
    if (n == 0)
        return QStringLiteral("0");
    QString digits;
    for (; n > 0; n /= 2)
        digits.prepend(n % 2 ? u'1' : u'0');
    return digits;
}

QString binaryToDecimal(const QString& text)
{
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return NoResult;
        if (ch > u'1')
            return OnlyBinaryDigits;
    }
    double total = 0;
    for (QChar ch : text) {
        total = total * 2 + (ch == u'1' ? 1 : 0);
        if (total > std::numeric_limits<qint32>::max())
            return NoResult;
    }
    return QString::number(static_cast<qint32>(total));
}

std::optional<QString> resultFor(CalculatorMode mode, const QString& expression)
{
    switch (mode) {
    case CalculatorMode::DecimalToBinary: return decimalToBinary(expression);
    case CalculatorMode::BinaryToDecimal:
        if (expression.isEmpty())
            return std::nullopt;
        return binaryToDecimal(expression);
    case CalculatorMode::Evaluate: break;
    }
    return Evaluator::evaluateExpression(expression, ProgramEvaluation()).value_or(NoResult);
}

} // namespace CalculatorEvaluation
