#pragma once
// The main window: the document in its area, the bands around it, the file-list panel and the
// status band. It provides the commands' context and runs the command of every tool clicked.
// One window for the life of the program.

#include "app/bandlayout.h"
#include "app/documentarea.h"
#include "app/maintoolwindows.h"
#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/sessionstate.h"
#include "platform/activebar.h"
#include "platform/richtextbox.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class FileListPanel;
class QLabel;
class QMimeData;
class QTimer;

class Printer;

class MainWindow : public QMainWindow, private WindowBands {
    Q_OBJECT
public:
    // The command line names the file to open once the window shows (empty: none).
    explicit MainWindow(const QString& commandLine = {});
    ~MainWindow() override;

    // Shows the window; the first time runs its load before.
    void Show();

    // What the commands work through, and its parts.
    CommandContext& context() { return context_; }
    Document& document() { return *document_; }
    SessionState& session() { return session_; }

    // Runs the command of a tool, as a click on that tool does; a tool without one does nothing.
    void runCommand(ToolId tool);

    const MainBar& bar() const { return bar_; }
    DocumentArea& documentArea() { return *area_; }
    FileListPanel& fileListPanel() { return *fileListPanel_; }
    RichTextBox& editor() { return document_->editor(); }
    // The tool window's single instance while it is open; nullptr before and after.
    QWidget* toolWindow(ToolWindow window) const { return toolWindows_.instance(window); }
    // The current printer of the run, shared by printing and page setup.
    Printer& printer() { return toolWindows_.printer(); }
    // The 内码 pane as it shows now.
    QString encodingPane() const;
    // The File menu's recent-file entries, as WindowBands gives them to the commands.
    QStringList recentFiles() const override;

    // Opens the entry selected in the file list: inserted at the caret, or as the document.
    void openListFile();
    // What a click in the document shows: the menus' states and marks, and the selection's font,
    // size and 行距 in the format band.
    void showSelectionFormat();
    void editorMouseDown(Qt::MouseButton button);

    // What shows the document's state, and the handlers of the bands' events: the window runs
    // them as things happen; tests run them as the events would.
    void updateEditMenuState();
    // The same as the selection settles, with the format band after a move of the selection: the
    // format marks of a long selection wait for the format menu to open, as finding them walks
    // the whole selection.
    void followSelection();
    void updateEditStates();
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
    // Whether work is under way that a close waits for.
    bool busy() const;
    // Closes the window if a close waits and nothing is under way any more.
    void closeIfWaiting();

    // The window as the commands see it (WindowBands).
    ProgressStrip& progress() override { return area_->progressStrip(); }
    PaperModes& paperModes() override { return *area_; }
    bool bandShown(ViewBand band) const override;
    void showBand(ViewBand band, bool shown) override;
    void switchBand(ViewBand band) override;
    void arrangeDocumentArea() override { area_->arrange(); }
    void enableSelectionTools() override;
    void markScript(ScriptMark mark) override;
    void showFontName(const QString& family) override;
    void showLineSpacing(int spacing) override;
    void applyWindowStyle(WindowStyle style, const QColor& backColour) override;
    void showRecentFiles(const QStringList& captions) override;
    void addFilesToList() override;
    void startBatchDrop() override;
    void closeWindow() override { close(); }

    // Bands and the file-list panel.
    void arrangeFileListPanel();
    void fitFileListPanel();
    QRect fileListPanelGeometry() const;
    void closeFileList();

    // What shows the document's state.
    void setCaption(const QString& documentName);
    void followChange();
    void selectionFormatChanged();
    // The selection's formats, read once after each change of them.
    const RichTextBox::FontFormat& selectionFontFormat();
    const RichTextBox::Styles& selectionStyles();
    void showFontFormat();
    void showUndoState();
    void showPaperMode(PaperMode mode);
    void boxTextChange(const Tool& tool);
    void boxTextEntered(const Tool& tool);
    void applyFontBox(const QString& name);
    void dragOverEditor(const QMimeData* data, Qt::DropActions* actions);
    void dropOnEditor(const QMimeData* data);

    const QString commandLine_;
    MainBar bar_;
    std::unique_ptr<Document> document_;
    // The document area and the printing windows are given its page settings by reference.
    SessionState session_;
    DocumentArea* area_;
    MainToolWindows toolWindows_;
    CommandContext context_;
    FileListPanel* fileListPanel_ = nullptr;
    QLabel* fileListBackdrop_ = nullptr;
    QTimer* layoutTimer_ = nullptr;
    QTimer* menuStateTimer_ = nullptr;
    // Runs while a close waits for work under way.
    QTimer* closeWhenIdle_ = nullptr;
    bool formatMarksStale_ = false;
    std::optional<RichTextBox::FontFormat> fontFormat_;
    std::optional<RichTextBox::Styles> styles_;
    // The format band waits to show the selection's format; not while a box applies its value.
    bool boxesStale_ = false;
    bool applyingBox_ = false;
    // The file-list band's width as last fitted; 0 while it is hidden.
    int fileListBandWidth_ = 0;
    int batchDropCount_ = 0;
    bool loaded_ = false;
    bool commandRunning_ = false;
};
