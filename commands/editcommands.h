#pragma once
// The edit, format and view commands: the clipboard, the style toggles, alignment, select-all,
// delete, and the View menu's band switches.

#include "commands/commandcontext.h"
#include "platform/richtextbox.h"

void CutTool(CommandContext& context);
void CopyTool(CommandContext& context);
void PasteTool(CommandContext& context);
void DeleteSelectionTool(CommandContext& context);
void SelectAllTool(CommandContext& context);
void ToggleBold(CommandContext& context);
void ToggleItalic(CommandContext& context);
void ToggleStrikeThru(CommandContext& context);
void ToggleUnderline(CommandContext& context);
void SetParagraphAlignment(CommandContext& context, ParagraphAlignment alignment);
// The band goes the other way from its mark.
void BandSwitchTool(CommandContext& context, ViewBand band);
