// The window styles: the bands' look, the style marks and the back colour of the window's frame.
#include "app/filelistpanel.h"
#include "app/mainwindow.h"
#include "commands/stylecolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The program's own look: Qt's plain classic style, the same on every desktop. The desktop's
// look is the application's style.
QStyle* ownLook()
{
    static QStyle* look = [] {
        QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(qApp);
        return style;
    }();
    return look ? look : QApplication::style();
}

void setLook(QWidget* widget, QStyle* look)
{
    // A widget's own style does not reach its children: the tools' buttons and boxes take it too.
    widget->setStyle(look);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setStyle(look);
}

void setBackColour(QWidget* widget, const QColor& colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    colours.setColor(QPalette::Button, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

void MainWindow::applyWindowStyle(WindowStyle style, const QColor& backColour)
{
    QStyle* look = style == WindowStyle::Own ? ownLook() : QApplication::style();
    QList<QWidget*> bands;
    for (const Band& band : bar_.control().bands()) {
        if (!band.widget())
            continue;
        bands << band.widget();
        // A band that holds a control of the window (the ruler, the file list) keeps its look.
        if (band.tools().isEmpty())
            band.widget()->setStyle(look);
        else
            setLook(band.widget(), look);
    }
    bar_.tool(BandId::WindowMenu, ToolId::OwnStyle).setChecked(style == WindowStyle::Own);
    bar_.tool(BandId::WindowMenu, ToolId::SystemStyle).setChecked(style == WindowStyle::System);

    FileListPanel& panel = *fileListPanel_;
    const QList<QWidget*> controls = QList<QWidget*>{this} + bands
        + QList<QWidget*>{&area_->rulerHolder(), &panel.addButton(),  &panel.removeButton(),
                          &panel.clearButton(),  &panel.openButton(), &panel,
                          &panel.buttonsFrame(), &panel.sortBox(),    &panel.insertBox()};
    for (QWidget* control : controls)
        setBackColour(control, backColour);
}
