#include "commands/commandframe.h"

#include "conversion/apperror.h"

void RunToolCommand(ToolId tool, CommandContext& context)
{
    const Command command = toolEntry(tool).command;
    if (!command)
        return;
    try {
        command(context);
    } catch (const AppError&) {
    }
}
