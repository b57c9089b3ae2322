#include "commands/textcommand.h"

#include "commands/asidework.h"
#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"
#include "conversion/progress.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <memory>

std::optional<int> RunTextCommand(CommandContext& context, const TextCommandRow& row)
{
    Document& document = context.document();
    RichTextBox& editor = document.editor();
    RestoreBuffer& buffer = document.restoreBuffer();

    const int length = editor.SelLength();
    const bool selection = length > 0;
    const int start = selection ? editor.SelStart() : 0;
    QString wholeBefore;
    if (selection && row.restore == RestoreRule::WorkText)
        wholeBefore = editor.Text();
    if (!selection && row.leavesPaperModesForWholeText)
        context.bands().paperModes().cancel();
    const QString work = selection ? editor.SelText() : editor.Text();

    if (row.test) {
        if (const std::optional<QString> message = row.test(work)) {
            MsgBox(*message, row.testMessageStyle, row.testMessageTitle);
            return std::nullopt;
        }
    }
    switch (row.restore) {
    case RestoreRule::WorkText:
        if (selection)
            buffer.saveSelection(work, start);
        else
            buffer.saveWhole(work);
        break;
    case RestoreRule::WholeText: buffer.saveWhole(selection ? editor.Text() : work); break;
    case RestoreRule::Untouched: break;
    }
    // The buffer keeps the formats of what it saved: where that is the range rewritten, the ones
    // the rewrite keeps for 撤销, read once; the whole text's formats are read now.
    const bool sharesKeptFormats
        = row.restore == RestoreRule::WorkText || (row.restore == RestoreRule::WholeText && !selection);
    if (row.restore == RestoreRule::WholeText && selection)
        buffer.keepFormatsFrom(editor);

    std::optional<QString> result = RunEngine(work.size(), context.bands().progress(),
                                              [&](ProgressStrip& strip) { return row.engine(work, strip); });
    if (!result)
        return std::nullopt;
    if (!selection)
        result = document.sharedText(*result);
    if (row.beforeWriteBack)
        row.beforeWriteBack();
    const auto keepFormats = [&](const ReplacedContent* kept) {
        if (sharesKeptFormats)
            buffer.content = kept ? std::make_shared<ReplacedContent>(*kept) : nullptr;
    };
    if (selection) {
        editor.setSelStart(start);
        editor.setSelLength(length);
        keepFormats(editor.rewriteSelection(*result, RichTextBox::KeptRange::Whole));
        if (row.restore == RestoreRule::WorkText) {
            buffer.selLength = int(result->size());
            // An empty replacement cannot be told from a whole-text entry: keep the whole text
            // instead, so that 转换复原 gives back exactly what was there.
            if (result->isEmpty())
                buffer.saveWhole(wholeBefore);
        }
    } else {
        keepFormats(editor.rewriteText(*result, RichTextBox::KeptRange::Whole));
    }
    return int(result->size());
}
