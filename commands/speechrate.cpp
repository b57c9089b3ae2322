#include "speechrate.h"

#include "conversion/numbers.h"

int SpeechRate::voiceRate() const { return static_cast<int>(Numbers::roundHalfEven(value)); }
