#pragma once
// The common-dialog component: open, save, font and colour dialogs whose settings persist between
// uses. Each procedure sets only what it names. A cancelled dialog throws
// AppError(ErrorNumber::DialogCancelled), which ends the calling procedure without a message.

#include <QColor>
#include <QString>

class CommonDialog {
public:
    // OFN flag: several files may be chosen; FileName then holds the folder and the names,
    // each name preceded by a NUL character (one chosen file: its full path), every name
    // chosen, however long they are together.
    static constexpr long AllowMultiSelect = 0x200;
    // Font dialog flags: the screen's fonts, the printer's fonts, the effects group.
    static constexpr long ScreenFonts = 0x1;
    static constexpr long PrinterFonts = 0x2;
    static constexpr long FontEffects = 0x100;

    QString FileName;
    QString FileTitle;
    QString Filter;
    int FilterIndex = 1;
    QString DialogTitle;
    long Flags = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    QColor Color;

    void ShowOpen();
    void ShowSave();
    void ShowFont();
    void ShowColor();

private:
    void showFileDialog(bool save);
};

// Puts the dialog's file name, file title and flags back when it goes out of scope, unless the
// caller keeps what the dialog now holds: a dialog used for another purpose must not change the
// document's save target.
class KeepDialogFileName {
public:
    explicit KeepDialogFileName(CommonDialog& dialog)
        : dialog_(dialog), name_(dialog.FileName), title_(dialog.FileTitle), flags_(dialog.Flags)
    {
    }
    ~KeepDialogFileName()
    {
        if (restore_) {
            dialog_.FileName = name_;
            dialog_.FileTitle = title_;
            dialog_.Flags = flags_;
        }
    }
    KeepDialogFileName(const KeepDialogFileName&) = delete;
    KeepDialogFileName& operator=(const KeepDialogFileName&) = delete;
    void keepNewName() { restore_ = false; }

private:
    CommonDialog& dialog_;
    QString name_;
    QString title_;
    long flags_;
    bool restore_ = true;
};
