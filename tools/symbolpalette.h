#pragma once
// The symbol palette "插入特殊符号": twelve tabs of symbol sets over a grid of 7 × 12 cells. The
// cell under the pointer is highlighted and shown large in the preview (on the hexagram tab with
// its name); a click puts the cell's text in place of the document's selection, in the font its
// tab needs, and leaves "宋体" for what is typed next. The palette stays above other windows until
// it is closed, and deletes itself then.

#include <QList>
#include <QWidget>

class CommandContext;
class QButtonGroup;
class QLabel;

class SymbolPalette : public QWidget {
    Q_OBJECT
public:
    explicit SymbolPalette(CommandContext& context, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* createTabStrip();
    QWidget* createGrid();
    void chooseTab(int tab);
    void pointAt(int cell);
    void insert(int cell);
    int selectedTab() const;

    CommandContext& context_;
    QButtonGroup* tabs_;
    QList<QLabel*> cells_;
    QLabel* preview_;
    QLabel* hexagramName_;
    int highlighted_ = -1; // none
    bool secondPressOfDoubleClick_ = false;
};
