// Start-up and shut-down of the main window, and the settings files st.dat and text.
#include "app/mainwindow.h"

#include "app/startup.h"
#include "app/viewbands.h"
#include "commands/filereading.h"
#include "commands/formatstate.h"
#include "commands/recentfiles.h"
#include "commands/saving.h"
#include "commands/speechrate.h"
#include "conversion/apperror.h"
#include "conversion/codepage.h"
#include "conversion/numbers.h"
#include "platform/donesound.h"
#include "platform/filesaving.h"
#include "platform/programfolder.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"
#include "platform/settingsfile.h"
#include "platform/windowplacement.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <optional>

namespace {

QString settingsPath(const char16_t* name) { return ProgramFolder() + u'/' + QString::fromUtf16(name); }

} // namespace

void MainWindow::load()
{
    FileSaving::letWritesPastTheSizeLimitFail();
    session_.speechRate.value = 5;
    QApplication::processEvents();

    setWindowTitle(AppTitle);
    placeOnScreen();

    bar_.control().setClientControl(&editor());
    area_->placeBackdrop();
    area_->placeRulerHolder();
    fillFontLists();
    readRecentFileList();
    updateEditMenuState();
    document_->startRecording();
    document_->takeBaseRecord();
    showUndoState();
    session_.format.startCharOffset = editor().SelCharOffset().value_or(0);
    QApplication::processEvents();
    if (QFile::exists(settingsPath(u"st.dat")))
        readBarState();
    session_.page.load();
    area_->placeScrollBarAndProgressStrip();
    bar_.tool(BandId::WindowMenu, ToolId::OwnStyle).setChecked(true);
    showPaperMode(area_->current());
    if (!session_.dialogs.font.name.isEmpty())
        editor().setSelFontName(session_.dialogs.font.name);
    document_->markSaved();
    area_->scrollBar().setMaximum(0);
    layoutTimer_->start();
    // Keys go to the document from the start, as a form gives the focus to its first control.
    editor().setFocus();
    // Told once the window is up.
    QTimer::singleShot(0, this, &MainWindow::tellInterruptedSaves);
}

void MainWindow::tellInterruptedSaves()
{
    for (const FileSaving::InterruptedSave& save : FileSaving::takeInterruptedSaves())
        MsgBox(QStringLiteral("上次保存“%1”时墨舟被中断，这个文件原来的内容保存在：\n%2").arg(save.file, save.backup),
               MsgBoxStyle::Exclamation, QStringLiteral("提示"));
}

// Runs once the window shows. What the load would have found had it come before the rest of the
// start-up still holds afterwards: nothing to undo, nothing changed, the document's own offset.
void MainWindow::openCommandLineFile()
{
    QString path = commandLine_;
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    std::optional<TextFileFormat> loaded;
    {
        QScopedValueRollback running(commandRunning_, true);
        document_->runUnrecorded([&] {
            ProgressStrip& strip = progress();
            strip.show();
            strip.setFill(0);
            try {
                loaded = editor().LoadFile(path, strip);
            } catch (const AppError&) {
            }
            // The load is over: a full strip would say work is still under way.
            strip.setFill(0);
        });
    }
    document_->clearHistory();
    document_->takeBaseRecord();
    session_.format.startCharOffset = editor().SelCharOffset().value_or(0);
    document_->markSaved();
    if (loaded) {
        NoteFileRead(*document_, *loaded, FileReading::ReplacesDocument);
        document_->setFile(path, path);
    } else {
        // A path that cannot be read must not become the target of a later save.
        document_->setFile(NewFileName, NewFileName);
        MsgBox(QStringLiteral("文件访问错误!"));
    }
}

void MainWindow::placeOnScreen()
{
    const QRect s = WindowPlacement::screenArea(*this);
    if (s.isEmpty())
        return;
    const int width = s.width() - Numbers::twipsToPixels(20, logicalDpiX());
    const int height = s.height() - Numbers::twipsToPixels(420, logicalDpiX());
    WindowPlacement::place(*this, QPoint((s.width() - width) / 2, 0), QSize(width, height));
}

void MainWindow::readRecentFileList()
{
    // Only so much is read as tells a list of four entries from a longer one.
    const std::optional<QStringList> read = SettingsFile::readLines(settingsPath(u"text"), 6, 64 * 1024);
    if (!read)
        return;
    const QStringList& lines = *read;
    if (lines.size() > 5)
        return;
    showRecentFiles(lines.mid(0, RecentFileCount));
}

QStringList MainWindow::recentFiles() const
{
    QStringList captions;
    for (int k = 1; k <= RecentFileCount; ++k) {
        // A free entry carries its own name.
        const Tool entry = bar_.tool(BandId::FileMenu, recentFileTool(k));
        captions << (entry.Caption() == entry.Name() ? QString() : entry.Caption());
    }
    return captions;
}

void MainWindow::showRecentFiles(const QStringList& captions)
{
    bool any = false;
    for (int k = 1; k <= RecentFileCount; ++k) {
        const QString caption = captions.value(k - 1);
        const Tool entry = bar_.tool(BandId::FileMenu, recentFileTool(k));
        entry.setCaption(caption.isEmpty() ? entry.Name() : caption);
        entry.setVisible(!caption.isEmpty());
        any = any || !caption.isEmpty();
    }
    bar_.tool(BandId::FileMenu, ToolId::RecentSeparator).setVisible(any);
}

// One line of eight flags; a 0 hides its band. Of the shown bands only the ruler is shown again
// explicitly: the others are shown as built.
void MainWindow::readBarState()
{
    const std::optional<QByteArray> flagBytes = SettingsFile::readStart(settingsPath(u"st.dat"), 4096);
    if (!flagBytes)
        return;
    static const QRegularExpression separators(QStringLiteral("[ ,\r\n]+"));
    const QStringList values = Cp936::decode(*flagBytes).split(separators, Qt::SkipEmptyParts);
    if (values.size() < 8)
        return;
    for (int k = 0; k < 8; ++k) {
        int flag = 0;
        try {
            flag = Numbers::wholeNumber(values[k]);
        } catch (const AppError&) {
            return;
        }
        const ViewBand band = AllViewBands[k];
        if (flag == 0)
            showBand(band, false);
        else if (band == ViewBand::Ruler)
            showBand(band, true);
    }
}

bool MainWindow::unload()
{
    QByteArray flags;
    for (ViewBand band : AllViewBands)
        flags += ' ' + QByteArray::number(bandShown(band) ? 1 : 0) + ' ';
    QSaveFile stDat(settingsPath(u"st.dat"));
    if (stDat.open(QIODevice::WriteOnly)) {
        stDat.write(flags + "\r\n");
        stDat.commit();
    }

    if (document_->isChanged()) {
        switch (MsgBox(QStringLiteral("文件尚未存盘，保存吗?"), MsgBoxStyle::YesNoCancel + MsgBoxStyle::Question,
                       QStringLiteral("提示"))) {
        case MsgBoxResult::Yes:
            // A save that did not happen must not lose the text: the window stays open.
            if (!SaveDocumentAs(context_))
                return false;
            break;
        case MsgBoxResult::No: break;
        default: return false;
        }
    }

    // Only a close that goes ahead lets the history go: after Cancel the window keeps it.
    document_->clearHistory();
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != this && (*it)->isVisible())
            (*it)->close();
    return true;
}
