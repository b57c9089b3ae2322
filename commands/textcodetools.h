#pragma once
// 转人民币大写, the HZ and hexadecimal commands, and the Word-text commands.

class Form1;

void AmountInWordsTool(Form1& form);
void HzToGbkTool(Form1& form);
void GbkToHzTool(Form1& form);
void CharsToHexTool(Form1& form);
void HexToCharsTool(Form1& form);
void WordTextFilteredTool(Form1& form);
void WordTextRawTool(Form1& form);
