#pragma once
// The find-and-replace window: a topmost tool window over the document. Its buttons search the
// document from its caret (查找下一个, 全文查找) and replace one match per click or every match at
// once (替    换, 全部替换). Matches are marked by a highlight of the window's own, which leaves
// the document's formats, its selection and its undo history alone and goes when the window
// closes. The window deletes itself when
// closed; the texts of its two boxes and its options outlive it, in the main window's FindMemory.

#include "commands/commandcontext.h"

#include <QTextCharFormat>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RichTextBox;

// Stands for a line break in the single-line boxes.
inline constexpr QChar LineBreakGlyph = u'↙';

class FindWindow : public QWidget {
    Q_OBJECT
public:
    explicit FindWindow(CommandContext& context, QWidget* parent = nullptr);

    // What an opening command sets before the window shows: its caption, the replace box with
    // its label, and the replace buttons it enables (a command never disables one).
    void setUp(FindMode mode);

    // Matches counted by find next or replaced one by one since the last end-of-run message.
    int matchCount() const { return matchCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Mark { Found, Replaced };

    void load();
    void findNext();
    void findAll();
    void replaceNext();
    void replaceAll();
    void findBoxChanged(const QString& text);
    void replaceBoxChanged(const QString& text);
    void optionBoxChanged();
    void searchPlaceChosen();
    // Searches from the caret to the end; a match becomes the selection.
    void searchOnward();
    bool selectionIsCurrentMatch() const;
    Qt::CaseSensitivity comparison() const;
    void mark(int start, int length, Mark mark);
    static QTextCharFormat markLook(Mark kind);

    CommandContext& context_;
    RichTextBox& editor_;

    QLineEdit* findBox_;
    QLineEdit* replaceBox_;
    QLabel* replaceLabel_;
    QCheckBox* wholeWordBox_;
    QCheckBox* matchCaseBox_;
    QRadioButton* fromTopButton_;
    QRadioButton* onwardButton_;
    QPushButton* findNextButton_;
    QPushButton* findAllButton_;
    QPushButton* replaceButton_;
    QPushButton* replaceAllButton_;

    // The boxes' texts with every "↙" as CR LF, and the copies one operation works with.
    QString findText_;
    QString replaceText_;
    QString findTextCopy_;
    QString replaceTextCopy_;
    int matchCount_ = 0;
};
