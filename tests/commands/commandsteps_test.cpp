/*
 * Exercises the shared steps that commands go through on the open main window: the save-changes
 * question, the empty-document refusal, the message shown for each error mode, and RunTextCommand.
 * RunTextCommand runs an engine on the editor's text, either at once or on another thread while
 * the window's progress strip is drawn. Answers to prompts and file dialogs are set up before the
 * call that asks for them. Messages are recorded rather than shown, so each test reads back their
 * text, style and title.
 */
#include "commands/commandsteps.h"
#include "commands/textcommand.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "platform/aside.h"
#include "support/mainwindowtest.h"

#include <QEvent>
#include <QFrame>
#include <QThread>
#include <algorithm>
#include <vector>

namespace {

class CommandStepsTest : public OpenWindowTest {};

} // namespace

TEST_F(CommandStepsTest, TheSaveQuestionOnlyForAChangedDocument)
{
    // An unchanged document passes without a question.
    EXPECT_TRUE(PromptSaveChanges(window().context()));
    window().editor().setText(QStringLiteral("改过的"));
    prompts.answer(MsgBoxResult::No);
    EXPECT_TRUE(PromptSaveChanges(window().context()));
    // Cancel ends the command; No lets it go on without saving.
    prompts.answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(PromptSaveChanges(window().context()));
    // Only the two calls on the changed document asked the question.
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, "文件尚未存盘，保存吗?");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
    EXPECT_EQ(prompts.messages[0].title, "提示");
}

TEST_F(CommandStepsTest, YesWithoutASaveEndsTheCommand)
{
    window().editor().setText(QStringLiteral("改过的"));
    prompts.answer(MsgBoxResult::Yes);
    // Yes followed by a cancelled file dialog ends the command and leaves the text as it was.
    prompts.cancelFileDialog();
    EXPECT_FALSE(PromptSaveChanges(window().context()));
    EXPECT_EQ(window().editor().Text(), "改过的");
}

TEST_F(CommandStepsTest, YesSavesAndGoesOn)
{
    window().editor().setText(QStringLiteral("改过的"));
    prompts.answer(MsgBoxResult::Yes);
    // The chosen name "saved" is written as saved.txt, in code page 936 bytes, and the document
    // then counts as unchanged.
    prompts.chooseFiles({workFile(QStringLiteral("saved"))}, 1);
    EXPECT_TRUE(PromptSaveChanges(window().context()));
    EXPECT_FALSE(window().document().isChanged());
    EXPECT_EQ(readBytes(workFile(QStringLiteral("saved.txt"))), Cp936::encode(u"改过的"));
}

TEST_F(CommandStepsTest, EmptyDocumentRefusal)
{
    // With nothing empty, nothing is shown and false is returned.
    EXPECT_FALSE(RefuseEmptyDocument(false));
    EXPECT_TRUE(RefuseEmptyDocument(true));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, "请先打开文件或粘贴文本！");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::Exclamation);
}

TEST_F(CommandStepsTest, WhatEachErrorModeShows)
{
    struct Row {
        ErrorMode mode;
        Failure error;
        const char* text; // empty: nothing shown
        MsgBoxStyle style;
        const char* title;
    };
    // Rows with empty text expect no message at all, as with TypeMismatch under HandleFileError.
    const Row rows[] = {
        {ErrorMode::None, Failure::FileAccess, "", {}, ""},
        {ErrorMode::HandleFileError, Failure::FileAccess, "文件访问错误!", {}, "墨舟"},
        {ErrorMode::HandleFileError, Failure::InvalidPicture, "无效图片,不能打开!", {}, "墨舟"},
        {ErrorMode::HandleFileError, Failure::TypeMismatch, "", {}, ""},
        {ErrorMode::HandleWordOpenError, Failure::ObjectNotAvailable,
         "您打开的WORD文件，需再使用WORD转TEXT文件功能转换！", MsgBoxStyle::Exclamation, "提示"},
        {ErrorMode::HandleUnsupportedFeature, Failure::ObjectNotAvailable, "您的系统不支持此项功能！",
         MsgBoxStyle::Exclamation, "提示"},
        {ErrorMode::HandleExpressionError, Failure::TypeMismatch, "没有选择表达式或不能计算!", {}, "墨舟"},
    };
    for (const Row& r : rows) {
        prompts.messages.clear();
        ReportFailure(r.mode, AppError(r.error));
        const QString text = QString::fromUtf8(r.text);
        if (text.isEmpty()) {
            EXPECT_TRUE(prompts.messages.isEmpty()) << int(r.error);
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1) << r.text;
        EXPECT_EQ(prompts.messages[0].text, text);
        EXPECT_EQ(prompts.messages[0].style, r.style) << r.text;
        EXPECT_EQ(prompts.messages[0].title, QString::fromUtf8(r.title)) << r.text;
    }
    // The speech mode asks a yes/no question offering to install. It is answered No here.
    prompts.answer(MsgBoxResult::No);
    ReportFailure(ErrorMode::HandleSpeechUnavailable, AppError(Failure::ObjectNotAvailable));
    EXPECT_EQ(prompts.messages.last().text, "您的系统不支持此项功能！现在安装吗？");
    EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
}

// The frame of the text commands runs the engine of a long text on a worker, the window's strip
// showing what the engine did to its own; a short text's engine runs at once. What is long is
// what the engine is expected to take.
// The fills the strip of the window showed, as its fill was resized.
class FillWatch : public QObject {
public:
    // Installs itself as the event filter of the fill widget, so that every resize of the fill is
    // recorded.
    explicit FillWatch(QWidget* fill) { fill->installEventFilter(this); }
    std::vector<int> widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            widths.push_back(static_cast<QWidget*>(watched)->width());
        // Returns false so that the widget still gets every event.
        return false;
    }
};

TEST_F(CommandStepsTest, ALongTextsEngineRunsAside)
{
    // The three lengths are 100, 300,000 and RichTextBox::LargeText. costsAside decides which of
    // them run on another thread.
    for (const qsizetype length : {qsizetype(100), qsizetype(300'000), qsizetype(RichTextBox::LargeText)}) {
        window().editor().setText(QString(length, u'甲'));
        QThread* engineThread = nullptr;
        TextCommandRow row;
        // The engine records its thread, then shows the strip and fills it halfway.
        row.engine = [&](QStringView text, ProgressStrip& strip) {
            engineThread = QThread::currentThread();
            strip.show();
            strip.setFill(strip.width() / 2);
            return std::optional<QString>(text.toString().replace(u'甲', u'乙'));
        };
        const QFrame& frame = window().documentArea().progressFrame();
        // Resets the fill to 0, so that a resize to half the width is recorded as a change.
        window().context().bands().progress().setFill(0);
        // Watches the first QWidget child of the progress frame, taken as the fill.
        FillWatch fills(frame.findChild<QWidget*>());
        EXPECT_EQ(RunTextCommand(window().context(), row), length);
        // The engine ran on the calling thread exactly when costsAside says the length is not
        // worth moving aside.
        EXPECT_EQ(engineThread == QThread::currentThread(), !costsAside(length, WorkRate::Engine)) << length;
        EXPECT_EQ(window().editor().Text(), QString(length, u'乙'));
        EXPECT_TRUE(frame.isVisible());
        // One recorded width equals half the frame's width, so the strip showed what the engine
        // set.
        EXPECT_NE(std::find(fills.widths.begin(), fills.widths.end(), frame.width() / 2), fills.widths.end()) << length;
    }
}
