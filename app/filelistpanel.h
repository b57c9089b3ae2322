#pragma once
// The file-list panel in band 文件列表: paths gathered from a multi-select dialog or dropped on
// the lists, in adding order or sorted, opened in the document with a double-click or dragged out
// as files. The panel keeps its lists itself and reports what the user asked of the document.

#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class FileListPanel : public QFrame {
    Q_OBJECT
public:
    explicit FileListPanel(QWidget* parent = nullptr);

    // Appends to both lists: the one in adding order and the sorted one.
    void addFiles(const QStringList& paths);
    void clear();
    // From the first gathering on, files may also be dropped on the lists.
    void acceptDroppedFiles();
    // The entry selected in the list shown; empty without one.
    QString selectedFile() const;
    bool insertsFiles() const;
    bool sorted() const;

    // Heading centred at the top, buttons at the bottom, the lists between, all as wide as the panel.
    void arrangeContents();
    int headingHeight() const;

    // The lists as shown to the user: in adding order, and sorted.
    QListWidget& list(bool sortedList) const { return *lists_[sortedList ? 1 : 0]; }
    QLabel& heading() const { return *heading_; }
    QFrame& buttonsFrame() const { return *buttons_; }
    QCheckBox& sortBox() const { return *sortBox_; }
    QCheckBox& insertBox() const { return *insertBox_; }
    QPushButton& addButton() const { return *addButton_; }
    QPushButton& removeButton() const { return *removeButton_; }
    QPushButton& clearButton() const { return *clearButton_; }
    QPushButton& openButton() const { return *openButton_; }

signals:
    void addRequested();
    void openRequested();

private:
    void showSorted(bool sorted);
    void removeSelected();

    QLabel* heading_;
    std::array<QListWidget*, 2> lists_{};
    QFrame* buttons_;
    QCheckBox* sortBox_;
    QCheckBox* insertBox_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QPushButton* clearButton_;
    QPushButton* openButton_;
};
