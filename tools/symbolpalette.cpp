#include "symbolpalette.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/sessionstate.h"
#include "commands/stylecolor.h"
#include "platform/richtextbox.h"
#include "platform/symbolfonts.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "symbolsets.h"
#include "twipsrect.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString SongTi = QStringLiteral("宋体");

constexpr int GridColumns = 12;
constexpr int CellTwips = 390;
constexpr double CellPoints = 15.75;
constexpr double PreviewPoints = 45;

const QColor HighlightColour(255, 128, 0);
const QColor PlainCellColour(255, 255, 255);

// The desktop's colours the window's design refers to.
enum class SystemColour { Window, WindowText, ButtonFace };

QColor systemColour(SystemColour which)
{
    const QPalette system = QApplication::palette();
    switch (which) {
    case SystemColour::Window: return system.color(QPalette::Base);
    case SystemColour::WindowText: return system.color(QPalette::Text);
    case SystemColour::ButtonFace: break;
    }
    return system.color(QPalette::Button);
}

// The back colour of the window style chosen; black before any is.
QColor styleBackColour(const std::optional<WindowStyle>& style)
{
    return style ? styleColour(*style) : QColor(Qt::black);
}

void setColours(QWidget& widget, const QColor& back, const QColor& text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void setBackColour(QWidget& widget, const QColor& back)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, back);
    widget.setPalette(palette);
}

void setFontFamily(QWidget& widget, const QString& family)
{
    QFont font = widget.font();
    font.setFamily(family);
    widget.setFont(font);
}

QLabel* boxedLabel(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// A tab strip whose twelve tabs stand in two rows above the pane the grid lies on.
class TabStripPane : public QWidget {
public:
    static constexpr int TabHeight = 24;
    static constexpr int TabsPerRow = 6;
    static constexpr int Rows = 2;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect pane = rect().adjusted(0, Rows * TabHeight, -1, -1);
        painter.fillRect(pane, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(pane);
    }
};

} // namespace

SymbolPalette::SymbolPalette(CommandContext& context, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("插入特殊符号"));
    setFont(QFont(SongTi, 9));
    setFixedSize(twipsRect(0, 0, 6435, 4155).size());
    // The back colour lies under the background picture.
    setBackColour(*this, styleBackColour(context.session().windowStyle));
    setAutoFillBackground(true);

    createTabStrip()->setGeometry(twipsRect(120, 105 - 30, 5025, 3800));
    createGrid()->setGeometry(twipsRect(240, 930, 4755, 2880));

    auto* hint = boxedLabel(QStringLiteral("\n▲点击选项\n卡选类型。\n▲点击字符\n直接插入。"),
                            twipsRect(5280, 120, 1005, 1125), this);
    setColours(*hint, systemColour(SystemColour::Window), systemColour(SystemColour::WindowText));

    preview_ = boxedLabel(cells_[0]->text(), twipsRect(5280, 1605, 1020, 960), this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setColours(*preview_, QColor(255, 192, 128), systemColour(SystemColour::WindowText));
    QFont previewFont = font();
    previewFont.setPointSizeF(PreviewPoints);
    preview_->setFont(previewFont);

    hexagramName_ = new QLabel(this);
    hexagramName_->setObjectName(QStringLiteral("hexagramName"));
    hexagramName_->setGeometry(twipsRect(5310, 2700, 1005, 585));
    hexagramName_->setWordWrap(true);
    QFont kai(QStringLiteral("楷体_GB2312"));
    kai.setPointSizeF(21.75);
    hexagramName_->setFont(kai);
    QPalette namePalette = hexagramName_->palette();
    namePalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    hexagramName_->setPalette(namePalette);

    auto* closeButton = new QPushButton(QStringLiteral("关  闭"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setGeometry(twipsRect(5400, 3540, 870, 324));
    QPalette buttonPalette = closeButton->palette();
    buttonPalette.setColor(QPalette::Button, QColor(212, 222, 244));
    closeButton->setPalette(buttonPalette);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    WindowPlacement::centre(*this);
}

QWidget* SymbolPalette::createTabStrip()
{
    auto* strip = new TabStripPane(this);
    tabs_ = new QButtonGroup(this);
    const int tabWidth = twipsRect(0, 0, 5025, 0).width() / TabStripPane::TabsPerRow;
    for (int tab = 1; tab <= SymbolSetCount; ++tab) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QStringLiteral("tab%1").arg(tab));
        button->setText(symbolSet(tab).caption);
        button->setCheckable(true);
        const int row = (tab - 1) / TabStripPane::TabsPerRow;
        const int column = (tab - 1) % TabStripPane::TabsPerRow;
        button->setGeometry(column * tabWidth, row * TabStripPane::TabHeight, tabWidth, TabStripPane::TabHeight);
        tabs_->addButton(button, tab);
    }
    tabs_->button(1)->setChecked(true);
    connect(tabs_, &QButtonGroup::idClicked, this, &SymbolPalette::chooseTab);
    return strip;
}

QWidget* SymbolPalette::createGrid()
{
    auto* grid = new QFrame(this);
    grid->setFrameStyle(QFrame::Box | QFrame::Sunken);
    setColours(*grid, systemColour(SystemColour::ButtonFace), systemColour(SystemColour::WindowText));

    QFont cellFont(SongTi);
    cellFont.setPointSizeF(CellPoints);
    const QStringList texts = startCellTexts();
    for (int cell = 0; cell < SymbolCellCount; ++cell) {
        auto* label = new QLabel(cell < texts.size() ? texts[cell] : QString(), grid);
        label->setObjectName(QStringLiteral("cell%1").arg(cell));
        label->setGeometry(twipsRect(30 + CellTwips * (cell % GridColumns), 120 + CellTwips * (cell / GridColumns),
                                     CellTwips, CellTwips));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(cellFont);
        setColours(*label, systemColour(SystemColour::Window), systemColour(SystemColour::WindowText));
        label->setMouseTracking(true);
        label->installEventFilter(this);
        cells_ << label;
    }
    return grid;
}

int SymbolPalette::selectedTab() const { return tabs_->checkedId(); }

void SymbolPalette::chooseTab(int tab)
{
    const SymbolSet& set = symbolSet(tab);
    hexagramName_->setVisible(tab == HexagramTab);
    for (QLabel* cell : cells_)
        setFontFamily(*cell, set.fontName);
    for (int cell = 0; cell < SymbolCellCount; ++cell)
        cells_[cell]->setText(cell < set.cells.size() ? set.cells[cell] : QString());
    // The highlighted cell shows another symbol now: the preview follows it.
    if (highlighted_ >= 0)
        pointAt(highlighted_);
}

void SymbolPalette::pointAt(int cell)
{
    const QString text = cells_[cell]->text();
    highlighted_ = text.isEmpty() ? -1 : cell;
    for (int i = 0; i < SymbolCellCount; ++i)
        setBackColour(*cells_[i], i == highlighted_ ? HighlightColour : PlainCellColour);
    // The preview shows the symbol highlighted last, in the font its cell showed it in.
    if (highlighted_ >= 0) {
        preview_->setText(text);
        setFontFamily(*preview_, cells_[cell]->font().family());
    }

    if (selectedTab() != HexagramTab)
        return;
    // A name once given stays on its cell, also on other tabs.
    const QString name = hexagramName(cell);
    if (!name.isEmpty())
        cells_[cell]->setToolTip(name);
    hexagramName_->setText(cells_[cell]->toolTip());
}

void SymbolPalette::insert(int cell)
{
    const QString text = cells_[cell]->text();
    if (text.isEmpty())
        return;
    RichTextBox& editor = context_.document().editor();
    const int tab = selectedTab();
    context_.document().runAsOneStep([&] {
        if (tab == HexagramTab || tab == GreekTab) {
            editor.setSelFontName(symbolSet(tab).fontName);
            editor.setSelText(text);
            editor.setSelFontName(SongTi);
        } else {
            editor.setSelFontName(SongTi);
            editor.setSelText(text);
        }
    });
}

bool SymbolPalette::eventFilter(QObject* watched, QEvent* event)
{
    const auto* label = qobject_cast<QLabel*>(watched);
    const int cell = label ? int(cells_.indexOf(label)) : -1;
    if (cell < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        pointAt(cell);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The second press of a double-click is no click of its own.
        secondPressOfDoubleClick_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool clicked = !secondPressOfDoubleClick_ && mouse->button() == Qt::LeftButton
            && label->rect().contains(mouse->position().toPoint());
        secondPressOfDoubleClick_ = false;
        // A click: pressed and let go on the same cell.
        if (clicked)
            insert(cell);
    }
    return QWidget::eventFilter(watched, event);
}

// The background picture, over the back colour.
void SymbolPalette::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
