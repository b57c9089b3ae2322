#pragma once
// The print-preview window: the pages of the document one at a time, zoomed from 10% to 200%
// and scrolled, with page stepping and printing of the page on view. A page is drawn as far as it
// comes into view, at the zoom it is shown at; no page is kept in memory. A page smaller than
// the view stands in its middle, as a sheet with an edge and a shadow on the grey.

#include "platform/activebar.h"
#include "printing/pagerender.h"

#include <QImage>
#include <QMainWindow>
#include <memory>

class Printer;
class QScrollBar;
class QTextDocument;
class QWheelEvent;
struct PageSettings;

// The tools of the preview's bar, and the panes of its status band.
// clang-format off
enum class PreviewTool {
    Print, ZoomIn, ZoomOut, ZoomBox, PageCount, PreviousPage, NextPage, PageBox, Spare, Close,
    StatusLead, PaperTypeLabel, Paper, PaperGap, PaperSizeLabel, Length, Width, SizeGap, MarginsLabel, TopMargin,
    BottomMargin, LeftMargin, RightMargin,
};
// clang-format on
enum class PreviewBand { Tools, Status };
using PreviewBar = KeyedBar<PreviewTool, PreviewBand>;

class PreviewWindow : public QMainWindow {
public:
    // The settings give the paper and show in the status band; they outlive the window.
    PreviewWindow(Printer& printer, const PageSettings& page, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Cuts the document into pages with these margins (twips) and shows page 1. The pages of an
    // earlier preview are dropped first; the status band shows the page settings in force now.
    // 打印 sends the page on view under the document's name.
    void preview(const QTextDocument& document, int left, int top, int right, int bottom,
                 ProgressStrip& strip = ProgressStrip::none(), const QString& documentName = {});

    const PreviewBar& bar() const { return bar_; }
    int zoomPercent() const { return zoomPercent_; }
    int pageIndex() const { return pageIndex_; }
    int pageCount() const { return pages_.count(); }
    // The page on view as drawn at the zoom, and the controls that show and scroll it.
    QImage shownPage() const;
    QWidget& pageView() const { return *pageView_; }
    QWidget& viewport() const { return *viewport_; }
    QScrollBar& horizontalBar() const { return *horizontalBar_; }
    QScrollBar& verticalBar() const { return *verticalBar_; }

    // The handlers of the bar's events; the window runs them as things happen, tests as the
    // events would.
    void toolClick(const Tool& tool);
    void comboSelChange(const Tool& tool);
    void textChange(const Tool& tool);
    void zoomIn();
    void zoomOut();
    // Back to page 1 with the page count and the page list filled, at the zoom kept.
    void activate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeStatusPanes();
    void fillZoomList();
    void selectZoom(int listIndex);
    void pictureShow();
    void centrePage();
    void centreWherePageFits();
    void updateScrollBars();
    void placeScrollBars();
    void barsFollowPage();
    void scrollByWheel(const QWheelEvent& wheel);
    // Whether the wheel turned to the page `step` away: it does at the end of the page it leaves.
    bool turnPageByWheel(int step);
    void showPage(int index);
    void stepPage(int step);
    void printPageOnView();

    Printer& printer_;
    const PageSettings& page_;
    PreviewBar bar_;
    QWidget* viewport_ = nullptr;
    QWidget* sheetShadow_ = nullptr;
    QWidget* pageView_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    QScrollBar* verticalBar_ = nullptr;

    PreviewPages pages_;
    QString documentName_;
    int zoomPercent_ = 0;
    int pageIndex_ = 0;
    bool zoomListFilling_ = false;
    bool leftForAnotherWindow_ = false;
};
