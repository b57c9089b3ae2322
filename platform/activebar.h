#pragma once
// The bar control: every menu, popup, toolbar and the status band of a window, built from one
// declarative layout. The layout gives each band and tool a key (the owner's own id, as a number)
// and a name (its object name, and its caption where it has none); the control is addressed by
// keys. KeyedBar (below) lets the owner use its own id types, so that a tool or band the owner
// does not have cannot be named.
//
// A tool placed on several bands is one key and one command; each placement keeps its own
// caption, enabled state and check mark. band(b).tool(t) addresses one placement; the bar's
// tool(t) addresses the tool's placements on toolbars (all of them when it stands on none).
// Clicks and shortcuts raise ToolClick with the tool; check marks change only when the program
// sets them. A layout that places a tool or opens a band it does not have, or a look-up of a key
// it does not have, is a fault of the program: it stops with a message saying which.

#include "platform/glyphicon.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QMainWindow;
class QWidget;

enum class BandKind { MenuBar, Popup, Toolbar, StatusBar };
enum class BandDock { Top, Left, Bottom, None };
enum class ToolKind { Button, Separator, Combo, Edit, Pane };

// A band's or a tool's key in its bar; separators have none.
using BarKey = int;
inline constexpr BarKey NoKey = -1;

struct ToolLayout {
    BarKey key = NoKey;
    QString name;
    QString caption; // empty: the name
    QString tip; // toolbars; empty: the caption
    bool noTip = false; // toolbars: no tip at all
    std::optional<BarKey> opens; // the popup band this tool opens
    ToolKind kind = ToolKind::Button;
    bool hidden = false;
    bool checked = false; // as built
    QString text; // combo and edit boxes: their text as built
    int boxWidth = 5; // combo boxes: how many characters their text shows
    bool captionShown = false; // toolbars: caption beside the icon
    QString icon; // the glyph drawn as its icon; empty: the caption's first character
    IconFamily iconFamily = IconFamily::Document;
    // A standard action's icon in the desktop's theme (freedesktop name), where the theme has it.
    QString themeIcon;
    bool plain = false; // menus show no icon for it (a mark, a menu of the menu bar)
};

struct BandLayout {
    BarKey key = NoKey;
    QString name;
    QString caption;
    BandKind kind = BandKind::Toolbar;
    BandDock dock = BandDock::None;
    bool newRow = false; // toolbars: starts a row below the bands before it
    bool visible = true; // as built
    QList<ToolLayout> tools;
};

struct ShortcutLayout {
    BarKey tool = NoKey;
    QList<QKeySequence> keys;
};

struct BarLayout {
    QList<BandLayout> bands;
    QList<ShortcutLayout> shortcuts;
};

struct ToolPlacement;
struct BandData;

class Tool {
public:
    BarKey key() const;
    QString Name() const;
    QString Caption() const;
    void setCaption(const QString& caption) const;
    bool Checked() const;
    void setChecked(bool checked) const;
    bool Enabled() const;
    void setEnabled(bool enabled) const;
    bool Visible() const;
    void setVisible(bool visible) const;
    QString Text() const;
    void setText(const QString& text) const;
    // Puts back the text a box showed before the user typed in it.
    void undoTyping() const;
    void AddItem(const QString& entry) const;
    // The entries added at once: tens of thousands in no time.
    void AddItems(const QStringList& entries) const;
    // The items of a combo box tool, in list order.
    QStringList items() const;
    // Tests and layout code reach the widget of a placement (the QAction's button, a box, a pane).
    QWidget* widget() const;

    explicit Tool(QList<ToolPlacement*> placements) : placements_(std::move(placements)) {}

private:
    ToolPlacement& first() const;
    QList<ToolPlacement*> placements_;
};

class Band {
public:
    BarKey key() const;
    QString Name() const;
    bool Visible() const;
    void setVisible(bool visible) const;
    // The tool's placement on this band.
    Tool tool(BarKey key) const;
    // The band's tools in their order, separators left out.
    QList<Tool> tools() const;
    // Geometry in twips.
    int Left() const;
    void setLeft(int twips) const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Shows a popup band at the mouse pointer.
    void PopupMenu() const;
    // A band without tools holds one control of the window (the ruler, the file list, the scroll bar).
    void host(QWidget* control) const;
    QWidget* widget() const;

    explicit Band(BandData* data) : data_(data) {}

private:
    BandData* data_;
};

class ActiveBar : public QObject {
    Q_OBJECT
public:
    ActiveBar(QMainWindow* window, const BarLayout& layout);
    ~ActiveBar() override;

    Band band(BarKey key) const;
    Tool tool(BarKey key) const;
    // Every band, in the layout's order.
    QList<Band> bands() const;

    // The control that fills the client area (the area between the docked bands).
    void setClientControl(QWidget* control);
    QWidget* clientArea() const;
    void LayoutBands();

    // Clicks the tool's first enabled placement, as a user would (tests use the same road).
    void click(BarKey tool);

signals:
    void ToolClick(const Tool& tool);
    // A value picked from a combo box's list.
    void ComboSelChange(const Tool& tool);
    // Each change the user makes to a box's text.
    void TextChange(const Tool& tool);
    // The user ended typing in a box: Return, or the focus left a box whose text they changed.
    void TextEntered(const Tool& tool);
    // The user is done with a box, having picked from its list or pressed Return in it; the
    // window gives the keyboard back to its document.
    void BoxFinished(const Tool& tool);
    void BandOpen(const Band& band);
    void BandClose(const Band& band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The bar as its owner addresses it: by the owner's own tool and band ids, which the layout gave
// it as keys.
template <class ToolId, class BandId>
class KeyedBar {
public:
    explicit KeyedBar(ActiveBar& bar) : bar_(&bar) {}

    static BarKey keyOf(ToolId tool) { return BarKey(tool); }
    static BarKey keyOf(BandId band) { return BarKey(band); }
    static ToolId idOf(const Tool& tool) { return ToolId(tool.key()); }

    Tool tool(ToolId tool) const { return bar_->tool(keyOf(tool)); }
    Tool tool(BandId band, ToolId tool) const { return bar_->band(keyOf(band)).tool(keyOf(tool)); }
    Band band(BandId band) const { return bar_->band(keyOf(band)); }
    void click(ToolId tool) const { bar_->click(keyOf(tool)); }
    ActiveBar& control() const { return *bar_; }

private:
    ActiveBar* bar_;
};
