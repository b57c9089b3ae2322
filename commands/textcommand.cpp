#include "commands/textcommand.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/restorebuffer.h"
#include "conversion/progress.h"
#include "platform/aside.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <atomic>

namespace {

// The strip an engine sees while it runs aside: it keeps what the engine did to it, and the
// window's strip shows that about every 30 ms.
class AsideStrip : public ProgressStrip {
public:
    explicit AsideStrip(double width) : width_(width) {}
    void show() override { shown_ = true; }
    double width() const override { return width_; }
    void setFill(double twips) override { fill_ = twips; }

    void showOn(ProgressStrip& strip) const
    {
        if (shown_)
            strip.show();
        strip.setFill(fill_);
    }

private:
    const double width_;
    std::atomic<bool> shown_{false};
    std::atomic<double> fill_{0};
};

// A long text's engine runs on a worker while the window repaints.
std::optional<QString> runEngine(const TextCommandRow& row, QStringView work, ProgressStrip& strip)
{
    if (work.size() < RichTextBox::LargeText)
        return row.engine(work, strip);
    AsideStrip aside(strip.width());
    std::optional<QString> result = runAside([&] { return row.engine(work, aside); }, [&] { aside.showOn(strip); });
    aside.showOn(strip);
    return result;
}

} // namespace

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
        context.paperModes().cancel();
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

    std::optional<QString> result = runEngine(row, work, context.progress());
    if (!result)
        return std::nullopt;
    if (!selection)
        result = document.sharedText(*result);
    if (row.beforeWriteBack)
        row.beforeWriteBack();
    if (selection) {
        editor.setSelStart(start);
        editor.setSelLength(length);
        editor.setSelText(*result);
        if (row.restore == RestoreRule::WorkText) {
            buffer.selLength = int(result->size());
            // An empty replacement cannot be told from a whole-text entry: keep the whole text
            // instead, so that 转换复原 gives back exactly what was there.
            if (result->isEmpty())
                buffer.saveWhole(wholeBefore);
        }
    } else {
        if (row.wholeRewrite == WholeRewrite::EmptyThenReplace)
            editor.setText(QString());
        editor.setText(*result);
    }
    return int(result->size());
}
