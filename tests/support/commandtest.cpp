#include "support/commandtest.h"

#include "commands/commandframe.h"
#include "support/files.h"

#include <QFile>

CommandTest::CommandTest() { document.startRecording(); }

void CommandTest::run(ToolId tool) { RunToolCommand(tool, context); }

void CommandTest::writeBytes(const QString& path, const QByteArray& bytes) { writeAll(path, bytes); }

void CommandTest::select(int start, int length)
{
    doc().setSelStart(start);
    doc().setSelLength(length);
}
