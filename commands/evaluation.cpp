#include "commands/evaluation.h"

#include "commands/clock.h"
#include "platform/aside.h"

const Evaluator::Environment& ProgramEvaluation()
{
    static const Evaluator::Environment environment{
        CurrentDateTime,
        std::chrono::milliseconds(10'000),
        letWindowGoOn,
    };
    return environment;
}
