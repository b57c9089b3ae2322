#pragma once
// The window styles, the document's colours, the selected expression, the character count and
// reading aloud.

#include <QString>
#include <QStringView>

class CommandContext;

// 普通风格 and XP风格: StyleColor, the bands' look, the marks and the window's colours.
void OwnStyleTool(CommandContext& context);
void SystemStyleTool(CommandContext& context);

// 前景色: the selection's text colour; 背景色: the document's back colour. Cancelling the colour
// dialog changes nothing.
void TextColourTool(CommandContext& context);
void DocumentBackColourTool(CommandContext& context);

// 文本表达式计算: "=" and the selection's value written after the selection.
void EvaluateSelectionTool(CommandContext& context);

// The figures of 字数统计. Every character counts once, a line break as its CR and its LF. A
// character code page 936 writes as two bytes counts as double-byte, and so does one beyond the
// Basic Multilingual Plane that is shown wide (an ideograph, an emoji); every other character (one
// without a code included) counts as single-byte.
struct CharacterCounts {
    qsizetype total = 0;
    qsizetype doubleByte = 0;
    qsizetype singleByte = 0;
};
CharacterCounts countCharacters(QStringView text);
// 字数统计: the counts of the whole text in a message box.
void CharacterCountTool(CommandContext& context);

// Full-width letters, digits and marks and the ideographic space become their single-byte forms.
QString toHalfWidth(QStringView text);

// 中文朗读, 英文朗读, 停止朗读. A reading goes on after the command ends; a new reading or a stop
// cuts off the one in progress.
void ReadChineseTool(CommandContext& context);
void ReadEnglishTool(CommandContext& context);
void StopReadingTool(CommandContext& context);
