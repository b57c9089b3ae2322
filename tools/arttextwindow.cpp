#include "arttextwindow.h"

#include "arttextrenderer.h"
#include "conversion/numbers.h"
#include "platform/richtextbox.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "twipsrect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

namespace {

constexpr int LowestStyle = 0;
constexpr int HighestStyle = ArtTextStyleCount - 1;
constexpr int SmallestListedSize = 5;
constexpr int LargestListedSize = 100;

QLabel* caption(const QString& text, const QRect& place, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setGeometry(place);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, window->palette().color(QPalette::Highlight));
    label->setPalette(palette);
    return label;
}

QPushButton* button(const QString& text, const QRect& place, QWidget* window)
{
    auto* button = new QPushButton(text, window);
    button->setGeometry(place);
    giveButtonLook(*button);
    return button;
}

QComboBox* editableList(const QStringList& items, const QString& text, const QRect& place, QWidget* window)
{
    auto* box = new QComboBox(window);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setEditText(text);
    box->setGeometry(place);
    return box;
}

QStringList numberTexts(int from, int to)
{
    QStringList texts;
    for (int n = from; n <= to; ++n)
        texts << QString::number(n);
    return texts;
}

QCheckBox* tickedBox(const QRect& place, QWidget* window)
{
    auto* box = new QCheckBox(window);
    box->setChecked(true);
    box->setGeometry(place);
    return box;
}

} // namespace

ArtTextWindow::ArtTextWindow(RichTextBox& document, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      document_(&document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("插入艺术字"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(twipsRect(0, 0, 6600, 4005).size());

    // The preview area ends above the captions of the boxes, which would otherwise hide under it.
    auto* previewArea = new QWidget(this);
    previewArea->setObjectName(QStringLiteral("previewArea"));
    previewArea->setGeometry(twipsRect(30, 0, 6540, 2745));
    previewArea->setAutoFillBackground(true);
    QPalette white = previewArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    previewArea->setPalette(white);
    preview_ = new QLabel(previewArea);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->move(twipsRect(540, 240, 0, 0).topLeft());

    caption(QStringLiteral("字体选择:"), twipsRect(90, 2760, 855, 255), this);
    caption(QStringLiteral("字号选择"), twipsRect(1470, 2760, 885, 255), this);
    caption(QStringLiteral("文本内容:"), twipsRect(2910, 2760, 1215, 255), this);
    fontBox_ = editableList(QFontDatabase::families(), QStringLiteral("宋体"), twipsRect(90, 3030, 1245, 300), this);
    fontBox_->setObjectName(QStringLiteral("fontBox"));
    sizeBox_ = editableList(numberTexts(SmallestListedSize, LargestListedSize), QStringLiteral("48"),
                            twipsRect(1470, 3030, 1305, 300), this);
    sizeBox_->setObjectName(QStringLiteral("sizeBox"));
    textBox_ = new QPlainTextEdit(QStringLiteral("墨舟"), this);
    textBox_->setObjectName(QStringLiteral("textBox"));
    textBox_->setGeometry(twipsRect(2910, 3030, 3585, 495));
    textBox_->installEventFilter(this);
    caption(QStringLiteral("样式选择:"), twipsRect(90, 3420, 855, 225), this);
    styleBox_ = editableList(numberTexts(LowestStyle, HighestStyle), QStringLiteral("15"),
                             twipsRect(90, 3660, 975, 300), this);
    styleBox_->setObjectName(QStringLiteral("styleBox"));
    boldBox_ = tickedBox(twipsRect(1425, 3690, 240, 240), this);
    boldBox_->setObjectName(QStringLiteral("boldBox"));
    caption(QStringLiteral("加粗"), twipsRect(1650, 3720, 405, 255), this);
    italicBox_ = tickedBox(twipsRect(2145, 3690, 240, 240), this);
    italicBox_->setObjectName(QStringLiteral("italicBox"));
    caption(QStringLiteral("倾斜"), twipsRect(2400, 3720, 405, 255), this);
    auto* previewButton = button(QStringLiteral("预  览"), twipsRect(3360, 3630, 990, 324), this);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    insertButton_ = button(QStringLiteral("插  入"), twipsRect(4440, 3630, 990, 324), this);
    insertButton_->setObjectName(QStringLiteral("insertButton"));
    insertButton_->setEnabled(false);
    auto* closeButton = button(QStringLiteral("关  闭"), twipsRect(5520, 3630, 990, 324), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    // 关  闭 is the cancel button; Enter in the text box types a line break.
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    connect(previewButton, &QPushButton::clicked, this, &ArtTextWindow::renderPreview);
    connect(insertButton_, &QPushButton::clicked, this, &ArtTextWindow::insertPicture);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    for (QComboBox* box : {fontBox_, sizeBox_, styleBox_})
        connect(box, &QComboBox::editTextChanged, this, &ArtTextWindow::renderPreview);
    for (QCheckBox* box : {boldBox_, italicBox_})
        connect(box, &QCheckBox::clicked, this, &ArtTextWindow::renderPreview);

    WindowPlacement::centre(*this);
    renderPreview();
}

void ArtTextWindow::clampStyleText()
{
    // Compared before rounding: 30.4 becomes "30", while 29.6 stays and renders as 30.
    const QSignalBlocker blocker(styleBox_);
    if (Numbers::leadingNumber(styleBox_->currentText()) > HighestStyle)
        styleBox_->setEditText(QString::number(HighestStyle));
    if (Numbers::leadingNumber(styleBox_->currentText()) < LowestStyle)
        styleBox_->setEditText(QString::number(LowestStyle));
}

void ArtTextWindow::renderPreview()
{
    clampStyleText();
    const ArtText art{
        .text = textBox_->toPlainText(),
        .fontName = fontBox_->currentText(),
        .pointSize = Numbers::leadingNumber(sizeBox_->currentText()),
        .bold = boldBox_->checkState() == Qt::Checked,
        .italic = italicBox_->checkState() == Qt::Checked,
        .style = static_cast<int>(Numbers::roundHalfEven(Numbers::leadingNumber(styleBox_->currentText()))),
    };
    const std::optional<QImage> picture = renderArtText(art);
    if (!picture)
        return;
    picture_ = *picture;
    preview_->setPixmap(QPixmap::fromImage(picture_));
    preview_->resize(picture_.size());
    insertButton_->setEnabled(true);
}

void ArtTextWindow::insertPicture()
{
    if (!document_ || picture_.isNull())
        return;
    document_->insertPicture(picture_);
    QWidget* documentWindow = document_->window();
    documentWindow->raise();
    documentWindow->activateWindow();
    document_->setFocus();
}

bool ArtTextWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textBox_) {
        if (event->type() == QEvent::KeyRelease) {
            renderPreview();
        } else if (event->type() == QEvent::InputMethod
                   && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
            // Text typed through an input method arrives without key releases; preview it once
            // the box holds it.
            QMetaObject::invokeMethod(this, &ArtTextWindow::renderPreview, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArtTextWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }
