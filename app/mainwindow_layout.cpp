// The bands around the document and the file-list panel in its band.
#include "app/mainwindow.h"

#include "app/filelistpanel.h"
#include "app/viewbands.h"
#include "conversion/numbers.h"

#include <QLabel>
#include <QScrollBar>

namespace {
constexpr int FileListInsetTwips = 100;
}

// Where the panel stands in its band: half a heading below the client area's top, down to the
// client area's bottom, as wide as the band less a little.
QRect MainWindow::fileListPanelGeometry() const
{
    const QWidget* band = fileListPanel_->parentWidget();
    const QWidget* area = bar_.control().clientArea();
    const int h = fileListPanel_->headingHeight();
    const int top = area->y() + h / 2 - band->mapTo(this, QPoint()).y();
    const int width
        = std::max(fileListPanel_->minimumWidth(),
                   Numbers::twipsToPixels(bar_.band(BandId::FileList).Width() - FileListInsetTwips, logicalDpiX()));
    return QRect(fileListPanel_->x(), top, width, area->height() - h / 2);
}

void MainWindow::fitFileListPanel()
{
    fileListPanel_->setGeometry(fileListPanelGeometry());
    fileListPanel_->arrangeContents();
}

void MainWindow::arrangeFileListPanel()
{
    const Band fileList = bar_.band(BandId::FileList);
    if (fileList.Visible()) {
        fitFileListPanel();
        bar_.band(BandId::Ruler).setLeft(fileList.Width());
        fileListBandWidth_ = fileList.Width();
    } else {
        bar_.band(BandId::Ruler).setLeft(0);
        fileListBandWidth_ = 0;
    }
}

// A band the user closed: the marks of pop视图 follow the bands, and a closed file list is emptied.
void MainWindow::bandClosed()
{
    for (ViewBand band : AllViewBands) {
        const ViewBandIds ids = viewBandIds(band);
        if (band == ViewBand::FileList || bar_.band(ids.band).Visible())
            continue;
        bar_.tool(BandId::ViewMenu, ids.viewTool).setChecked(false);
        if (band == ViewBand::Ruler)
            area_->showRuler(false);
    }
    arrangeFileListPanel();
    if (!bandShown(ViewBand::FileList)) {
        bar_.tool(BandId::ViewMenu, ToolId::ViewFileList).setChecked(false);
        fileListBackdrop_->hide();
        fileListPanel_->clear();
    }
    area_->scrollBar().setValue(0);
    area_->placeRulerHolder();
    area_->placeScrollBarAndProgressStrip();
}

void MainWindow::bandOpened()
{
    for (ViewBand band : AllViewBands) {
        const ViewBandIds ids = viewBandIds(band);
        if (band == ViewBand::FileList || !bar_.band(ids.band).Visible())
            continue;
        bar_.tool(BandId::ViewMenu, ids.viewTool).setChecked(true);
        if (band == ViewBand::Ruler)
            area_->showRuler(true);
    }
    arrangeFileListPanel();
    const Band fileList = bar_.band(BandId::FileList);
    if (fileList.Visible()) {
        bar_.tool(BandId::ViewMenu, ToolId::ViewFileList).setChecked(true);
        fileListPanel_->show();
        const auto px = [this](int twips) { return Numbers::twipsToPixels(twips, logicalDpiX()); };
        fileListBackdrop_->setGeometry(px(fileList.Left()), px(fileList.Top()), px(fileList.Width()),
                                       px(fileList.Height()));
    }
}

// Keeps the file list fitted to its band, which the user may widen, and the ruler over the editor.
void MainWindow::keepPanelsFitted()
{
    const Band fileList = bar_.band(BandId::FileList);
    if (fileList.Visible()) {
        if (fileList.Width() != fileListBandWidth_ || fileListPanel_->geometry() != fileListPanelGeometry()) {
            bar_.band(BandId::Ruler).setLeft(fileList.Width());
            fileListBandWidth_ = fileList.Width();
            fitFileListPanel();
        }
    } else {
        bar_.band(BandId::Ruler).setLeft(0);
        fileListBandWidth_ = 0;
    }
    area_->placeRulerHolder();
}
