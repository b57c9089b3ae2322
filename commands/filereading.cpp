#include "commands/filereading.h"

#include "commands/document.h"

namespace {

QString FormatNote(TextEncoding encoding, FileReading reading)
{
    const bool replaces = reading == FileReading::ReplacesDocument;
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian:
        return replaces ? QStringLiteral("原文件Unicode格式已转换为ANSI格式")
                        : QStringLiteral("插入文件为Unicode格式,已转ANSI格式");
    case TextEncoding::Utf8:
        return replaces ? QStringLiteral("原文件UTF-8格式已转换为ANSI格式")
                        : QStringLiteral("插入文件为UTF-8格式,已转ANSI格式");
    case TextEncoding::CodePage936: break;
    }
    // A file in the code page has no format to note when it becomes the document, and the note
    // of the file before must not stay.
    return replaces ? QString() : QStringLiteral("插入文件为ANSI格式");
}

} // namespace

void NoteFileRead(Document& document, const TextFileFormat& format, FileReading reading)
{
    document.setFormatNote(FormatNote(format.encoding, reading));
    if (reading == FileReading::ReplacesDocument)
        document.setLineEnds(format.lineEnds);
}
