#pragma once
// The bar control: every menu, popup, toolbar and the status band of a window, built from one
// declarative layout and addressed by band and tool names.
//
// A tool placed on several bands is one name and one command; each placement keeps its own
// caption, enabled state and check mark. Band(b).Tools(t) addresses one placement; the bar's
// Tools(t) addresses the tool's placements on toolbars (all of them when it stands on none).
// Clicks and shortcuts raise ToolClick; check marks change only when the program sets them.
// Unknown names throw AppError (subscript out of range).

#include "platform/glyphicon.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QMainWindow;
class QWidget;

enum class BandKind { MenuBar, Popup, Toolbar, StatusBar };
enum class BandDock { Top, Left, Bottom, None };
enum class ToolKind { Button, Separator, Combo, Edit, Pane };

struct ToolLayout {
    QString name;
    QString caption;     // empty: the name
    QString tip;         // toolbars; empty: the caption
    bool noTip = false;  // toolbars: no tip at all
    QString popup;       // the popup band this tool opens
    ToolKind kind = ToolKind::Button;
    bool hidden = false;
    bool checked = false; // as built
    QString text;        // combo and edit boxes: their text as built
    int boxWidth = 5;    // combo boxes: how many characters their text shows
    bool captionShown = false; // toolbars: caption beside the icon
    QString icon;        // the glyph drawn as its icon; empty: the caption's first character
    IconFamily iconFamily = IconFamily::Document;
    // A standard action's icon in the desktop's theme (freedesktop name), where the theme has it.
    QString themeIcon;
    bool plain = false; // menus show no icon for it (a mark, a menu of the menu bar)
};

struct BandLayout {
    QString name;
    QString caption;
    BandKind kind = BandKind::Toolbar;
    BandDock dock = BandDock::None;
    bool newRow = false; // toolbars: starts a row below the bands before it
    bool visible = true; // as built
    QList<ToolLayout> tools;
};

struct ShortcutLayout {
    QString tool;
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
    QString Name() const;
    bool Visible() const;
    void setVisible(bool visible) const;
    Tool Tools(const QString& name) const;
    QStringList toolNames() const;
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

    Band Bands(const QString& name) const;
    Tool Tools(const QString& name) const;
    QStringList bandNames() const;
    QStringList toolNames() const;

    // The control that fills the client area (the area between the docked bands).
    void setClientControl(QWidget* control);
    QWidget* clientArea() const;
    void LayoutBands();

    // Clicks the tool's first enabled placement, as a user would (tests use the same road).
    void click(const QString& toolName);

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
