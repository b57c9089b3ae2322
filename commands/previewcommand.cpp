#include "commands/previewcommand.h"

#include "commands/commandcontext.h"
#include "commands/sessionmargins.h"
#include "commands/sessionstate.h"
#include "printing/pagemodel.h"

void PreviewTool(CommandContext& context)
{
    SettleSessionMargins(context);
    const bool fullWidth = context.bands().paperModes().current() == PaperMode::Paper;
    const PageMargins& margins = context.session().page.marginsTwips;
    context.toolWindows().showPreview(fullWidth ? 0 : margins.left, margins.top, fullWidth ? 0 : margins.right,
                                      margins.bottom);
}
