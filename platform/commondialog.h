#pragma once
// The common-dialog component: open, save, font and colour dialogs whose settings persist between
// uses. Each procedure sets only what it names. A cancelled dialog throws
// AppError(ErrorNumber::DialogCancelled), which ends the calling procedure without a message.

#include <QColor>
#include <QString>

class CommonDialog {
public:
    // OFN flag: several files may be chosen; FileName then holds the folder and the names,
    // each name preceded by a NUL character (one chosen file: its full path).
    static constexpr long AllowMultiSelect = 0x200;

    QString FileName;
    QString FileTitle;
    QString Filter;
    int FilterIndex = 1;
    QString DialogTitle;
    long Flags = 0;
    int MaxFileSize = 260;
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
