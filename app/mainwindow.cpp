#include "app/mainwindow.h"

#include "app/bandlayout.h"
#include "app/droppedfiles.h"
#include "app/filelistpanel.h"
#include "app/startup.h"
#include "app/viewbands.h"
#include "commands/commandframe.h"
#include "commands/inserting.h"
#include "commands/links.h"
#include "commands/tooltable.h"
#include "conversion/apperror.h"
#include "platform/aside.h"
#include "platform/printer.h"
#include "platform/richtextbox.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
constexpr int LayoutTimerMilliseconds = 100;
// How often a close that waits for work looks whether the work has ended.
constexpr int CloseWaitMilliseconds = 50;
} // namespace

MainWindow::MainWindow(const QString& commandLine)
    : commandLine_(commandLine), bar_(*new ActiveBar(this, MainWindowBarLayout())),
      document_(std::make_unique<Document>()), area_(new DocumentArea(*this, bar_, document_->editor(), session_.page)),
      toolWindows_(context_, *area_), context_(*document_, *this, toolWindows_, session_)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    startPaintingThreads();
    document_->editor().setProgressStrip(&area_->progressStrip());

    fileListPanel_ = new FileListPanel;
    // The backdrop over the band stays behind the window's bars.
    fileListBackdrop_ = new QLabel(this);
    fileListBackdrop_->lower();
    bar_.band(BandId::FileList).host(fileListPanel_);

    layoutTimer_ = new QTimer(this);
    layoutTimer_->setInterval(LayoutTimerMilliseconds);
    closeWhenIdle_ = new QTimer(this);
    closeWhenIdle_->setInterval(CloseWaitMilliseconds);
    connect(closeWhenIdle_, &QTimer::timeout, this, &MainWindow::closeIfWaiting);

    ActiveBar& bar = bar_.control();
    connect(&bar, &ActiveBar::ToolClick, this, [this](const Tool& tool) { runCommand(MainBar::idOf(tool)); });
    connect(&bar, &ActiveBar::ComboSelChange, this, &MainWindow::comboSelChange);
    connect(&bar, &ActiveBar::TextChange, this, &MainWindow::boxTextChange);
    connect(&bar, &ActiveBar::TextEntered, this, &MainWindow::boxTextEntered);
    connect(&bar, &ActiveBar::BoxFinished, this, [this] { editor().setFocus(); });
    connect(&bar, &ActiveBar::BandOpen, this, &MainWindow::bandOpened);
    connect(&bar, &ActiveBar::BandClose, this, &MainWindow::bandClosed);
    // The menus' states and marks follow the document: undo and redo as the history changes, the
    // rest once the selection or its formats have settled (a burst of changes is read once).
    menuStateTimer_ = new QTimer(this);
    menuStateTimer_->setSingleShot(true);
    menuStateTimer_->setInterval(0);
    connect(menuStateTimer_, &QTimer::timeout, this, &MainWindow::followSelection);
    connect(qobject_cast<QMenu*>(bar_.band(BandId::FormatMenu).widget()), &QMenu::aboutToShow, this, [this] {
        if (formatMarksStale_)
            updateEditMenuState();
    });
    connect(document_.get(), &Document::selectionFormatChanged, this, &MainWindow::selectionFormatChanged);
    connect(document_.get(), &Document::undoAvailable, this, &MainWindow::showUndoState);
    connect(document_.get(), &Document::redoAvailable, this, &MainWindow::showUndoState);
    RichTextBox& edited = editor();
    connect(&edited, &RichTextBox::Click, this, &MainWindow::showSelectionFormat);
    connect(&edited, &RichTextBox::MouseDown, this, [this](Qt::MouseButton button) { editorMouseDown(button); });
    connect(&edited, &RichTextBox::OLEDragOver, this, &MainWindow::dragOverEditor);
    connect(&edited, &RichTextBox::OLEDragDrop, this, &MainWindow::dropOnEditor);
    connect(document_.get(), &Document::captionNameChanged, this, &MainWindow::setCaption);
    connect(document_.get(), &Document::fileChanged, this, [this](const QString& path) {
        if (!document_->file().untitled())
            session_.dialogs.lastFile = QFileInfo(path).absoluteFilePath();
    });
    connect(document_.get(), &Document::changeRecorded, this, &MainWindow::followChange);
    connect(document_.get(), &Document::encodingChanged, this,
            [this](const QString& caption) { bar_.tool(BandId::Status, ToolId::EncodingPane).setCaption(caption); });
    connect(document_.get(), &Document::formatNoteChanged, this,
            [this](const QString& note) { bar_.tool(BandId::Status, ToolId::FormatPane).setCaption(note); });
    connect(area_, &DocumentArea::paperModeChanged, this, &MainWindow::showPaperMode);
    connect(area_, &DocumentArea::fileListMustClose, this, &MainWindow::closeFileList);
    connect(area_, &DocumentArea::scrolledInPaperMode, this, [this] {
        if (bandShown(ViewBand::FileList)) {
            closeFileList();
            fileListBackdrop_->hide();
        }
    });
    connect(fileListPanel_, &FileListPanel::addRequested, this, &MainWindow::addFilesToList);
    connect(fileListPanel_, &FileListPanel::openRequested, this, &MainWindow::openListFile);
    connect(layoutTimer_, &QTimer::timeout, this, &MainWindow::keepPanelsFitted);
}

MainWindow::~MainWindow()
{
    // The tool windows work on this window's document.
    toolWindows_.destroyAll();
}

void MainWindow::Show()
{
    const bool first = !loaded_;
    if (first) {
        loaded_ = true;
        load();
    }
    show();
    // The window answers before a file named on the command line has loaded: the load runs as
    // 打开's does, read aside and built a step at a time while the window repaints and the strip
    // moves.
    if (first && !commandLine_.isEmpty())
        openCommandLineFile();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (loaded_)
        area_->arrange();
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && loaded_)
        arrangeFileListPanel();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // A close while work is under way (a command, a save, a load, a tool window's search) waits
    // for it and then closes as after it: it asks only when the document is still unsaved.
    if (busy()) {
        closeWhenIdle_->start();
        return;
    }
    closeWhenIdle_->stop();
    if (unload())
        event->accept();
}

bool MainWindow::busy() const { return commandRunning_ || workUnderWay(); }

void MainWindow::closeIfWaiting()
{
    if (closeWhenIdle_->isActive() && !busy())
        close();
}

void MainWindow::runCommand(ToolId tool)
{
    // A command that lets the window repaint must not be entered again by a click meanwhile.
    if (commandRunning_)
        return;
    {
        QScopedValueRollback running(commandRunning_, true);
        RunToolCommand(tool, context_);
    }
    // 退出, or a close that came while the command ran.
    closeIfWaiting();
}

void MainWindow::setCaption(const QString& documentName)
{
    setWindowTitle(documentName + QStringLiteral("——") + AppTitle);
}

QString MainWindow::encodingPane() const { return bar_.tool(BandId::Status, ToolId::EncodingPane).Caption(); }

bool MainWindow::bandShown(ViewBand band) const { return bar_.band(viewBandIds(band).band).Visible(); }

void MainWindow::showBand(ViewBand band, bool shown)
{
    const ViewBandIds ids = viewBandIds(band);
    bar_.tool(BandId::ViewMenu, ids.viewTool).setChecked(shown);
    bar_.band(ids.band).setVisible(shown);
    if (band == ViewBand::Ruler)
        area_->showRuler(shown);
}

void MainWindow::switchBand(ViewBand band)
{
    showBand(band, !bar_.tool(BandId::ViewMenu, viewBandIds(band).viewTool).Checked());
}

void MainWindow::closeFileList() { showBand(ViewBand::FileList, false); }

void MainWindow::startBatchDrop()
{
    ++batchDropCount_;
    bar_.tool(BandId::Toolbar, ToolId::BatchDrop).setChecked(true);
    editor().setOLEDropMode(DropMode::Manual);
    // The file manager, once a run, so that there is something to drag files from.
    if (batchDropCount_ == 1)
        OpenFileManager();
}

void MainWindow::editorMouseDown(Qt::MouseButton button)
{
    if (editor().OLEDropMode() == DropMode::Manual) {
        editor().setOLEDropMode(DropMode::Automatic);
        bar_.tool(BandId::Toolbar, ToolId::BatchDrop).setChecked(false);
    }
    if (button == Qt::RightButton)
        bar_.band(BandId::EditMenu).PopupMenu();
}

// Files are taken in by copying them in; anything else is refused.
void MainWindow::dragOverEditor(const QMimeData* data, Qt::DropActions* actions)
{
    *actions = DroppedFiles(data).isEmpty() ? Qt::IgnoreAction : *actions & Qt::CopyAction;
}

void MainWindow::dropOnEditor(const QMimeData* data)
{
    const QStringList files = DroppedFiles(data);
    if (!files.isEmpty())
        DropFilesIntoDocument(context_, files);
}

void MainWindow::showPaperMode(PaperMode mode)
{
    bar_.tool(BandId::AssistMenu, ToolId::PaperMode).setChecked(mode == PaperMode::Paper);
    bar_.tool(BandId::AssistMenu, ToolId::NetMode).setChecked(mode == PaperMode::Net);
}

void MainWindow::enableSelectionTools()
{
    for (ToolId tool : {ToolId::Copy, ToolId::Cut, ToolId::Delete})
        bar_.tool(BandId::EditMenu, tool).setEnabled(true);
}
