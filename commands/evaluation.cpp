#include "commands/evaluation.h"

#include "commands/clock.h"

#include <QCoreApplication>

const Evaluator::Environment& ProgramEvaluation()
{
    static const Evaluator::Environment environment{
        CurrentDateTime,
        std::chrono::milliseconds(10'000),
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
    };
    return environment;
}
