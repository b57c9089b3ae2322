#include "form1.h"

#include "app/bandlayout.h"
#include "app/startup.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

namespace {
Form1* current = nullptr;
}

Form1::Form1()
{
    current = this;
    setAttribute(Qt::WA_DeleteOnClose, false);
    ActiveBar21 = new ActiveBar(this, Form1BarLayout());
    RichTextBox1 = new RichTextBox;
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox2 = new RichTextBox(this);
    RichTextBox2->setObjectName(QStringLiteral("RichTextBox2"));
    RichTextBox2->hide();
    createDocumentArea();
    createFileListPanel();
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);

    connect(ActiveBar21, &ActiveBar::ToolClick, this, &Form1::ActiveBar21_ToolClick);
    connect(ActiveBar21, &ActiveBar::ComboSelChange, this, &Form1::ActiveBar21_ComboSelChange);
    connect(ActiveBar21, &ActiveBar::TextChange, this, &Form1::ActiveBar21_TextChange);
    connect(ActiveBar21, &ActiveBar::BandOpen, this, &Form1::ActiveBar21_BandOpen);
    connect(ActiveBar21, &ActiveBar::BandClose, this, &Form1::ActiveBar21_BandClose);
    connect(RichTextBox1, &RichTextBox::SelChange, this, &Form1::RichTextBox1_SelChange);
    connect(RichTextBox1, &RichTextBox::Click, this, &Form1::RichTextBox1_Click);
    connect(RichTextBox1, &RichTextBox::MouseDown, this, &Form1::RichTextBox1_MouseDown);
    connect(RichTextBox1, &RichTextBox::OLEDragOver, this, &Form1::RichTextBox1_OLEDragOver);
    connect(RichTextBox1, &RichTextBox::OLEDragDrop, this, &Form1::RichTextBox1_OLEDragDrop);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
}

Form1::~Form1()
{
    if (current == this)
        current = nullptr;
}

Form1* Form1::instance() { return current; }

void Form1::Show()
{
    if (!loaded_) {
        loaded_ = true;
        Form_Initialize();
        Form_Load();
    }
    show();
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (loaded_)
        Form_Resize();
}

bool Form1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && loaded_)
        Form_Activate();
    return QMainWindow::event(event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Form1::setCaption(const QString& documentName)
{
    setWindowTitle(documentName + QStringLiteral("——") + AppTitle);
}

WindowProgressStrip& Form1::progressStrip()
{
    if (!strip_)
        strip_ = std::make_unique<WindowProgressStrip>(Picture4, Image2);
    return *strip_;
}

void Form1::ClearEncodingPane() { setEncodingPane(QString()); }

QString Form1::EncodingPane() const { return ActiveBar21->Bands(QStringLiteral("状态")).Tools(QStringLiteral("内码")).Caption(); }

void Form1::setEncodingPane(const QString& caption)
{
    ActiveBar21->Bands(QStringLiteral("状态")).Tools(QStringLiteral("内码")).setCaption(caption);
}
