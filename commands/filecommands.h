#pragma once
// The file commands that save the document, gather files, end the program, and insert files
// and pictures.

class Form1;

void BatchImportTool(Form1& form);
void BatchDropTool(Form1& form);
void SaveTool(Form1& form);
void SaveAsTool(Form1& form);
void SaveSelectionTool(Form1& form);
void ExitTool(Form1& form);
void InsertTextTool(Form1& form);
void InsertPictureTool(Form1& form);
