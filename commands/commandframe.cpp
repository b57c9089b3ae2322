#include "commands/commandframe.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "conversion/apperror.h"
#include "platform/prompt.h"

#include <QScopeGuard>
#include <new>
#include <system_error>

namespace {

// Said when a command ran out of memory, or of room for a thread, before it changed anything.
const QString NoRoomLeft = QStringLiteral("内存不足，操作未能完成。");

} // namespace

void RunToolCommand(ToolId tool, CommandContext& context)
{
    const ToolEntry& entry = toolEntry(tool);
    if (!entry.command)
        return;
    Document& document = context.document();
    document.beginCommand();
    const auto ended = qScopeGuard([&] { document.endCommand(); });
    try {
        if (entry.blanksEncodingPane)
            document.setEncoding(QString());
        entry.command(context);
    } catch (const AppError&) {
    } catch (const std::bad_alloc&) {
        MsgBox(NoRoomLeft, MsgBoxStyle::Exclamation);
    } catch (const std::system_error&) {
        MsgBox(NoRoomLeft, MsgBoxStyle::Exclamation);
    }
}
