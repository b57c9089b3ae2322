#include "commands/sessionmargins.h"

#include "commands/commandcontext.h"
#include "commands/sessionstate.h"
#include "printing/settingsinforce.h"

void SettleSessionMargins(CommandContext& context)
{
    SettleFirstRunMargins(context.session().page, context.toolWindows().printer());
}
