#pragma once
// A document and the commands' context around it, without a main window: the bands, panes and
// tool windows are small fakes that remember what the commands asked of them. Prompts are
// answered by a script, as in the window tests.

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/sessionstate.h"
#include "commands/tooltable.h"
#include "conversion/progress.h"
#include "platform/memoryprinter.h"
#include "platform/richtextbox.h"
#include "support/scriptedprompts.h"
#include "support/toolprinting.h"

#include <QColor>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

// Leaving the modes leaves what callers rely on: both modes off and nothing selected.
class FakePaperModes : public PaperModes {
public:
    explicit FakePaperModes(RichTextBox& editor) : editor_(editor) {}
    PaperMode current() const override { return mode; }
    void toggle(PaperMode toggled) override { mode = mode == toggled ? PaperMode::None : toggled; }
    void cancel() override
    {
        mode = PaperMode::None;
        editor_.setSelStart(0);
        editor_.setSelLength(0);
    }

    PaperMode mode = PaperMode::None;

private:
    RichTextBox& editor_;
};

class FakeBands : public WindowBands {
public:
    explicit FakeBands(RichTextBox& editor) : paper(editor) {}
    ProgressStrip& progress() override { return strip; }
    PaperModes& paperModes() override { return paper; }
    bool bandShown(ViewBand band) const override { return !hidden.contains(band); }
    void showBand(ViewBand band, bool shown) override
    {
        hidden.removeAll(band);
        if (!shown)
            hidden << band;
    }
    void switchBand(ViewBand band) override { showBand(band, !bandShown(band)); }
    void arrangeDocumentArea() override { ++arrangements; }
    void enableSelectionTools() override { selectionToolsEnabled = true; }
    void markScript(ScriptMark mark) override { scriptMark = mark; }
    void showFontName(const QString& family) override { fontName = family; }
    void showLineSpacing(int spacing) override { lineSpacing = spacing; }
    void applyWindowStyle(WindowStyle, const QColor& colour) override { backColour = colour; }
    QStringList recentFiles() const override { return recent; }
    void showRecentFiles(const QStringList& captions) override { recent = captions; }
    void addFilesToList() override { ++fileListAdds; }
    void startBatchDrop() override { batchDrop = true; }
    void closeWindow() override { closed = true; }

    ProgressStrip strip;
    FakePaperModes paper;
    QList<ViewBand> hidden{ViewBand::FileList};
    int arrangements = 0;
    bool selectionToolsEnabled = false;
    std::optional<ScriptMark> scriptMark;
    QString fontName;
    int lineSpacing = 0;
    QColor backColour;
    QStringList recent{QString(), QString(), QString(), QString()};
    int fileListAdds = 0;
    bool batchDrop = false;
    bool closed = false;
};

class FakeToolWindows : public ToolWindows {
public:
    void show(ToolWindow window) override { shown << window; }
    void showFind(FindMode) override { shown << ToolWindow::Find; }
    void showPreview(int, int, int, int) override { shown << ToolWindow::Preview; }
    void showPageSetup(bool) override { shown << ToolWindow::PageSetup; }
    Printer& printer() override { return memoryPrinter; }

    QList<ToolWindow> shown;
    MemoryPrinter memoryPrinter;
};

class CommandTest : public ::testing::Test {
protected:
    CommandTest();

    // Runs the tool's command as the window's click does.
    void run(ToolId tool);
    RichTextBox& doc() { return document.editor(); }
    void select(int start, int length);
    RestoreBuffer& restore() { return document.restoreBuffer(); }
    // The 内码 pane as the window would show it.
    QString pane() const { return document.encoding(); }
    QString workFile(const QString& name) const { return workDir_.filePath(name); }
    static void writeBytes(const QString& path, const QByteArray& bytes);

    ScriptedPrompts prompts;
    Document document;
    FakeBands bands{document.editor()};
    FakeToolWindows toolWindows;
    SessionState session;
    CommandContext context{document, bands, toolWindows, session};

private:
    QTemporaryDir workDir_;
};
