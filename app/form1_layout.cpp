// The document area: the editor, its backdrop, the ruler with its margin markers, the scroll bar
// and the progress strip, and the bands around them.
#include "app/form1.h"

#include "app/ruler.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

void Form1::createDocumentArea()
{
    Label2 = new QLabel(ActiveBar21->clientArea());
    Label2->lower();
    Picture1 = new QWidget;
    Picture1->setFixedHeight(22);
    picRuler = new Ruler(Picture1);
    for (int i = 0; i < 2; ++i) {
        Picture3[i] = new QWidget(Picture1);
        Picture3[i]->hide();
    }
    for (int i = 0; i < 4; ++i)
        Image1[i] = new QLabel(Picture3[i == 0 || i == 3 ? 0 : 1]);
    Picture6 = new QWidget(ActiveBar21->clientArea());
    Picture6->hide();
    ActiveBar21->Bands(QStringLiteral("标尺")).host(Picture1);

    auto* bottom = new QWidget;
    auto* column = new QVBoxLayout(bottom);
    column->setContentsMargins(0, 0, 0, 0);
    hscPreview = new QScrollBar(Qt::Horizontal, bottom);
    column->addWidget(hscPreview);
    Picture4 = new QFrame(bottom);
    Picture4->setFrameShape(QFrame::Box);
    Picture4->setFixedSize(300, 10);
    Image2 = new QWidget(Picture4);
    Image2->setAutoFillBackground(true);
    column->addWidget(Picture4, 0, Qt::AlignHCenter);
    ActiveBar21->Bands(QStringLiteral("滚动")).host(bottom);
}

void Form1::ArrangeDocumentArea() { ActiveBar21->LayoutBands(); }

void Form1::ArrangeFileListPanel() {}

void Form1::ActiveBar21_BandOpen(const Band&) {}

void Form1::ActiveBar21_BandClose(const Band&) {}

void Form1::ActiveBar21_Event33() { RichTextBox1->setFocus(); }

void Form1::Timer1_Timer() {}

void Form1::hscPreview_Change() {}

void Form1::Image1_MouseDown(int) {}

void Form1::Image1_MouseMove(int) {}

void Form1::Image1_MouseUp(int) {}

void Form1::placeBackdrop() {}

void Form1::placeRulerHolder() {}

void Form1::placeScrollBarAndProgressStrip() {}
