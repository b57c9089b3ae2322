#pragma once
// The conversion tools, 转换复原 and 内码识别 as the tool-click handler runs them.

class Form1;

void GbkSimplifiedToBig5Tool(Form1& form);
void Big5ToGbkSimplifiedTool(Form1& form);
void GbkTraditionalToBig5Tool(Form1& form);
void Big5ToGbkTraditionalTool(Form1& form);
void GbkSimplifiedToTraditionalTool(Form1& form);
void GbkTraditionalToSimplifiedTool(Form1& form);
void RestoreConversionTool(Form1& form);
void DetectEncodingTool(Form1& form);
