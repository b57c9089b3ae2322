#pragma once
// The document area of the main window: the editor placed by geometry (it may be wider than the
// window in a paper-size mode and scroll under the bottom scroll bar), its backdrop, the ruler
// holder with the centimetre ruler and the two margin-marker holders, the guide line shown while
// a marker is pressed, the scroll bar and the progress strip. It carries the paper-size modes.

#include "app/bandlayout.h"
#include "commands/commandcontext.h"
#include "platform/progressstrip.h"
#include "printing/pagemodel.h"

#include <QObject>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QMainWindow;
class QScrollBar;
class QWidget;
class RichTextBox;
class Ruler;
struct PageMargins;
struct PageSettings;

// A margin's two markers: one hangs from the ruler's top, one stands on its bottom.
enum MarkerEnd { TopMarker, BottomMarker };

class DocumentArea : public QObject, public PaperModes {
    Q_OBJECT
public:
    // The page settings give the paper and the margins of the paper-size modes.
    DocumentArea(QMainWindow& window, MainBar bar, RichTextBox& editor, PageSettings& page);
    ~DocumentArea() override;

    // Puts the editor at minus the scroll position, as wide as a paper-size mode makes it, else
    // as wide as the client area; runs again whenever anything else moves or sizes the editor.
    void placeDocument();
    void arrange();
    void placeBackdrop();
    void placeRulerHolder();
    void placeScrollBarAndProgressStrip();
    void showRuler(bool shown);

    PaperMode current() const override { return mode_; }
    void toggle(PaperMode mode) override;
    void cancel() override;
    // Lays the editor out for the mode if it is on, else at the window's width.
    void applyPaperSizeLayout();
    void applyNetSizeLayout();
    // Leaves both modes without touching the text: marks off, markers hidden, the editor at the
    // window's width, every paragraph with its own indents.
    void leaveModes();

    WindowProgressStrip& progressStrip() { return *strip_; }
    QScrollBar& scrollBar() { return *scrollBar_; }
    QWidget& rulerHolder() { return *rulerHolder_; }
    Ruler& ruler() { return *ruler_; }
    // The holder of a margin's two markers; only the left and the right margin have them.
    QWidget& marginMarkerHolder(MarginSide side) { return *markerHolders_[side]; }
    QLabel& marginMarker(MarginSide side, MarkerEnd end) { return *markers_[side][end]; }
    QWidget& guideLine() { return *guideLine_; }
    QFrame& progressFrame() { return *progressFrame_; }

    // The margin markers' mouse events: a press shows the guide line on the margin, a release
    // hides it; hovering names the margin.
    void markerPressed(MarginSide side);
    void markerHovered(MarginSide side);
    void markerReleased();

signals:
    void paperModeChanged(PaperMode mode);
    // A paper-size mode needs the room of the file list; the window closes it.
    void fileListMustClose();
    // The user scrolled sideways while a paper mode is on.
    void scrolledInPaperMode();

private:
    friend class DocumentAreaEvents;
    void setMode(PaperMode mode);
    void scrolled();
    double layOutModeWidths(PaperMode mode);
    void layOutWindowWidth();
    void setRulerWidth(double twips);
    void setScrollMaximum(double editorWidth);
    void placeMarkers(double leftTwips, double rightTwips);
    void hideMarkers();
    // Every paragraph shown with the margins added to its own indents; with none, its own.
    void showIndents(const PageMargins* added);
    void caretToStart();
    int toPixels(double twips) const;
    double toTwips(int pixels) const;

    QMainWindow& window_;
    MainBar bar_;
    RichTextBox& editor_;
    PageSettings& page_;
    PaperMode mode_ = PaperMode::None;
    QLabel* backdrop_ = nullptr;
    QWidget* rulerHolder_ = nullptr;
    Ruler* ruler_ = nullptr;
    std::array<QWidget*, 2> markerHolders_{}; // the left margin's, the right margin's
    std::array<std::array<QLabel*, 2>, 2> markers_{}; // by margin, then the top and the bottom one
    QWidget* guideLine_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QFrame* progressFrame_ = nullptr;
    QWidget* progressFill_ = nullptr;
    std::unique_ptr<WindowProgressStrip> strip_;
    bool placing_ = false;
};
