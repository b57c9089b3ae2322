#pragma once
#include "conversion/engine.h"
