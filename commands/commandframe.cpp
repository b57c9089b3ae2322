#include "commands/commandframe.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "conversion/apperror.h"

void RunToolCommand(ToolId tool, CommandContext& context)
{
    const ToolEntry& entry = toolEntry(tool);
    if (!entry.command)
        return;
    try {
        if (entry.blanksEncodingPane)
            context.document().setEncoding(QString());
        entry.command(context);
    } catch (const AppError&) {
    }
}
