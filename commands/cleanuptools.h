#pragma once
// The clean-up tools: spaces, blank lines and line ends of the selection or the whole text.

class CommandContext;

void SplitParagraphsTool(CommandContext& context); // tqwfd
void DeleteLeadingSpacesTool(CommandContext& context); // tsdskg
void DeleteBlankLinesTool(CommandContext& context); // tsdykh
void DeleteAllLineEndsTool(CommandContext& context); // tsqbhc
void DeleteNonLeadingSpacesTool(CommandContext& context); // tsfdskg
void DeleteAllSpacesTool(CommandContext& context); // tshnkg
void DeleteExtraLineEndsTool(CommandContext& context); // tsdyhc
void AddParagraphIndentsTool(CommandContext& context); // tzdskg
void AddBlankLinesBetweenTool(CommandContext& context); // tzdjkh
