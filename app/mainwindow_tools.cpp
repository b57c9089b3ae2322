// The tool windows, each through its single instance.
#include "app/mainwindow.h"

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

QWidget* MainWindow::toolWindow(ToolWindow window) const
{
    const auto found = toolWindows_.find(window);
    return found == toolWindows_.end() ? nullptr : found->second.data();
}

QWidget& MainWindow::toolWindowInstance(ToolWindow window)
{
    QPointer<QWidget>& instance = toolWindows_[window];
    if (!instance) {
        switch (window) {
        case ToolWindow::ArtText: instance = new ArtTextWindow(editor()); break;
        case ToolWindow::Symbols: instance = new SymbolPalette(*this); break;
        case ToolWindow::SpeechSettings: instance = new SpeechSettingsWindow(speechRate_); break;
        case ToolWindow::About: instance = new AboutWindow; break;
        case ToolWindow::LineSpacing: instance = new LineSpacingWindow(*this); break;
        case ToolWindow::Find: instance = new FindWindow(*this); break;
        case ToolWindow::Help: instance = new HelpWindow; break;
        case ToolWindow::Calculator: instance = new CalculatorWindow(calculatorMemory_); break;
        case ToolWindow::PageSetup:
            instance = new PageSetupWindow(printer(), pageSettings_,
                                           {[this]() -> const QTextDocument& { return *editor().document(); },
                                                       [this] { return paperModes().current(); },
                                                       [this] {
                                                           if (area_->current() == PaperMode::Paper)
                                                               area_->applyPaperSizeLayout();
                                                           else if (area_->current() == PaperMode::Net)
                                                               area_->applyNetSizeLayout();
                                                       }});
            break;
        case ToolWindow::Preview:
            instance = new PreviewWindow(printer(), pageSettings_);
            // Closing the preview repaints the document it covered.
            connect(instance, &QObject::destroyed, this, [this] { editor().viewport()->update(); });
            break;
        }
        // Closing destroys the window; the next use creates it again.
        instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *instance;
}

void MainWindow::showToolWindow(ToolWindow window)
{
    QWidget& instance = toolWindowInstance(window);
    instance.show();
    instance.raise();
    instance.activateWindow();
}

void MainWindow::showFindWindow(FindMode mode)
{
    static_cast<FindWindow&>(toolWindowInstance(ToolWindow::Find)).setUp(mode);
    showToolWindow(ToolWindow::Find);
}

void MainWindow::showPreview(int left, int top, int right, int bottom)
{
    auto& preview = static_cast<PreviewWindow&>(toolWindowInstance(ToolWindow::Preview));
    preview.preview(*editor().document(), left, top, right, bottom, progress());
    showToolWindow(ToolWindow::Preview);
}

void MainWindow::showPageSetup(bool withPrintButton)
{
    static_cast<PageSetupWindow&>(toolWindowInstance(ToolWindow::PageSetup)).showPrintButton(withPrintButton);
    showToolWindow(ToolWindow::PageSetup);
}

Printer& MainWindow::printer()
{
    // The system's printers are asked for only once something prints or sets the page up.
    if (!printer_)
        printer_ = std::make_unique<SystemPrinter>();
    return *printer_;
}
