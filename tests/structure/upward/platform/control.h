#pragma once
#include "evaluator/evaluator.h"
#include <conversion/engine.h>
#include <QString>
