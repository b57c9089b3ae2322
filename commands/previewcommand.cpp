#include "commands/previewcommand.h"

#include "commands/commandcontext.h"
#include "printing/pagemodel.h"

void PreviewTool(CommandContext& context)
{
    const bool fullWidth = context.paperModes().current() == PaperMode::Paper;
    const PageMargins& margins = context.pageSettings().marginsTwips;
    context.showPreview(fullWidth ? 0 : margins.left, margins.top, fullWidth ? 0 : margins.right, margins.bottom);
}
