#pragma once
// What the function-expression calculator keeps from one window to the next while the main window
// lives: how it evaluates, the last button description, and which button each function group
// shows pressed.

#include <QString>
#include <array>
#include <iterator>

enum class FunctionGroup { Logic, Numeric, Trig, Radix, String };
inline constexpr FunctionGroup AllFunctionGroups[]
    = {FunctionGroup::Logic, FunctionGroup::Numeric, FunctionGroup::Trig, FunctionGroup::Radix, FunctionGroup::String};

// How the live evaluation reads the expression box.
enum class CalculatorMode { Evaluate = 0, DecimalToBinary = 12, BinaryToDecimal = 21 };

struct CalculatorMemory {
    CalculatorMode mode = CalculatorMode::Evaluate;
    QString buttonHint;
    // Per function group, the button it shows pressed; -1 while none is.
    std::array<int, std::size(AllFunctionGroups)> pressed{-1, -1, -1, -1, -1};
};
