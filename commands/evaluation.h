#pragma once
// What the program's expression evaluations see of it: the commands' clock for Date, Time, Now
// and Timer, and a window that repaints while a long evaluation runs (no click reaches it).

#include "evaluator/evaluator.h"

const Evaluator::Environment& ProgramEvaluation();
