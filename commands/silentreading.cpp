#include "commands/silentreading.h"

#include "platform/prompt.h"
#include "platform/voice.h"

void ReportSilentReading()
{
    static bool said = false;
    if (speechHasSoundOutput()) {
        said = false;
        return;
    }
    if (said)
        return;
    said = true;
    MsgBox(QStringLiteral("没有可用的声音输出设备，朗读听不到声音！"), MsgBoxStyle::Exclamation,
           QStringLiteral("提示"));
}
