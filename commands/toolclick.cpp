// The one handler behind every menu and toolbar tool: the clicked tool's name picks the command.
#include "commands/toolclick.h"

#include "app/form1.h"
#include "commands/codeconversiontools.h"
#include "commands/textcodetools.h"
#include "conversion/linetools.h"
#include "platform/core/apperror.h"

#include <QScopedValueRollback>

namespace {

using Command = void (*)(Form1&);

struct CommandRow {
    const char16_t* name;
    Command run;
};

// In the order of comparison; the first equal name runs.
const CommandRow CommandTable[] = {
    {u"tqwcp1", [](Form1&) { JoinBrokenLines(); }},
    {u"tqwcp2", [](Form1&) { ReindentLines(); }},
    {u"半角->全角",
     [](Form1& form) {
         form.ClearEncodingPane();
         ConvertHalfWidthToFullWidth();
     }},
    {u"转人民币大写", AmountInWordsTool},
    {u"GBK简->BIG5", GbkSimplifiedToBig5Tool},
    {u"BIG5->GBK简", Big5ToGbkSimplifiedTool},
    {u"GBK繁->BIG5", GbkTraditionalToBig5Tool},
    {u"BIG5->GBK繁", Big5ToGbkTraditionalTool},
    {u"GBK简->GBK繁", GbkSimplifiedToTraditionalTool},
    {u"GBK繁->GBK简", GbkTraditionalToSimplifiedTool},
    {u"简体HZ-GBK简", HzToGbkTool},
    {u"GBK简-简体HZ", GbkToHzTool},
    {u"字符->内码", CharsToHexTool},
    {u"内码->字符", HexToCharsTool},
    {u"转换复原", RestoreConversionTool},
    {u"自动转换", WordTextFilteredTool},
    {u"手动处理", WordTextRawTool},
    {u"内码识别", DetectEncodingTool},
};

} // namespace

QStringList CommandTableNames()
{
    QStringList names;
    for (const CommandRow& row : CommandTable)
        names << QString::fromUtf16(row.name);
    return names;
}

void Form1::ActiveBar21_ToolClick(const Tool& tool) { RunCommand(tool.Name()); }

void Form1::RunCommand(const QString& name)
{
    // A command that lets the window repaint must not be entered again by a click meanwhile.
    if (commandRunning_)
        return;
    for (const CommandRow& row : CommandTable) {
        if (name != QStringView(row.name))
            continue;
        QScopedValueRollback running(commandRunning_, true);
        try {
            row.run(*this);
        } catch (const AppError&) {
            // A failure the command does not report itself ends it; the document and the
            // window stay as the command left them.
        }
        return;
    }
}
