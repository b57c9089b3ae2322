#pragma once
// The character tools: full-width to half-width, letter case, punctuation both ways and HTML to
// plain text.

class CommandContext;

void FullToHalfWidthTool(CommandContext& context); // tqj->bj
void UpperCaseTool(CommandContext& context); // 小写->大写
void LowerCaseTool(CommandContext& context); // 大写->小写
void ProperCaseTool(CommandContext& context); // 首字母大写
void ChineseToEnglishPunctuationTool(CommandContext& context); // 中->英
void EnglishToChinesePunctuationTool(CommandContext& context); // 英->中
void HtmlToTextTool(CommandContext& context); // HTM->TXT
