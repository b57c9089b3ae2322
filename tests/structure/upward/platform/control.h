#pragma once
#include "platform/evaluator/evaluator.h"
#include "evaluator/evaluator.h"
#include <conversion/engine.h>
#include <QString>
