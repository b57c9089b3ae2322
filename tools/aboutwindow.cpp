#include "aboutwindow.h"

#include "aboutlinks.h"
#include "arttextrenderer.h"
#include "conversion/codepage.h"
#include "conversion/converters.h"
#include "platform/glyphicon.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "twipsrect.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

const QColor Navy(0, 0, 128);
const QColor Blue(0, 0, 255);

// The credit line and the caption of the home-page link are kept BIG5-coded.
constexpr char CreditLineBig5[] = "acb0a4a4a4e5a5cea4e1a5b4b379aabaa4e5a672b342b27abeb9";
constexpr char HomePageCaptionBig5[] = "a544adb6a147";

QString fromBig5(const char* hex) { return ConvertBig5StringToGbk(Cp936::decode(QByteArray::fromHex(hex))); }

QLabel* label(const QString& text, const QRect& place, const QColor& colour, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setGeometry(place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QPixmap banner()
{
    const std::optional<QImage> picture = renderArtText({.text = QStringLiteral("墨舟"),
                                                         .fontName = QStringLiteral("宋体"),
                                                         .pointSize = 18,
                                                         .bold = true,
                                                         .style = 13});
    return picture ? QPixmap::fromImage(*picture) : QPixmap();
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" 关于墨舟"));
    const QIcon icon = qApp->windowIcon().isNull() ? glyphIcon(QStringLiteral("舟")) : qApp->windowIcon();
    setWindowIcon(icon);
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(0, 0, 5910, 3765).size());

    // From back to front.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(twipsRect(270, 1410, 5295, 1305));
    homePageLink_
        = label(fromBig5(HomePageCaptionBig5) + AboutHomePageUrl, twipsRect(1980, 1050, 3585, 240), Navy, this);
    mailLink_ = label(QStringLiteral("邮箱：") + AboutMailAddress, twipsRect(1980, 840, 3000, 255), Navy, this);
    creditLine_ = label(fromBig5(CreditLineBig5), twipsRect(1980, 630, 2700, 240), Qt::black, this);
    auto* title = new QLabel(this);
    title->setPixmap(banner());
    title->setGeometry(twipsRect(180, 120, 4500, 555));
    auto* iconPicture = new QLabel(this);
    iconPicture->setPixmap(icon.pixmap(32, 32));
    iconPicture->setGeometry(twipsRect(900, 720, 480, 480));
    auto* version = label(QStringLiteral("v3.0"), twipsRect(4740, 210, 825, 405), QColor(128, 0, 0), this);
    version->setFont(QFont(QStringLiteral("宋体"), 18, QFont::Bold));
    information_ = label(informationText(MachineName()), twipsRect(450, 1530, 4935, 1065), Navy, this);
    information_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    creditLine_->setObjectName(QStringLiteral("creditLine"));
    mailLink_->setObjectName(QStringLiteral("mailLink"));
    homePageLink_->setObjectName(QStringLiteral("homePageLink"));
    information_->setObjectName(QStringLiteral("information"));
    version->setObjectName(QStringLiteral("version"));
    for (QLabel* text : {creditLine_, mailLink_, homePageLink_, information_}) {
        text->setMouseTracking(true);
        text->installEventFilter(this);
    }

    WindowPlacement::centre(*this);
}

QString AboutWindow::MachineName(const QString& hostName)
{
    return hostName.isEmpty() ? QStringLiteral("(未知)") : hostName;
}

QString AboutWindow::informationText(const QString& machineName)
{
    return QStringLiteral("语言环境：中文简体\r\n计算机名：") + machineName;
}

void AboutWindow::pointAt(const QLabel* label)
{
    setTextColour(mailLink_, label == mailLink_ ? Blue : Navy);
    setTextColour(homePageLink_, label == homePageLink_ ? Blue : Navy);
}

void AboutWindow::click(const QLabel* label)
{
    if (label == mailLink_)
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + AboutMailAddress));
    else if (label == homePageLink_)
        QDesktopServices::openUrl(QUrl(AboutHomePageUrl));
    close();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto* text = qobject_cast<QLabel*>(watched);
    if (event->type() == QEvent::MouseMove) {
        pointAt(text);
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        click(text);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AboutWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
