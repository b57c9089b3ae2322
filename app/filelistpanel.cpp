#include "app/filelistpanel.h"

#include "app/droppedfiles.h"

#include <QCheckBox>
#include <QCollator>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {

const QString ListTip = QStringLiteral("双击打开文件");

// Chinese names by their pinyin, letters without regard to case.
const QCollator& listCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Chinese, QLocale::China));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// QListWidget sorts by code points; the sorted list takes each entry at its place itself, after
// the entries that compare equal to it.
void addSorted(QListWidget* list, const QString& entry)
{
    const QCollator& collator = listCollator();
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (collator.compare(list->item(middle)->text(), entry) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    list->insertItem(low, entry);
}

// A list whose entries are dragged out as the files they name, for a file manager or another
// program to take. They are copied out: an entry stays in its list whatever the taker does.
class PathList : public QListWidget {
public:
    explicit PathList(QWidget* parent) : QListWidget(parent) { setDragEnabled(true); }

protected:
    QStringList mimeTypes() const override { return {QStringLiteral("text/uri-list")}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        QList<QUrl> files;
        for (const QListWidgetItem* item : items)
            files << QUrl::fromLocalFile(item->text());
        auto* data = new QMimeData;
        data->setUrls(files);
        return data;
    }
    void startDrag(Qt::DropActions) override { QListWidget::startDrag(Qt::CopyAction); }
};

// Takes drops of files on a list once the list accepts drops; an entry dragged from the lists
// themselves is listed already.
class ListDrops : public QObject {
public:
    ListDrops(FileListPanel* panel, QWidget* viewport) : QObject(viewport), panel_(panel) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            auto* source = qobject_cast<QWidget*>(drag->source());
            if ((source && panel_->isAncestorOf(source)) || DroppedFiles(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            panel_->addFiles(DroppedFiles(drop->mimeData()));
            drop->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }

private:
    FileListPanel* panel_;
};

} // namespace

FileListPanel::FileListPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fileListPanel"));
    resize(180, 400);
    heading_ = new QLabel(QStringLiteral("文 件 列 表"), this);
    heading_->adjustSize();
    for (int i = 0; i < 2; ++i) {
        lists_[i] = new PathList(this);
        lists_[i]->setToolTip(ListTip);
        lists_[i]->setGeometry(0, 2 * heading_->height(), width(), 240);
        lists_[i]->viewport()->installEventFilter(new ListDrops(this, lists_[i]->viewport()));
        connect(lists_[i], &QListWidget::itemDoubleClicked, this, &FileListPanel::openRequested);
    }
    lists_[1]->hide();

    buttons_ = new QFrame(this);
    sortBox_ = new QCheckBox(QStringLiteral("列表项排序"), buttons_);
    insertBox_ = new QCheckBox(QStringLiteral("文件插入"), buttons_);
    insertBox_->setToolTip(QStringLiteral("以插入方式打开文件"));
    addButton_ = new QPushButton(QStringLiteral("加入列表项"), buttons_);
    removeButton_ = new QPushButton(QStringLiteral("删除列表项"), buttons_);
    clearButton_ = new QPushButton(QStringLiteral("全部清除"), buttons_);
    openButton_ = new QPushButton(QStringLiteral("打开文件"), buttons_);
    auto* grid = new QGridLayout(buttons_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(sortBox_, 0, 0);
    grid->addWidget(insertBox_, 0, 1);
    grid->addWidget(addButton_, 1, 0);
    grid->addWidget(removeButton_, 1, 1);
    grid->addWidget(clearButton_, 2, 0);
    grid->addWidget(openButton_, 2, 1);
    buttons_->setGeometry(0, height() - buttons_->sizeHint().height(), width(), buttons_->sizeHint().height());

    // The band is at least as wide as the panel's buttons.
    setMinimumWidth(std::max(0, buttons_->minimumSizeHint().width()));

    connect(sortBox_, &QCheckBox::toggled, this, &FileListPanel::showSorted);
    connect(addButton_, &QPushButton::clicked, this, &FileListPanel::addRequested);
    connect(removeButton_, &QPushButton::clicked, this, &FileListPanel::removeSelected);
    connect(clearButton_, &QPushButton::clicked, this, &FileListPanel::clear);
    connect(openButton_, &QPushButton::clicked, this, &FileListPanel::openRequested);
}

void FileListPanel::addFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        lists_[0]->addItem(path);
        addSorted(lists_[1], path);
    }
}

void FileListPanel::clear()
{
    lists_[0]->clear();
    lists_[1]->clear();
}

void FileListPanel::acceptDroppedFiles()
{
    for (QListWidget* list : lists_) {
        list->setAcceptDrops(true);
        list->viewport()->setAcceptDrops(true);
    }
}

QString FileListPanel::selectedFile() const
{
    const QList<QListWidgetItem*> selected = list(sorted()).selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

bool FileListPanel::insertsFiles() const { return insertBox_->isChecked(); }

bool FileListPanel::sorted() const { return sortBox_->isChecked(); }

// The list shown is filled again from the other one.
void FileListPanel::showSorted(bool sorted)
{
    QListWidget* shown = lists_[sorted ? 1 : 0];
    QListWidget* other = lists_[sorted ? 0 : 1];
    other->hide();
    shown->show();
    shown->clear();
    for (int row = 0; row < other->count(); ++row) {
        if (sorted)
            addSorted(shown, other->item(row)->text());
        else
            shown->addItem(other->item(row)->text());
    }
}

void FileListPanel::removeSelected()
{
    const QList<QListWidgetItem*> selected = list(sorted()).selectedItems();
    if (!selected.isEmpty())
        delete selected.first();
}

int FileListPanel::headingHeight() const { return heading_->sizeHint().height(); }

void FileListPanel::arrangeContents()
{
    heading_->adjustSize();
    const int h = heading_->height();
    heading_->move((width() - heading_->width()) / 2, h / 2);
    const int buttonsHeight = buttons_->layout() ? buttons_->sizeHint().height() : buttons_->height();
    buttons_->setGeometry(0, height() - buttonsHeight, width(), buttonsHeight);
    const int listTop = heading_->y() + h;
    for (QListWidget* list : lists_)
        list->setGeometry(0, listTop, width(), std::max(0, buttons_->y() - listTop));
}
