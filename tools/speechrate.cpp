#include "speechrate.h"

float SpeechRate = 0;
