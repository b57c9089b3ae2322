#include "app/maintoolwindows.h"

#include "app/documentarea.h"
#include "commands/document.h"
#include "commands/sessionstate.h"
#include "platform/richtextbox.h"
#include "platform/systemprinter.h"
#include "printing/pagesetupwindow.h"
#include "printing/previewwindow.h"
#include "tools/aboutwindow.h"
#include "tools/arttextwindow.h"
#include "tools/calculatorwindow.h"
#include "tools/findwindow.h"
#include "tools/helpwindow.h"
#include "tools/linespacingwindow.h"
#include "tools/speechsettingswindow.h"
#include "tools/symbolpalette.h"

MainToolWindows::MainToolWindows(CommandContext& context, DocumentArea& area) : context_(context), area_(area) {}

MainToolWindows::~MainToolWindows() { destroyAll(); }

void MainToolWindows::destroyAll()
{
    for (const auto& [kind, window] : windows_)
        delete window.data();
    windows_.clear();
}

QWidget* MainToolWindows::instance(ToolWindow window) const
{
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.data();
}

QWidget& MainToolWindows::instanceMade(ToolWindow window)
{
    QPointer<QWidget>& instance = windows_[window];
    if (!instance) {
        RichTextBox& editor = context_.document().editor();
        SessionState& session = context_.session();
        switch (window) {
        case ToolWindow::ArtText: instance = new ArtTextWindow(editor); break;
        case ToolWindow::Symbols: instance = new SymbolPalette(context_); break;
        case ToolWindow::SpeechSettings: instance = new SpeechSettingsWindow(session.speechRate); break;
        case ToolWindow::About: instance = new AboutWindow; break;
        case ToolWindow::LineSpacing: instance = new LineSpacingWindow(context_); break;
        case ToolWindow::Find: instance = new FindWindow(context_); break;
        case ToolWindow::Help: instance = new HelpWindow; break;
        case ToolWindow::Calculator: instance = new CalculatorWindow(session.calculator); break;
        case ToolWindow::PageSetup:
            instance = new PageSetupWindow(printer(), session.page,
                                           {[&editor]() -> const QTextDocument& { return *editor.document(); },
                                            [this] { return area_.current(); },
                                            [this] {
                                                if (area_.current() == PaperMode::Paper)
                                                    area_.applyPaperSizeLayout();
                                                else if (area_.current() == PaperMode::Net)
                                                    area_.applyNetSizeLayout();
                                            },
                                            [this] { return context_.document().file().name(); },
                                            [this]() -> ProgressStrip& { return context_.bands().progress(); }});
            break;
        case ToolWindow::Preview:
            instance = new PreviewWindow(printer(), session.page);
            // Closing the preview repaints the document it covered.
            connect(instance, &QObject::destroyed, this, [&editor] { editor.viewport()->update(); });
            break;
        }
        // Closing destroys the window; the next use creates it again.
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *instance;
}

void MainToolWindows::show(ToolWindow window)
{
    QWidget& instance = instanceMade(window);
    instance.show();
    instance.raise();
    instance.activateWindow();
}

void MainToolWindows::showFind(FindMode mode)
{
    static_cast<FindWindow&>(instanceMade(ToolWindow::Find)).setUp(mode);
    show(ToolWindow::Find);
}

void MainToolWindows::showPreview(int left, int top, int right, int bottom)
{
    auto& preview = static_cast<PreviewWindow&>(instanceMade(ToolWindow::Preview));
    preview.preview(*context_.document().editor().document(), left, top, right, bottom, context_.bands().progress(),
                    context_.document().file().name());
    show(ToolWindow::Preview);
}

void MainToolWindows::showPageSetup(bool withPrintButton)
{
    static_cast<PageSetupWindow&>(instanceMade(ToolWindow::PageSetup)).showPrintButton(withPrintButton);
    show(ToolWindow::PageSetup);
}

Printer& MainToolWindows::printer()
{
    // The system's printers are asked for only once something prints or sets the page up.
    if (!printer_)
        printer_ = std::make_unique<SystemPrinter>();
    return *printer_;
}
