#pragma once
// The common dialogs as calls: each shows its dialog opened on what the caller gives it and returns
// what the user chose, or nothing when the dialog was cancelled. They keep nothing between uses;
// what should carry over to the next dialog the caller keeps (the commands keep it in the session
// state).

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

struct FileDialogRequest {
    QString title;
    QString filter; // "name|pattern|name|pattern|"
    int filterIndex = 1; // 1-based: the filter shown first
    QString proposedName; // the file offered; its folder is where the dialog opens
    QString folder; // where the dialog opens, its name box empty, when no file is offered
};

struct FileChoice {
    QString path;
    int filterIndex = 1; // the filter the user left chosen
};

// Several files at once: in the dialog's order, never none.
struct FilesChoice {
    QStringList paths;
    int filterIndex = 1;
};

std::optional<FileChoice> ChooseFileToOpen(const FileDialogRequest& request);
std::optional<FileChoice> ChooseFileToSave(const FileDialogRequest& request);
std::optional<FilesChoice> ChooseFilesToOpen(const FileDialogRequest& request);

struct FontChoice {
    QString name; // as the document writes it: 宋体 stays 宋体, not the family standing in for it
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;
};

std::optional<FontChoice> ChooseFont(const FontChoice& initial);
// Opened on black where the initial colour is not valid.
std::optional<QColor> ChooseColour(const QColor& initial);
