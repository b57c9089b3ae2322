#pragma once
// The calculator's buttons as data: the keypad keys and the five function groups, each button
// with its caption, its description and, for the function groups, the template it writes.
// A template is written as text in which the operands still to be supplied stand in braces
// ("NOT({a})"); those pieces are written in red, the rest in black.

#include "commands/calculatormemory.h"

#include <QRect>
#include <QString>
#include <vector>

// Where the caret goes once a template is written, counted over the whole text.
enum class CaretRule { EndOfText, OneBeforeEnd, TwoBeforeEnd, AfterTemplate };

struct FunctionButton {
    QString caption;
    QString pattern; // the template, placeholders in braces
    QString description; // tooltip and description line
    QString inputHint; // the expression box's tooltip after the press
    CaretRule caret;
    CalculatorMode mode = CalculatorMode::Evaluate; // the mode the press leaves behind
    QRect place = {}; // in twips
};

struct KeypadKey {
    QString caption;
    QString description;
    QRect place = {}; // in twips
    bool bold = false;
};

inline constexpr int PercentKey = 18;

struct GroupFrame {
    QString title;
    QRect titlePlace;
    QRect panel;
};

// Buttons in index order.
const std::vector<FunctionButton>& functionButtons(FunctionGroup group);
const std::vector<KeypadKey>& keypadKeys();
GroupFrame groupFrame(FunctionGroup group);
GroupFrame keypadFrame();

// A template split into the pieces written one after another.
struct TemplatePiece {
    QString text;
    bool placeholder;
};
std::vector<TemplatePiece> templatePieces(const QString& pattern);
// The text a template writes, without the braces.
QString templateText(const QString& pattern);
