// What the file-list panel asks of the document: gathering files into it, and opening one.
#include "app/mainwindow.h"

#include "app/bandnames.h"
#include "app/dialogfilelist.h"
#include "app/filelistpanel.h"
#include "commands/commandsteps.h"
#include "commands/filereading.h"
#include "commands/picturefiles.h"
#include "commands/restorebuffer.h"
#include "conversion/apperror.h"
#include "platform/richtextbox.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {
// OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NODEREFERENCELINKS
constexpr long MultiSelectFlags = 0x180204;
} // namespace

void MainWindow::addFilesToList()
{
    fileListPanel_->acceptDroppedFiles();
    // The names chosen here are not the document's: its save target and the dialog's options
    // stay as they were for the dialogs that come after.
    const KeepDialogFileName previousName(commonDialog_);
    commonDialog_.DialogTitle = QStringLiteral("批量选择文件");
    commonDialog_.Filter = QStringLiteral("所有类型的文件(*.*)|*.*");
    commonDialog_.Flags = MultiSelectFlags;
    try {
        commonDialog_.ShowOpen();
    } catch (const AppError&) {
        return;
    }
    const FileList chosen = SplitDialogFileList(commonDialog_.FileName);
    QStringList paths;
    for (const QString& name : chosen.names)
        paths << chosen.folder + name;
    fileListPanel_->addFiles(paths);
    bar_->Bands(viewBandNames(ViewBand::FileList).band).setVisible(true);
}

void MainWindow::openListFile()
{
    // Leave the paper-size modes: the editor goes back to the window's width.
    area_->leaveModes();

    const QString name = fileListPanel_->selectedFile();
    if (name.isEmpty())
        return;
    RichTextBox& box = editor();
    try {
        if (IsPictureFile(name)) {
            box.insertPicture(LoadPictureFile(name));
        } else if (fileListPanel_->insertsFiles()) {
            RichTextBox& scratch = document_->scratch();
            const auto emptyScratch = qScopeGuard([&] { scratch.setText(QString()); });
            const TextFileFormat format = scratch.LoadFile(name);
            box.setSelText(scratch.Text());
            NoteFileRead(*document_, format, FileReading::InsertsAtCaret);
        } else {
            if (!PromptSaveChanges(*this))
                return;
            NoteFileRead(*document_, box.LoadFile(name), FileReading::ReplacesDocument);
            // The file became the document: it names the document and is where a save goes.
            commonDialog_.FileName = name;
            commonDialog_.FileTitle = QFileInfo(name).fileName();
            document_->setFile(name, name);
            document_->markSaved();
        }
        document_->restoreBuffer().saveWhole(box.Text());
    } catch (const AppError& error) {
        // A file that cannot be read or a picture that cannot be decoded ends the opening.
        ReportFailure(ErrorMode::HandleFileError, error);
    }
}
