/*
 * Builds a window's menu bar, status bar, popup menus, toolbars and a left dock panel from a
 * BarLayout, and gives callers Band and Tool handles to them by key. A tool may appear on several
 * bands. Each appearance is a ToolPlacement owned by ActiveBar::Private; Tool setters change every
 * placement the handle holds, and its getters read the first. Clicks, typing, list picks, toolbars
 * the user closes or opens, and shortcut keys come out as the bar's signals. The constructor
 * gathers shortcut texts before it places tools, since placements copy them. It makes every band
 * before placing any tool, so popup openers find their menus, and it adds shortcuts last, when
 * tools can be looked up.
 */
#include "activebar.h"

#include "platform/glyphicon.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

// One appearance of a tool on one band. Its pointers do not own what they point to: placements
// belong to Private, and widgets and actions to their Qt parents.
struct ToolPlacement {
    ToolLayout layout;
    BandData* band = nullptr;
    QAction* action = nullptr; // buttons, menu items, submenus and boxes on toolbars
    QWidget* box = nullptr; // combo, edit and pane tools
    // The text shown, without the shortcut keys.
    QString caption;
    // Shortcut text shown after a tab, on menu items only.
    QString keysText;
    // The mark as the program last set it; a click puts the action back to this value.
    bool checked = false;
    // Boxes: the text before the user's typing, whether they typed since, and whether they
    // pressed Return.
    QString settledText;
    bool typed = false;
    bool returned = false;
};

// One band, owned by Private. byKey finds a tool's placement on this band only, while tools keeps
// every placement in layout order, unkeyed ones and separators included.
struct BandData {
    BandLayout layout;
    QWidget* widget = nullptr;
    QList<ToolPlacement*> tools;
    QHash<BarKey, ToolPlacement*> byKey;
    // Visibility as the program or the user last set it, read by Width and Height even while the
    // window itself is hidden.
    bool visible = true;
    // Set while setVisible changes the widget, so followVisibility does not take that change for
    // the user's.
    bool programChange = false;
    // The indent setLeft last stored; Left returns it for a top band without tools.
    int leftTwips = 0;
};

namespace {

// 1440 twips to the inch: at 96 dpi a pixel is 15 twips. Without a widget 96 dpi is assumed.
double twipsPerPixel(const QWidget* w) { return 1440.0 / (w ? w->logicalDpiX() : 96); }

int toTwips(const QWidget* w, int pixels) { return qRound(pixels * twipsPerPixel(w)); }

// A key the layout does not have is a fault of the program, not of what the user did.
[[noreturn]] void missing(const char* what, BarKey key, const QString& where = {})
{
    // qFatal ends the program.
    qFatal("the bar has no %s with key %d%s", what, key,
           where.isEmpty() ? "" : qPrintable(QStringLiteral(" (") + where + u')'));
}

bool inMenu(const ToolPlacement& p)
{
    return p.band->layout.kind == BandKind::Popup || p.band->layout.kind == BandKind::MenuBar;
}

// The theme's icon for a standard action when the theme has one, else the tool's own glyph.
QIcon toolIcon(const ToolLayout& t, const QString& caption)
{
    if (!t.themeIcon.isEmpty() && QIcon::hasThemeIcon(t.themeIcon))
        return QIcon::fromTheme(t.themeIcon);
    return glyphIcon(t.icon.isEmpty() ? caption : t.icon, t.iconFamily);
}

void showCaption(ToolPlacement& p)
{
    if (p.layout.kind == ToolKind::Separator)
        return;
    // Menu items get the caption, a tab and the keys, so Qt sets the keys in the shortcut column,
    // as in "Copy\tCtrl+C"; toolbar actions get the caption alone.
    if (p.action)
        p.action->setText(inMenu(p) && !p.keysText.isEmpty() ? p.caption + u'\t' + p.keysText : p.caption);
    if (auto* label = qobject_cast<QLabel*>(p.box))
        label->setText(p.caption);
}

} // namespace

// ---- Tool -------------------------------------------------------------------------------------

ToolPlacement& Tool::first() const { return *placements_.first(); }

BarKey Tool::key() const { return first().layout.key; }

QString Tool::Name() const { return first().layout.name; }

QString Tool::Caption() const { return first().caption; }

// Setters change every placement, so the menu and toolbar copies of a tool stay alike.
void Tool::setCaption(const QString& caption) const
{
    for (ToolPlacement* p : placements_) {
        p->caption = caption;
        showCaption(*p);
    }
}

bool Tool::Checked() const { return first().checked; }

void Tool::setChecked(bool checked) const
{
    for (ToolPlacement* p : placements_) {
        p->checked = checked;
        // An action becomes checkable only when first checked; clearing the mark of a plain button
        // leaves it uncheckable, so it shows no mark.
        if (p->action && (checked || p->action->isCheckable())) {
            p->action->setCheckable(true);
            p->action->setChecked(checked);
        }
    }
}

bool Tool::Enabled() const
{
    const ToolPlacement& p = first();
    // A placement with neither an action nor a box, such as a separator on a status bar, reads as
    // disabled.
    return p.action ? p.action->isEnabled() : p.box && p.box->isEnabled();
}

void Tool::setEnabled(bool enabled) const
{
    for (ToolPlacement* p : placements_) {
        if (p->action)
            p->action->setEnabled(enabled);
        if (p->box)
            p->box->setEnabled(enabled);
    }
}

bool Tool::Visible() const
{
    const ToolPlacement& p = first();
    // isHidden, not isVisible, so a box on a hidden band still reads as visible unless hidden
    // itself.
    return p.action ? p.action->isVisible() : p.box && !p.box->isHidden();
}

void Tool::setVisible(bool visible) const
{
    for (ToolPlacement* p : placements_) {
        // A box on a toolbar is hidden through the toolbar's action for it, as QToolBar needs;
        // only a box without an action, such as a status pane, is hidden directly.
        if (p->action)
            p->action->setVisible(visible);
        else if (p->box)
            p->box->setVisible(visible);
    }
}

QString Tool::Text() const
{
    const ToolPlacement& p = first();
    // What the box shows, typing not yet entered included.
    if (auto* combo = qobject_cast<QComboBox*>(p.box))
        return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(p.box))
        return edit->text();
    return p.caption;
}

namespace {

// Text set here raises no textEdited, so no TextChange follows.
void showText(ToolPlacement& p, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(p.box))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(p.box))
        edit->setText(text);
}

} // namespace

void Tool::setText(const QString& text) const
{
    for (ToolPlacement* p : placements_) {
        showText(*p, text);
        // The new text becomes the settled one that undoTyping returns to; clearing typed keeps
        // the next editingFinished from raising TextEntered.
        p->settledText = text;
        p->typed = false;
    }
}

void Tool::undoTyping() const
{
    for (ToolPlacement* p : placements_) {
        // Puts back the text from before the typing in every placement; with typed cleared,
        // leaving the box raises no TextEntered.
        showText(*p, p->settledText);
        p->typed = false;
    }
}

void Tool::AddItem(const QString& entry) const
{
    for (ToolPlacement* p : placements_)
        if (auto* combo = qobject_cast<QComboBox*>(p->box)) {
            const QString text = combo->currentText();
            combo->addItem(entry);
            combo->setEditText(text); // adding to the list never changes the box's text
        }
}

void Tool::AddItems(const QStringList& entries) const
{
    for (ToolPlacement* p : placements_)
        if (auto* combo = qobject_cast<QComboBox*>(p->box)) {
            const QString text = combo->currentText();
            combo->addItems(entries);
            combo->setEditText(text);
        }
}

QStringList Tool::items() const
{
    QStringList list;
    // Only the first placement's list is read.
    if (auto* combo = qobject_cast<QComboBox*>(first().box))
        for (int i = 0; i < combo->count(); ++i)
            list << combo->itemText(i);
    return list;
}

QWidget* Tool::widget() const
{
    const ToolPlacement& p = first();
    if (p.box)
        return p.box;
    // A toolbar button's widget comes from its toolbar; a menu item has no widget and gives
    // nullptr.
    if (auto* bar = qobject_cast<QToolBar*>(p.band->widget))
        return bar->widgetForAction(p.action);
    return nullptr;
}

// ---- Band -------------------------------------------------------------------------------------

BarKey Band::key() const { return data_->layout.key; }

QString Band::Name() const { return data_->layout.name; }

bool Band::Visible() const { return data_->visible; }

void Band::setVisible(bool visible) const
{
    // A popup is shown only by PopupMenu, so its visibility is not set.
    if (data_->layout.kind == BandKind::Popup)
        return;
    // programChange brackets the change so the toolbar's visibilityChanged it causes raises no
    // band event.
    data_->programChange = true;
    data_->visible = visible;
    data_->widget->setVisible(visible);
    data_->programChange = false;
}

Tool Band::tool(BarKey key) const
{
    ToolPlacement* p = data_->byKey.value(key);
    if (!p)
        missing("tool", key, QStringLiteral("on band ") + data_->layout.name);
    return Tool({p});
}

QList<Tool> Band::tools() const
{
    QList<Tool> tools;
    // Tools without a key are left out.
    for (ToolPlacement* p : data_->tools)
        if (p->layout.key != NoKey)
            tools << Tool({p});
    return tools;
}

int Band::Left() const
{
    // Only a top band without tools answers with the stored indent; any other band reports where
    // its widget sits, in twips.
    if (!data_->layout.tools.isEmpty() || data_->layout.dock != BandDock::Top)
        return toTwips(data_->widget, data_->widget->x());
    return data_->leftTwips;
}

// A top band without tools keeps its place in the rows; its left is the indent of what it holds.
void Band::setLeft(int twips) const
{
    data_->leftTwips = twips;
    if (auto* bar = qobject_cast<QToolBar*>(data_->widget))
        bar->setContentsMargins(qRound(twips / twipsPerPixel(bar)), 0, 0, 0);
}

int Band::Top() const { return toTwips(data_->widget, data_->widget->y()); }

// A hidden band takes no room, so its width and height are 0.
int Band::Width() const { return data_->visible ? toTwips(data_->widget, data_->widget->width()) : 0; }

int Band::Height() const { return data_->visible ? toTwips(data_->widget, data_->widget->height()) : 0; }

void Band::PopupMenu() const
{
    // The popup opens at the mouse pointer; other bands ignore the call.
    if (auto* menu = qobject_cast<QMenu*>(data_->widget))
        menu->popup(QCursor::pos());
}

void Band::host(QWidget* control) const
{
    // A toolbar takes the control as one more item, a dock panel as its whole content; other bands
    // ignore it.
    if (auto* bar = qobject_cast<QToolBar*>(data_->widget))
        bar->addWidget(control);
    else if (auto* dock = qobject_cast<QDockWidget*>(data_->widget))
        dock->setWidget(control);
}

QWidget* Band::widget() const { return data_->widget; }

// ---- ActiveBar --------------------------------------------------------------------------------

struct ActiveBar::Private {
    // The public object, which emits the signals and is the context of every connection.
    ActiveBar* bar = nullptr;
    QMainWindow* window = nullptr;
    QWidget* clientArea = nullptr;
    QWidget* clientControl = nullptr;
    std::vector<std::unique_ptr<BandData>> bands;
    // Owns every placement; bands and handles hold raw pointers into it.
    std::vector<std::unique_ptr<ToolPlacement>> placements;
    QHash<BarKey, BandData*> bandByKey;
    // Each key's placements in the order bands and their tools were placed.
    QHash<BarKey, QList<ToolPlacement*>> placementsByKey;
    QHash<BarKey, QString> keysTextOf; // the shortcut keys a menu item shows beside its caption
    // The first key combination of each shortcut, kept from the client control by eventFilter.
    QList<QKeyCombination> reservedKeys;
    QList<const QObject*> tipless; // buttons that show no tip

    void makeBands(const QList<BandLayout>& layouts);
    void placeTools(BandData& band);
    ToolPlacement& newPlacement(BandData& band, const ToolLayout& t);
    void addSeparator(ToolPlacement& p);
    void addPane(ToolPlacement& p);
    void addBox(ToolPlacement& p);
    void addPopupOpener(ToolPlacement& p);
    void addButton(ToolPlacement& p);
    void followVisibility(BandData& band);
    void addShortcuts(const QList<ShortcutLayout>& shortcuts);
};

namespace {

QWidget* makeBandWidget(QMainWindow* window, const BandLayout& layout)
{
    // The menu bar and status bar are the window's own; a popup is a menu parented to the window
    // but placed nowhere.
    switch (layout.kind) {
    case BandKind::MenuBar: return window->menuBar();
    case BandKind::StatusBar: return window->statusBar();
    case BandKind::Popup: {
        auto* menu = new QMenu(layout.caption, window);
        menu->setObjectName(layout.name);
        return menu;
    }
    case BandKind::Toolbar: break;
    }
    if (layout.dock == BandDock::Left && layout.tools.isEmpty()) {
        auto* dock = new QDockWidget(layout.caption, window);
        dock->setObjectName(layout.name);
        // A plain band: the panel draws its own heading. An empty layout gives the title bar a
        // size of nothing (a bare widget would give no size at all).
        auto* noTitle = new QWidget(dock);
        (new QHBoxLayout(noTitle))->setContentsMargins(0, 0, 0, 0);
        dock->setTitleBarWidget(noTitle);
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        return dock;
    }
    auto* bar = new QToolBar(layout.caption, window);
    bar->setObjectName(layout.name);
    const Qt::ToolBarArea area = layout.dock == BandDock::Bottom ? Qt::BottomToolBarArea
        : layout.dock == BandDock::Left                          ? Qt::LeftToolBarArea
                                                                 : Qt::TopToolBarArea;
    // A break is added only when the window already has a toolbar, so the first top band opens no
    // empty row.
    if (layout.newRow && area == Qt::TopToolBarArea && !window->findChildren<QToolBar*>().isEmpty())
        window->addToolBarBreak(area);
    window->addToolBar(area, bar);
    // A band without tools holds a hosted control and stays where it is put.
    if (layout.tools.isEmpty()) {
        bar->setMovable(false);
        bar->setFloatable(false);
    }
    return bar;
}

// A combo box that tells a pick from its list apart from a step through the list with the arrow
// keys or the wheel, after which the user is not done with the box.
class BarCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    bool stepping() const { return stepping_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // stepping_ is true only while the base handler runs, so an activated signal raised from
        // inside it sees a step; the rollback puts it back to false.
        const QScopedValueRollback step(stepping_, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback step(stepping_, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool stepping_ = false;
};

// True when the keyboard is in the box, or in the list it opened.
bool holdsFocus(const QWidget* box)
{
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (w == box)
            return true;
    return false;
}

QWidget* makeBox(const ToolLayout& t, QWidget* parent)
{
    switch (t.kind) {
    case ToolKind::Combo: {
        auto* combo = new BarCombo(parent);
        combo->setEditable(true);
        // NoInsert: Return does not add the typed text to the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(t.boxWidth);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setEditText(t.text);
        combo->setToolTip(t.tip);
        combo->setObjectName(t.name);
        return combo;
    }
    case ToolKind::Edit: {
        auto* edit = new QLineEdit(t.text, parent);
        // Wide enough for seven zeros in the box's font.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        edit->setToolTip(t.tip);
        edit->setObjectName(t.name);
        return edit;
    }
    case ToolKind::Pane: {
        auto* label = new QLabel(parent);
        // The label is at least as wide as a fixed sample text in its font.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("文本内码: 不确定    ")));
        label->setObjectName(t.name);
        return label;
    }
    default: return nullptr;
    }
}

} // namespace

ActiveBar::ActiveBar(QMainWindow* window, const BarLayout& layout) : QObject(window), d(std::make_unique<Private>())
{
    d->bar = this;
    d->window = window;
    // The client area becomes the central widget; the window owns the ActiveBar as its QObject
    // parent.
    d->clientArea = new QWidget(window);
    d->clientArea->setObjectName(QStringLiteral("clientArea"));
    window->setCentralWidget(d->clientArea);

    for (const ShortcutLayout& s : layout.shortcuts) {
        QStringList texts;
        for (const QKeySequence& k : s.keys) {
            texts << k.toString(QKeySequence::NativeText);
            // Only the first key combination of each sequence is reserved: a chord such as Ctrl+K,
            // Ctrl+D reserves Ctrl+K.
            d->reservedKeys << k[0];
        }
        // Several shortcuts of a tool show together, as "Ctrl+Y, Ctrl+Shift+Z".
        d->keysTextOf[s.tool] = texts.join(QStringLiteral(", "));
    }
    d->makeBands(layout.bands);
    for (auto& band : d->bands) {
        d->placeTools(*band);
        d->followVisibility(*band);
    }
    d->addShortcuts(layout.shortcuts);
}

void ActiveBar::Private::makeBands(const QList<BandLayout>& layouts)
{
    for (const BandLayout& layout : layouts) {
        auto data = std::make_unique<BandData>();
        data->layout = layout;
        data->widget = makeBandWidget(window, layout);
        // A later band with the same key replaces the earlier one in bandByKey; both stay owned.
        bandByKey.insert(layout.key, data.get());
        bands.push_back(std::move(data));
    }
}

void ActiveBar::Private::placeTools(BandData& band)
{
    for (const ToolLayout& t : band.layout.tools) {
        ToolPlacement& p = newPlacement(band, t);
        // Combo and edit tools go to addBox; a button that opens a popup becomes an opener.
        if (t.kind == ToolKind::Separator)
            addSeparator(p);
        else if (t.kind == ToolKind::Pane)
            addPane(p);
        else if (t.kind != ToolKind::Button)
            addBox(p);
        else if (t.opens)
            addPopupOpener(p);
        else
            addButton(p);
        if (p.action && t.kind != ToolKind::Separator)
            p.action->setObjectName(band.layout.name + u'/' + t.name);
        showCaption(p);
        if (t.hidden)
            Tool({&p}).setVisible(false);
        if (t.checked)
            Tool({&p}).setChecked(true);
        if (t.key != NoKey) {
            // byKey serves Band::tool for this band only; placementsByKey gathers the key across
            // all bands for ActiveBar::tool.
            band.byKey.insert(t.key, &p);
            placementsByKey[t.key] << &p;
        }
        band.tools << &p;
    }
    band.visible = band.layout.visible;
    // Popups are never hidden here; a menu shows only when opened.
    if (!band.layout.visible && band.layout.kind != BandKind::Popup)
        band.widget->setVisible(false);
}

ToolPlacement& ActiveBar::Private::newPlacement(BandData& band, const ToolLayout& t)
{
    auto placement = std::make_unique<ToolPlacement>();
    ToolPlacement& p = *placement;
    p.layout = t;
    p.band = &band;
    // A status pane starts blank; any other tool shows its name when it has no caption. A
    // separator shows no text, whatever its name.
    const bool blank = t.kind == ToolKind::Pane || t.kind == ToolKind::Separator;
    // A button named "Save" without a caption shows "Save"; a pane stays blank until given text.
    p.caption = t.caption.isEmpty() && !blank ? t.name : t.caption;
    p.keysText = keysTextOf.value(t.key);
    placements.push_back(std::move(placement));
    return p;
}

void ActiveBar::Private::addSeparator(ToolPlacement& p)
{
    // A separator on a menu bar, status bar or dock band gets no action, so nothing shows.
    if (auto* menu = qobject_cast<QMenu*>(p.band->widget))
        p.action = menu->addSeparator();
    else if (auto* toolBar = qobject_cast<QToolBar*>(p.band->widget))
        p.action = toolBar->addSeparator();
}

void ActiveBar::Private::addPane(ToolPlacement& p)
{
    p.box = makeBox(p.layout, p.band->widget);
    // On a status bar the pane is added as a normal item; on any other band the label only has
    // that band as parent.
    if (auto* statusBar = qobject_cast<QStatusBar*>(p.band->widget))
        statusBar->addWidget(p.box);
}

void ActiveBar::Private::addBox(ToolPlacement& p)
{
    p.box = makeBox(p.layout, p.band->widget);
    // On a toolbar the box is wrapped in the toolbar's widget action, which the Tool setters show,
    // hide and enable.
    if (auto* toolBar = qobject_cast<QToolBar*>(p.band->widget))
        p.action = toolBar->addWidget(p.box);
    p.settledText = p.layout.text;
    ToolPlacement* placement = &p;
    auto* combo = dynamic_cast<BarCombo*>(p.box);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(p.box);
    // A kind makeBox does not build leaves no box and no line edit, so no connections are made.
    if (!line)
        return;
    if (combo) {
        // activated comes from the user's picks only. settledText is updated after the signal, so
        // during ComboSelChange it still holds the text from before the pick.
        connect(combo, &QComboBox::activated, bar, [this, placement, combo] {
            placement->typed = false;
            emit bar->ComboSelChange(Tool({placement}));
            placement->settledText = combo->currentText();
            // A step through the list with the keys or the wheel keeps the keyboard in the box;
            // an entry typed in full and left with the focus keeps it where the user took it.
            if (!combo->stepping() && holdsFocus(combo)) {
                // Clearing returned keeps a later editingFinished from raising BoxFinished again
                // for the same Return.
                placement->returned = false;
                emit bar->BoxFinished(Tool({placement}));
            }
        });
    }
    connect(line, &QLineEdit::textEdited, bar, [this, placement] {
        // textEdited comes from the user's typing only, so setText never marks the box as typed.
        placement->typed = true;
        emit bar->TextChange(Tool({placement}));
    });
    // returnPressed comes before editingFinished, so this flag tells a Return from a loss of
    // focus.
    connect(line, &QLineEdit::returnPressed, bar, [placement] { placement->returned = true; });
    connect(line, &QLineEdit::editingFinished, bar, [this, placement, line] {
        // TextEntered is raised only after typing, and the entered text becomes the settled one.
        // BoxFinished needs a Return, so leaving the box with the mouse or Tab raises TextEntered
        // alone.
        if (placement->typed) {
            placement->typed = false;
            emit bar->TextEntered(Tool({placement}));
            placement->settledText = line->text();
        }
        if (placement->returned) {
            placement->returned = false;
            emit bar->BoxFinished(Tool({placement}));
        }
    });
}

void ActiveBar::Private::addPopupOpener(ToolPlacement& p)
{
    const ToolLayout& t = p.layout;
    // The opened band must be a popup; makeBands has made every band before any opener is placed,
    // and any other key is fatal.
    BandData* opened = bandByKey.value(*t.opens);
    auto* sub = opened ? qobject_cast<QMenu*>(opened->widget) : nullptr;
    if (!sub)
        missing("popup band", *t.opens, QStringLiteral("opened by ") + t.name);
    if (auto* menu = qobject_cast<QMenu*>(p.band->widget)) {
        // The submenu's own menuAction is used, so this placement's caption, enabling and
        // visibility act on the popup's entry wherever it is added.
        p.action = sub->menuAction();
        if (!t.plain)
            p.action->setIcon(toolIcon(t, p.caption));
        menu->addAction(p.action);
    } else if (auto* menuBar = qobject_cast<QMenuBar*>(p.band->widget)) {
        p.action = sub->menuAction();
        menuBar->addAction(p.action);
    } else if (auto* toolBar = qobject_cast<QToolBar*>(p.band->widget)) {
        // A button that opens its popup at once, its face showing the tool.
        auto* button = new QToolButton(toolBar);
        p.action = toolBar->addWidget(button);
        // The face is an action of the button's own, while the toolbar's widget action carries the
        // placement's visibility and enabling.
        auto* face = new QAction(button);
        face->setIcon(toolIcon(t, p.caption));
        face->setToolTip(t.tip.isEmpty() ? p.caption : t.tip);
        face->setText(p.caption);
        button->setDefaultAction(face);
        button->setMenu(sub);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(t.captionShown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

void ActiveBar::Private::addButton(ToolPlacement& p)
{
    const ToolLayout& t = p.layout;
    // On a status bar or dock band the action is added nowhere, but click can still trigger it.
    p.action = new QAction(p.band->widget);
    if (auto* toolBar = qobject_cast<QToolBar*>(p.band->widget)) {
        p.action->setIcon(toolIcon(t, p.caption));
        p.action->setToolTip(t.tip.isEmpty() ? p.caption : t.tip);
        toolBar->addAction(p.action);
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(p.action))) {
            button->setToolButtonStyle(t.captionShown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
            // A button shows its action's text as tip when the action has none.
            if (t.noTip) {
                // eventFilter swallows ToolTip events for buttons in tipless.
                tipless << button;
                button->installEventFilter(bar);
            }
        }
    } else if (auto* menu = qobject_cast<QMenu*>(p.band->widget)) {
        if (!t.plain)
            p.action->setIcon(toolIcon(t, p.caption));
        menu->addAction(p.action);
    } else if (auto* menuBar = qobject_cast<QMenuBar*>(p.band->widget)) {
        menuBar->addAction(p.action);
    }
    ToolPlacement* placement = &p;
    connect(p.action, &QAction::triggered, bar, [this, placement] {
        // A click never flips a mark by itself: the command sets it if it wants to.
        if (placement->action->isCheckable())
            placement->action->setChecked(placement->checked);
        emit bar->ToolClick(Tool({placement}));
    });
}

// A toolbar closed or opened by the user raises the band's events; the program's own changes do not.
void ActiveBar::Private::followVisibility(BandData& band)
{
    auto* toolBar = qobject_cast<QToolBar*>(band.widget);
    if (!toolBar)
        return;
    BandData* b = &band;
    connect(toolBar, &QToolBar::visibilityChanged, bar, [this, b](bool shown) {
        // Ignored: the program's own changes, no real change, and toolbars hidden along with a
        // hidden or minimized window, since the user closed none of them.
        if (b->programChange || shown == b->visible || !window->isVisible() || window->isMinimized())
            return;
        b->visible = shown;
        if (shown)
            emit bar->BandOpen(Band(b));
        else
            emit bar->BandClose(Band(b));
    });
}

// One action of the window per tool with keys, so the keys work whichever band shows the tool.
void ActiveBar::Private::addShortcuts(const QList<ShortcutLayout>& shortcuts)
{
    for (const ShortcutLayout& s : shortcuts) {
        // tool prefers toolbar placements, so Enabled reads a toolbar copy when there is one; a
        // shortcut naming no tool is fatal.
        const Tool tool = bar->tool(s.tool);
        auto* carrier = new QAction(window);
        carrier->setObjectName(QStringLiteral("shortcut/") + tool.Name());
        carrier->setShortcuts(s.keys);
        carrier->setShortcutContext(Qt::WindowShortcut);
        window->addAction(carrier);
        connect(carrier, &QAction::triggered, bar, [this, tool] {
            // The keys of a disabled tool do nothing.
            if (tool.Enabled())
                emit bar->ToolClick(tool);
        });
    }
}

ActiveBar::~ActiveBar() = default;

Band ActiveBar::band(BarKey key) const
{
    BandData* b = d->bandByKey.value(key);
    if (!b)
        missing("band", key);
    return Band(b);
}

Tool ActiveBar::tool(BarKey key) const
{
    const QList<ToolPlacement*> all = d->placementsByKey.value(key);
    if (all.isEmpty())
        missing("tool", key);
    QList<ToolPlacement*> onToolbars;
    for (ToolPlacement* p : all)
        if (p->band->layout.kind == BandKind::Toolbar || p->band->layout.kind == BandKind::StatusBar)
            onToolbars << p;
    return Tool(onToolbars.isEmpty() ? all : onToolbars);
}

QList<Band> ActiveBar::bands() const
{
    QList<Band> bands;
    for (const auto& b : d->bands)
        bands << Band(b.get());
    return bands;
}

void ActiveBar::setClientControl(QWidget* control)
{
    d->clientControl = control;
    // The control is watched for ShortcutOverride, the client area for Resize.
    control->setParent(d->clientArea);
    control->installEventFilter(this);
    d->clientArea->installEventFilter(this);
    LayoutBands();
}

QWidget* ActiveBar::clientArea() const { return d->clientArea; }

void ActiveBar::LayoutBands()
{
    // The control always fills the client area.
    if (d->clientControl)
        d->clientControl->setGeometry(d->clientArea->rect());
}

void ActiveBar::click(BarKey tool)
{
    // The first placement a user could click: a disabled menu copy leaves the toolbar's button.
    for (ToolPlacement* p : d->placementsByKey.value(tool))
        if (p->action && !p->layout.opens && p->action->isEnabled()) {
            // Popup openers are skipped; when no placement is enabled nothing happens.
            p->action->trigger();
            return;
        }
}

bool ActiveBar::eventFilter(QObject* watched, QEvent* event)
{
    // The document control would take the bar's shortcut keys (Ctrl+Z, Ctrl+C...) for its own
    // editing; the tools must get them.
    if (watched == d->clientControl && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (d->reservedKeys.contains(key->keyCombination())) {
            // Ignoring the override and reporting it handled lets the key reach the window's
            // shortcut instead of the editor.
            event->ignore();
            return true;
        }
    }
    if (watched == d->clientArea && event->type() == QEvent::Resize)
        LayoutBands();
    // Buttons listed as tipless never get their tip.
    if (event->type() == QEvent::ToolTip && d->tipless.contains(watched))
        return true;
    return QObject::eventFilter(watched, event);
}
