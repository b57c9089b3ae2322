#pragma once
// A main window of its own for each test, with its settings folder and current directory in
// fresh temporary folders and every prompt answered by a script.

#include "app/filelistpanel.h"
#include "app/mainwindow.h"
#include "commands/restorebuffer.h"
#include "platform/richtextbox.h"
#include "support/scriptedprompts.h"
#include "support/toolprinting.h"

#include <QByteArray>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window (its load reads the settings files written before).
    MainWindow& openWindow(const QString& commandLine = {});
    MainWindow& window() { return *form_; }
    RichTextBox& doc() { return form_->editor(); }
    // Clicks the tool's first enabled placement, as a user would.
    void click(ToolId tool) { form_->bar().click(tool); }
    // Runs a tool's command as its click does, whether or not the tool is enabled.
    void run(ToolId tool) { form_->runCommand(tool); }
    void select(int start, int length);
    // A click of the left mouse button on the document, at the caret place of a position of its
    // QTextDocument.
    void clickAt(int documentPosition);
    // A box of the format band, and the line the user types into it.
    Tool box(ToolId tool) { return form_->bar().tool(BandId::FormatBar, tool); }
    QLineEdit* lineOf(ToolId tool);
    RestoreBuffer& restore() { return form_->document().restoreBuffer(); }

    QString programFile(const QString& name) const { return programDir_.filePath(name); }
    QString workFile(const QString& name) const { return workDir_.filePath(name); }
    static void writeBytes(const QString& path, const QByteArray& bytes);
    static QByteArray readBytes(const QString& path);

    ScriptedPrompts prompts;

private:
    QTemporaryDir programDir_;
    QTemporaryDir workDir_;
    QString previousDir_;
    std::unique_ptr<MainWindow> form_;
};

// A main window opened before each test.
class OpenWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        openWindow();
    }
};
