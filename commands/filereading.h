#pragma once
// What a file read into the document leaves behind: the note on its format in the 格式 pane, and,
// when it became the document, the line ends that a plain save writes back.

#include "conversion/textfiles.h"

class Document;

enum class FileReading { ReplacesDocument, InsertsAtCaret };

void NoteFileRead(Document& document, const TextFileFormat& format, FileReading reading);
