#include "commands/commandframe.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "conversion/apperror.h"

#include <QScopeGuard>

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
    }
}
