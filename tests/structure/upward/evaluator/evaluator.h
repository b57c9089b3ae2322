#pragma once
#include "conversion/engine.h"
#include "platform/control.h"
