#include "commands/insertcommands.h"

#include "commands/clock.h"
#include "commands/commandcontext.h"
#include "commands/commandsteps.h"
#include "commands/document.h"
#include "conversion/apperror.h"
#include "conversion/chinesedate.h"
#include "platform/richtextbox.h"

namespace {

// The long date as a Chinese system writes it; Qt's own Chinese long form adds the weekday.
QString longDate() { return CurrentDateTime().date().toString(QStringLiteral("yyyy年M月d日")); }

void unsupported(CommandContext&)
{
    ReportFailure(ErrorMode::HandleUnsupportedFeature, AppError(Failure::ObjectNotAvailable));
}

} // namespace

void InsertObjectTool(CommandContext& context) { unsupported(context); }

void InsertEquationTool(CommandContext& context) { unsupported(context); }

void LongDateTool(CommandContext& context) { context.document().editor().setSelText(longDate()); }

void ChineseDateTool(CommandContext& context)
{
    context.document().editor().setSelText(ChineseNumeralDate(longDate()));
}

void TimeOfDayTool(CommandContext& context)
{
    context.document().editor().setSelText(CurrentDateTime().time().toString(QStringLiteral("HH:mm:ss")));
}
