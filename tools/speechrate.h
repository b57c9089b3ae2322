#pragma once

// The speech voice's rate, -10 to 10; 5 at start.
extern float SpeechRate;
