// What the file-list panel asks of the document: gathering files into it, and opening one.
#include "app/mainwindow.h"

#include "app/filelistpanel.h"
#include "commands/commandsteps.h"
#include "commands/filedialogs.h"
#include "commands/filereading.h"
#include "commands/picturefiles.h"
#include "commands/restorebuffer.h"
#include "conversion/apperror.h"
#include "platform/richtextbox.h"

#include <QScopeGuard>

void MainWindow::addFilesToList()
{
    fileListPanel_->acceptDroppedFiles();
    const std::optional<FilesChoice> chosen = AskFilesToOpen(
        context_, {.title = QStringLiteral("批量选择文件"), .filter = QStringLiteral("所有类型的文件(*.*)|*.*")});
    if (!chosen)
        return;
    fileListPanel_->addFiles(chosen->paths);
    bar_.band(BandId::FileList).setVisible(true);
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
            if (!PromptSaveChanges(context_))
                return;
            NoteFileRead(*document_, box.LoadFile(name), FileReading::ReplacesDocument);
            // The file became the document: it names the document and is where a save goes.
            document_->setFile(name, name);
            document_->markSaved();
        }
        document_->restoreBuffer().saveWhole(box.Text());
        document_->restoreBuffer().keepFormatsFrom(box);
    } catch (const AppError& error) {
        // A file that cannot be read or a picture that cannot be decoded ends the opening.
        ReportFailure(ErrorMode::HandleFileError, error);
    }
}
