#pragma once
// The Format menu's commands that work on the selection's character format: colour, font,
// superscript and subscript, and the opening of the line-spacing window.

#include <cstdint>

class CommandContext;
class RichTextBox;

// The colour dialog, then the chosen colour on the selection; Cancel changes nothing.
// The font dialog opened on the selection's size, then its font name in the font box and its
// name, size, bold, italic, underline and strike-through on the selection; Cancel changes nothing.
void FontTool(CommandContext& context);

// Each 上标 or 下标 shrinks the selection's size to size / 1.4 rounded down and raises it by
// 8 x size (lowers it by 3 x size) twips; the first of them since start-up or the last
// 上下标取消 remembers the size rounded to a whole number, which 上下标取消 gives back together
// with the base offset.
void SuperscriptTool(CommandContext& context);
void SubscriptTool(CommandContext& context);
void EndScriptTool(CommandContext& context);

// Opens the line-spacing window.
void LineSpacingTool(CommandContext& context);

// The selection's character offset moves by the 行距 number times its font size; a mixed offset or
// size, or an offset the editor does not take, leaves it as it is.
void ApplyLineSpacing(RichTextBox& box, std::int32_t lineSpacing);
