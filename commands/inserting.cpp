#include "commands/inserting.h"

#include "commands/commandcontext.h"
#include "commands/detecttext.h"
#include "commands/document.h"
#include "commands/filedialogs.h"
#include "commands/filereading.h"
#include "commands/picturefiles.h"
#include "commands/restorebuffer.h"
#include "conversion/apperror.h"
#include "platform/documentfile.h"
#include "platform/prompt.h"
#include "platform/richtextbox.h"

#include <QFileInfo>
#include <QImageReader>
#include <QScopeGuard>

namespace {

// The picture dialog's filter: first every type the program reads (a .dib is a bitmap), then
// each type by itself.
const QString& PictureFilter()
{
    static const QString filter = [] {
        QStringList patterns;
        for (const QByteArray& type : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(type).toLower();
        patterns << QStringLiteral("*.dib");
        patterns.removeDuplicates();
        return QStringLiteral("所有图片文件|") + patterns.join(u';')
            + QStringLiteral(
                   "|png文件|*.png|bmp文件|*.bmp|jpg文件|*.jpg;*.jpeg|gif文件|*.gif|dib文件|*.dib|emf文件|*.emf|");
    }();
    return filter;
}

enum PictureFilterIndex { AnyPictureFilter = 1 };

} // namespace

void InsertFile(CommandContext& context, const QString& path)
{
    Document& document = context.document();
    RichTextBox& editor = document.editor();
    RichTextBox& scratch = document.scratch();
    const auto cleanUp = qScopeGuard([&] {
        context.bands().arrangeDocumentArea();
        scratch.setText(QString());
    });
    if (DocumentFile::read(path).startsWith('\xD0')) {
        // A Word document: there is no Word to read it with.
        MsgBox(QStringLiteral("您要插入的WORD文件，不能直接打开！"), MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        return;
    }
    const TextFileFormat format = scratch.LoadFile(path);
    editor.setSelText(scratch.Text());
    NoteFileRead(document, format, FileReading::InsertsAtCaret);
    DetectTextEncoding(document, scratch);
}

void InsertPicture(CommandContext& context)
{
    Document& document = context.document();
    RichTextBox& editor = document.editor();
    const int caret = editor.SelStart();
    // The dialog opens on every picture it can insert, whatever filter the last dialog left.
    const std::optional<FileChoice> chosen = AskFileToOpen(
        context, {.title = QStringLiteral("插入图片"), .filter = PictureFilter(), .filterIndex = AnyPictureFilter});
    if (!chosen)
        return;
    try {
        const QImage picture = LoadPictureFile(chosen->path);
        editor.setFocus();
        editor.setSelStart(caret);
        editor.insertPicture(picture);
    } catch (const AppError&) {
        // Unreadable or not a picture: nothing is inserted.
    }
}

void DropFilesIntoDocument(CommandContext& context, const QStringList& files)
{
    Document& document = context.document();
    RichTextBox& editor = document.editor();
    RichTextBox& scratch = document.scratch();
    editor.setFocus();
    QString replacedBy;
    int filesIn = 0;
    try {
        for (const QString& file : files) {
            if (IsPictureFile(file)) {
                editor.insertPicture(LoadPictureFile(file));
            } else if (editor.TextLength() > 0) {
                const TextFileFormat format = scratch.LoadFile(file);
                editor.setSelText(scratch.Text());
                scratch.setText(QString());
                NoteFileRead(document, format, FileReading::InsertsAtCaret);
            } else {
                NoteFileRead(document, editor.LoadFile(file), FileReading::ReplacesDocument);
                replacedBy = file;
                // The files after it go in after it.
                editor.setSelStart(editor.TextLength());
            }
            ++filesIn;
        }
    } catch (const AppError&) {
        scratch.setText(QString());
        MsgBox(QStringLiteral("拖放无效!"));
        return;
    }
    document.restoreBuffer().saveWhole(editor.Text());
    document.restoreBuffer().keepFormatsFrom(editor);
    // A file that became the document names it, when it came alone, and the document is that
    // file as opened; a document made of several files is none of them, and is saved under a
    // name asked for. Files and pictures inserted into a document leave its name.
    if (filesIn > 1 && !replacedBy.isEmpty()) {
        document.setFile(NewFileName, NewFileName);
    } else if (!replacedBy.isEmpty()) {
        document.setFile(replacedBy, replacedBy);
        document.markSaved();
    }
    editor.setFocus();
}
