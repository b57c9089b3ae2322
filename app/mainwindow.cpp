#include "app/mainwindow.h"

#include "app/bandlayout.h"
#include "app/bandnames.h"
#include "app/droppedfiles.h"
#include "app/filelistpanel.h"
#include "app/startup.h"
#include "commands/inserting.h"
#include "commands/links.h"
#include "commands/tooltable.h"
#include "conversion/apperror.h"
#include "platform/printer.h"
#include "platform/richtextbox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

namespace {
constexpr int LayoutTimerMilliseconds = 100;
} // namespace

MainWindow::MainWindow(const QString& commandLine) : commandLine_(commandLine)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    bar_ = new ActiveBar(this, MainWindowBarLayout());
    document_ = new MainDocument(this);
    area_ = new DocumentArea(*this, *bar_, editor(), pageSettings_);
    editor().setProgressStrip(&area_->progressStrip());

    fileListPanel_ = new FileListPanel;
    // The backdrop over the band stays behind the window's bars.
    fileListBackdrop_ = new QLabel(this);
    fileListBackdrop_->lower();
    bar_->Bands(BandName::FileList).host(fileListPanel_);

    layoutTimer_ = new QTimer(this);
    layoutTimer_->setInterval(LayoutTimerMilliseconds);

    connect(bar_, &ActiveBar::ToolClick, this, [this](const Tool& tool) { runCommand(tool.Name()); });
    connect(bar_, &ActiveBar::ComboSelChange, this, &MainWindow::comboSelChange);
    connect(bar_, &ActiveBar::TextChange, this, &MainWindow::boxTextChange);
    connect(bar_, &ActiveBar::TextEntered, this, &MainWindow::boxTextEntered);
    connect(bar_, &ActiveBar::BoxFinished, this, [this] { editor().setFocus(); });
    connect(bar_, &ActiveBar::BandOpen, this, &MainWindow::bandOpened);
    connect(bar_, &ActiveBar::BandClose, this, &MainWindow::bandClosed);
    // The marks and states these menus show follow the selection when they open: a caret move
    // or a typed key does not pay for reading the selection's formats.
    for (const QString& band : {BandName::EditMenu, BandName::FormatMenu})
        connect(qobject_cast<QMenu*>(bar_->Bands(band).widget()), &QMenu::aboutToShow, this,
                &MainWindow::updateEditMenuState);
    RichTextBox& edited = editor();
    connect(&edited, &RichTextBox::Click, this, &MainWindow::showSelectionFormat);
    connect(&edited, &RichTextBox::MouseDown, this, [this](int button) { editorMouseDown(button); });
    connect(&edited, &RichTextBox::OLEDragOver, this, &MainWindow::dragOverEditor);
    connect(&edited, &RichTextBox::OLEDragDrop, this, &MainWindow::dropOnEditor);
    connect(document_, &MainDocument::captionNameChanged, this, &MainWindow::setCaption);
    connect(document_, &MainDocument::changeRecorded, this, &MainWindow::followChange);
    connect(document_, &MainDocument::encodingChanged, this, [this](const QString& caption) {
        bar_->Bands(BandName::Status).Tools(toolName(ToolId::EncodingPane)).setCaption(caption);
    });
    connect(document_, &MainDocument::formatNoteChanged, this, [this](const QString& note) {
        bar_->Bands(BandName::Status).Tools(toolName(ToolId::FormatPane)).setCaption(note);
    });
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
    for (const auto& [kind, toolWindow] : toolWindows_)
        delete toolWindow.data();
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
    // 打开's does, built aside while the window repaints and the strip moves.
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
    if (unload())
        event->accept();
    else
        event->ignore();
}

void MainWindow::runCommand(const QString& name)
{
    // A command that lets the window repaint must not be entered again by a click meanwhile.
    if (commandRunning_)
        return;
    const std::optional<Command> command = findCommand(name);
    if (!command)
        return;
    QScopedValueRollback running(commandRunning_, true);
    document_->beginCommand();
    const auto ended = qScopeGuard([this] { document_->endCommand(); });
    try {
        (*command)(*this);
    } catch (const AppError&) {
        // A failure the command does not report itself ends it; the document and the window
        // stay as the command left them.
    }
}

void MainWindow::setCaption(const QString& documentName)
{
    setWindowTitle(documentName + QStringLiteral("——") + AppTitle);
}

QString MainWindow::encodingPane() const
{
    return bar_->Bands(BandName::Status).Tools(toolName(ToolId::EncodingPane)).Caption();
}

bool MainWindow::bandShown(ViewBand band) const { return bar_->Bands(viewBandNames(band).band).Visible(); }

void MainWindow::showBand(ViewBand band, bool shown)
{
    const ViewBandNames names = viewBandNames(band);
    bar_->Bands(BandName::ViewMenu).Tools(toolName(names.viewTool)).setChecked(shown);
    bar_->Bands(names.band).setVisible(shown);
    if (band == ViewBand::Ruler)
        area_->showRuler(shown);
}

void MainWindow::switchBand(ViewBand band)
{
    showBand(band, !bar_->Bands(BandName::ViewMenu).Tools(toolName(viewBandNames(band).viewTool)).Checked());
}

void MainWindow::closeFileList() { showBand(ViewBand::FileList, false); }

void MainWindow::startBatchDrop()
{
    ++batchDropCount_;
    bar_->Bands(BandName::Toolbar).Tools(toolName(ToolId::BatchDrop)).setChecked(true);
    editor().setOLEDropMode(DropMode::Manual);
    // The file manager, once a run, so that there is something to drag files from.
    if (batchDropCount_ == 1)
        OpenFileManager();
}

void MainWindow::editorMouseDown(int button)
{
    if (editor().OLEDropMode() == DropMode::Manual) {
        editor().setOLEDropMode(DropMode::Automatic);
        bar_->Bands(BandName::Toolbar).Tools(toolName(ToolId::BatchDrop)).setChecked(false);
    }
    if (button == 2)
        bar_->Bands(BandName::EditMenu).PopupMenu();
}

void MainWindow::dragOverEditor(const QMimeData* data, int* effect)
{
    *effect = DroppedFiles(data).isEmpty() ? 0 : *effect & 1;
}

void MainWindow::dropOnEditor(const QMimeData* data)
{
    const QStringList files = DroppedFiles(data);
    if (!files.isEmpty())
        DropFilesIntoDocument(*this, files);
}

void MainWindow::showPaperMode(PaperMode mode)
{
    const Band tools = bar_->Bands(BandName::ToolsMenu);
    tools.Tools(toolName(ToolId::PaperMode)).setChecked(mode == PaperMode::Paper);
    tools.Tools(toolName(ToolId::NetMode)).setChecked(mode == PaperMode::Net);
}

void MainWindow::enableSelectionTools()
{
    const Band edit = bar_->Bands(BandName::EditMenu);
    for (ToolId tool : {ToolId::Copy, ToolId::Cut, ToolId::Delete})
        edit.Tools(toolName(tool)).setEnabled(true);
}
