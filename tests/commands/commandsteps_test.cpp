#include "commands/commandsteps.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "support/mainwindowtest.h"

namespace {

class CommandStepsTest : public OpenWindowTest {
};

} // namespace

TEST_F(CommandStepsTest, TheSaveQuestionOnlyForAChangedDocument)
{
    EXPECT_TRUE(PromptSaveChanges(window()));
    window().editor().setText(QStringLiteral("改过的"));
    prompts.answer(MsgBoxResult::No);
    EXPECT_TRUE(PromptSaveChanges(window()));
    prompts.answer(MsgBoxResult::Cancel);
    EXPECT_FALSE(PromptSaveChanges(window()));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, "文件尚未存盘，保存吗?");
    EXPECT_EQ(prompts.messages[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question);
    EXPECT_EQ(prompts.messages[0].title, "提示");
}

TEST_F(CommandStepsTest, YesWithoutASaveEndsTheCommand)
{
    window().editor().setText(QStringLiteral("改过的"));
    prompts.answer(MsgBoxResult::Yes);
    prompts.cancelFileDialog();
    EXPECT_FALSE(PromptSaveChanges(window()));
    EXPECT_EQ(window().editor().Text(), "改过的");
}

TEST_F(CommandStepsTest, YesSavesAndGoesOn)
{
    window().editor().setText(QStringLiteral("改过的"));
    window().document().setChangeCount(5);
    prompts.answer(MsgBoxResult::Yes);
    prompts.chooseFiles({workFile(QStringLiteral("saved"))}, 1);
    EXPECT_TRUE(PromptSaveChanges(window()));
    EXPECT_EQ(window().document().file().changeCount, 0);
    EXPECT_EQ(readBytes(workFile(QStringLiteral("saved.txt"))), Cp936::encode(u"改过的"));
}

TEST_F(CommandStepsTest, EmptyDocumentRefusal)
{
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
        int error;
        const char* text; // empty: nothing shown
        MsgBoxStyle style;
        const char* title;
    };
    const Row rows[] = {
        {ErrorMode::None, ErrorNumber::FileAccess, "", {}, ""},
        {ErrorMode::HandleFileError, ErrorNumber::FileAccess, "文件访问错误!", {}, "墨舟"},
        {ErrorMode::HandleFileError, ErrorNumber::InvalidPicture, "无效图片,不能打开!", {}, "墨舟"},
        {ErrorMode::HandleFileError, ErrorNumber::DialogCancelled, "", {}, ""},
        {ErrorMode::HandleWordOpenError, ErrorNumber::ObjectNotAvailable, "您打开的WORD文件，需再使用WORD转TEXT文件功能转换！", MsgBoxStyle::Exclamation, "提示"},
        {ErrorMode::HandleUnsupportedFeature, ErrorNumber::ObjectNotAvailable, "您的系统不支持此项功能！", MsgBoxStyle::Exclamation, "提示"},
        {ErrorMode::HandleExpressionError, ErrorNumber::TypeMismatch, "没有选择表达式或不能计算!", {}, "墨舟"},
    };
    for (const Row& r : rows) {
        prompts.messages.clear();
        ReportFailure(r.mode, AppError(r.error));
        const QString text = QString::fromUtf8(r.text);
        if (text.isEmpty()) {
            EXPECT_TRUE(prompts.messages.isEmpty()) << r.error;
            continue;
        }
        ASSERT_EQ(prompts.messages.size(), 1) << r.text;
        EXPECT_EQ(prompts.messages[0].text, text);
        EXPECT_EQ(prompts.messages[0].style, r.style) << r.text;
        EXPECT_EQ(prompts.messages[0].title, QString::fromUtf8(r.title)) << r.text;
    }
    prompts.answer(MsgBoxResult::No);
    ReportFailure(ErrorMode::HandleSpeechUnavailable, AppError(ErrorNumber::ObjectNotAvailable));
    EXPECT_EQ(prompts.messages.last().text, "您的系统不支持此项功能！现在安装吗？");
    EXPECT_EQ(prompts.messages.last().style, MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation);
}
