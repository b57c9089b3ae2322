#pragma once
// The main window: the document in its area, the bands around it, the file-list panel and the
// status band. It provides the commands' context and runs the command of every tool clicked.
// One window for the life of the program.

#include "app/documentarea.h"
#include "app/maindocument.h"
#include "commands/commandcontext.h"
#include "commands/formatstate.h"
#include "commands/findmemory.h"
#include "commands/speechrate.h"
#include "tools/calculatorwindow.h"
#include "platform/activebar.h"
#include "platform/commondialog.h"
#include "platform/printer.h"
#include "printing/pagemodel.h"

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

class FileListPanel;
class QLabel;
class QMimeData;
class QTimer;

class Printer;

class MainWindow : public QMainWindow, public CommandContext {
    Q_OBJECT
public:
    // The command line names the file to open once the window shows (empty: none).
    explicit MainWindow(const QString& commandLine = {});
    ~MainWindow() override;


    // Shows the window; the first time runs its load before.
    void Show();

    // ---- The commands' context ------------------------------------------------------------------
    MainDocument& document() override { return *document_; }
    ProgressStrip& progress() override { return area_->progressStrip(); }
    CommonDialog& commonDialog() override { return commonDialog_; }
    PaperModes& paperModes() override { return *area_; }
    PageSettings& pageSettings() override { return pageSettings_; }
    bool bandShown(ViewBand band) const override;
    void showBand(ViewBand band, bool shown) override;
    void switchBand(ViewBand band) override;
    void arrangeDocumentArea() override { area_->arrange(); }
    void enableSelectionTools() override;
    void addFilesToList() override;
    void startBatchDrop() override;
    void closeWindow() override { close(); }
    void showToolWindow(ToolWindow window) override;
    FormatState& formatState() override { return formatState_; }
    QString& styleColor() override { return styleColor_; }
    SpeechRate& speechRate() override { return speechRate_; }
    FindMemory& findMemory() override { return findMemory_; }
    void markScript(ScriptMark mark) override;
    void showFontName(const QString& family) override;
    void showLineSpacing(int spacing) override;
    QStringList recentFiles() const override;
    void showRecentFiles(const QStringList& captions) override;
    void showFindWindow(FindMode mode) override;
    void applyWindowStyle(WindowStyle style, const QColor& backColour) override;
    void showPreview(int left, int top, int right, int bottom) override;
    void showPageSetup(bool withPrintButton) override;
    // The tool window's single instance while it is open; nullptr before and after.
    QWidget* toolWindow(ToolWindow window) const;

    // Runs the command of a tool name, as a click on that tool does; an unknown name does nothing.
    void runCommand(const QString& toolName);

    ActiveBar& bar() { return *bar_; }
    DocumentArea& documentArea() { return *area_; }
    FileListPanel& fileListPanel() { return *fileListPanel_; }
    RichTextBox& editor() { return document_->editor(); }
    // The current printer of the run, shared by printing and page setup.
    Printer& printer();
    // The 内码 pane as it shows now.
    QString encodingPane() const;

    // Opens the entry selected in the file list: inserted at the caret, or as the document.
    void openListFile();
    // Shows the selection's font, size and 行距 in the format band.
    void showSelectionFormat();
    void editorMouseDown(int button);

    // What shows the document's state, and the handlers of the bands' events: the window runs
    // them as things happen; tests run them as the events would.
    void updateEditMenuState();
    void fillFontLists();
    void comboSelChange(const Tool& tool);
    void bandOpened();
    void bandClosed();
    void keepPanelsFitted();
    int fileListBandWidth() const { return fileListBandWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Start-up and shut-down.
    void load();
    void openCommandLineFile();
    void tellInterruptedSaves();
    void placeOnScreen();
    void readRecentFileList();
    void readBarState();
    // False when the user cancelled closing.
    bool unload();
    // The tool window's single instance, created when there is none.
    QWidget& toolWindowInstance(ToolWindow window);

    // Bands and the file-list panel.
    void arrangeFileListPanel();
    void fitFileListPanel();
    QRect fileListPanelGeometry() const;
    void closeFileList();

    // What shows the document's state.
    void setCaption(const QString& documentName);
    void followChange();
    void updateUndoRedoButtons();
    void showPaperMode(PaperMode mode);
    void boxTextChange(const Tool& tool);
    void boxTextEntered(const Tool& tool);
    void applyFontBox(const QString& name);
    void dragOverEditor(const QMimeData* data, int* effect);
    void dropOnEditor(const QMimeData* data);

    const QString commandLine_;
    ActiveBar* bar_ = nullptr;
    MainDocument* document_ = nullptr;
    DocumentArea* area_ = nullptr;
    FileListPanel* fileListPanel_ = nullptr;
    QLabel* fileListBackdrop_ = nullptr;
    QTimer* layoutTimer_ = nullptr;
    CommonDialog commonDialog_;
    // The document area and the printing windows are given it by reference when they are made.
    PageSettings pageSettings_;
    FormatState formatState_;
    QString styleColor_;
    SpeechRate speechRate_;
    FindMemory findMemory_;
    CalculatorMemory calculatorMemory_;
    std::map<ToolWindow, QPointer<QWidget>> toolWindows_;
    // The printer of the run, asked for on first use.
    std::unique_ptr<Printer> printer_;
    // The file-list band's width as last fitted; 0 while it is hidden.
    int fileListBandWidth_ = 0;
    int batchDropCount_ = 0;
    bool loaded_ = false;
    bool commandRunning_ = false;
};
