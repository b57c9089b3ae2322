#pragma once
// The font dialog: the installed families by their names alone, the chosen family's styles, a
// size in points that may have a fraction (五号 is 10.5), strike-out and underline, and a sample.
// It opens on the family a requested name resolves to, so "宋体" opens on the Ming face.

#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

class FontChooser : public QDialog {
    Q_OBJECT
public:
    explicit FontChooser(const QFont& initial, QWidget* parent = nullptr);

    // The family, style, size and effects shown; a size that does not read as one is the
    // initial size.
    QFont chosenFont() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStyles();
    void showSample();

    double initialSize_;
    bool initialBold_;
    bool initialItalic_;
    QListWidget* families_;
    QListWidget* styles_;
    QLineEdit* size_;
    QListWidget* sizes_;
    QCheckBox* strikeOut_;
    QCheckBox* underline_;
    QLabel* sample_;
};
