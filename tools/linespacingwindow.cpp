#include "linespacingwindow.h"

#include "commands/commandcontext.h"
#include "commands/document.h"
#include "commands/formatcommands.h"
#include "commands/formatstate.h"
#include "commands/sessionstate.h"
#include "conversion/numbers.h"
#include "platform/richtextbox.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "twipsrect.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* button(const QString& caption, const QRect& place, QWidget* window)
{
    auto* button = new QPushButton(caption, window);
    button->setGeometry(place);
    giveButtonLook(*button);
    return button;
}

} // namespace

LineSpacingWindow::LineSpacingWindow(CommandContext& context, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      context_(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("设置行距"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(0, 0, 3750, 960).size());

    auto* caption = new QLabel(QStringLiteral("行距:"), this);
    caption->setGeometry(twipsRect(312, 240, 564, 204));

    spacingBox_ = new QLineEdit(this);
    spacingBox_->setObjectName(QStringLiteral("spacingBox"));
    spacingBox_->setGeometry(twipsRect(984, 216, 1452, 228));

    QPushButton* ok = button(QStringLiteral("确 定"), twipsRect(2670, 90, 870, 324), this);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel = button(QStringLiteral("取 消"), twipsRect(2670, 510, 870, 324), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    setTabOrder(spacingBox_, cancel);
    setTabOrder(cancel, ok);

    connect(ok, &QPushButton::clicked, this, &LineSpacingWindow::apply);
    connect(spacingBox_, &QLineEdit::returnPressed, this, &LineSpacingWindow::apply);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    spacingBox_->setFocus();
}

void LineSpacingWindow::apply()
{
    RichTextBox& box = context_.document().editor();
    FormatState& format = context_.session().format;
    // Past the 32-bit range the number is refused and the spacing applied before stays.
    if (const std::optional<std::int32_t> number = Numbers::int32Of(Numbers::leadingNumber(spacingBox_->text())))
        format.lineSpacing = *number;
    context_.document().runAsOneStep([&] {
        box.setSelCharOffset(0);
        ApplyLineSpacing(box, format.lineSpacing);
    });
    // A mixed offset leaves the base offset as it was.
    format.startCharOffset = box.SelCharOffset().value_or(format.startCharOffset);
    context_.bands().showLineSpacing(format.lineSpacing);
    close();
}

void LineSpacingWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WindowPlacement::centre(*this);
    spacingBox_->setFocus();
}

void LineSpacingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void LineSpacingWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
