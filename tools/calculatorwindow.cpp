#include "calculatorwindow.h"

#include "calculatorbutton.h"
#include "calculatorevaluation.h"
#include "platform/glyphicon.h"
#include "platform/richtextbox.h"
#include "platform/windowlook.h"
#include "platform/windowplacement.h"
#include "twipsrect.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace {

// What the calculator keeps from one opening to the next, for the whole run.
const QString MinimizedCaption = QStringLiteral("dorovureV1.1");
const QString EmptyBoxHint = QStringLiteral("输入提示：请在此输入函数表达式或选择按键输入");

int groupSlot(FunctionGroup group) { return static_cast<int>(group); }

QRect twips(const QRect& r) { return twipsRect(r.left(), r.top(), r.width(), r.height()); }

QFont song(double points)
{
    QFont font(QStringLiteral("宋体"), 1);
    font.setPointSizeF(points);
    return font;
}

// A label takes the pointer's presses and double-clicks itself: they neither drag nor minimise
// the window.
QLabel* label(const QString& text, const QRect& place, QWidget* window)
{
    auto* label = new QLabel(text, window);
    label->setGeometry(twips(place));
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

// Backdrop and panels belong to the window's background: presses and moves there reach it.
QLabel* backdrop(const QRect& place, const QColor& colour, QWidget* window)
{
    QLabel* panel = label(QString(), place, window);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

} // namespace

CalculatorWindow::CalculatorWindow(CalculatorMemory& memory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), memory_(memory)
{
    setWindowTitle(QString());
    // The same picture as the tool that opens the window.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("accessories-calculator"), glyphIcon(QStringLiteral("算"))));
    setFont(song(12));
    setFixedSize(twipsRect(0, 0, 9390, 6645).size());
    setMouseTracking(true);
    buildBoxes();
    buildGroups();
    buildKeypad();

    descriptionLine_ = label(QString(), {276, 6360, 5388, 180}, this);
    descriptionLine_->setFont(song(9));
    descriptionLine_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    QLabel* title = label(QStringLiteral("超级dorovure"), {5715, 6360, 3510, 225}, this);
    title->setFont(song(9));
    title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    setDescription(QString());
}

CalculatorMode CalculatorWindow::mode() const { return memory_.mode; }

QString CalculatorWindow::description() const { return descriptionLine_->text(); }

CalculatorButton& CalculatorWindow::functionButton(FunctionGroup group, int index)
{
    return *groups_[groupSlot(group)][index];
}

void CalculatorWindow::buildBoxes()
{
    backdrop({210, 240, 8955, 1230}, QColor(160, 192, 255), this);
    for (const auto& [text, place] : {std::pair{QStringLiteral("表 达 式"), QRect(375, 510, 900, 300)},
                                      std::pair{QStringLiteral("运算结果 "), QRect(360, 960, 900, 270)}}) {
        QLabel* caption = label(text, place, this);
        caption->setFont(song(10.5));
        caption->setStyleSheet(QStringLiteral("background-color: rgb(112, 192, 255);"));
    }

    expressionBox_ = new RichTextBox(this);
    expressionBox_->setObjectName(QStringLiteral("expressionBox"));
    expressionBox_->setGeometry(twips({1290, 450, 6630, 345}));
    expressionBox_->setFont(song(10.5));
    expressionBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    expressionBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An expression is one line however long: the box scrolls sideways to the caret.
    expressionBox_->setWordWrapMode(QTextOption::NoWrap);
    expressionBox_->viewport()->setMouseTracking(true);
    expressionBox_->viewport()->installEventFilter(this);
    connect(expressionBox_, &QTextEdit::textChanged, this, &CalculatorWindow::evaluate);
    connect(expressionBox_, &RichTextBox::Click, this, [this] {
        if (expressionBox_->TextLength() == 0)
            expressionBox_->setToolTip(EmptyBoxHint);
    });
    connect(expressionBox_, &RichTextBox::MouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            showEditMenu();
    });

    resultBox_ = new QLineEdit(this);
    resultBox_->setObjectName(QStringLiteral("resultBox"));
    resultBox_->setGeometry(twips({1290, 900, 6615, 340}));
    resultBox_->setFont(song(10.5));

    buildEditMenu();

    auto pictureButton = [this](const QString& caption, int top) {
        auto* button = new CalculatorButton(caption, this);
        button->setGeometry(twips({8130, top, 816, 300}));
        button->setFont(song(9));
        button->setLook(CalculatorButton::Look::Raised);
        using Look = CalculatorButton::Look;
        connect(button, &CalculatorButton::entered, button, [button] { button->setLook(Look::Sunken); });
        connect(button, &CalculatorButton::left, button, [button] { button->setLook(Look::Raised); });
        // Amber while the left button is held on it; let go on the button, it looks hovered
        // again, elsewhere raised.
        connect(button, &CalculatorButton::pressedDown, button, [button](Qt::MouseButton pressed) {
            if (pressed == Qt::LeftButton)
                button->setLook(Look::Held);
        });
        connect(button, &CalculatorButton::released, button, [button] {
            if (button->look() == Look::Held)
                button->setLook(Look::Raised);
        });
        connect(button, &CalculatorButton::clicked, button, [button] { button->setLook(Look::Sunken); });
        return button;
    };
    clearButton_ = pictureButton(QStringLiteral("清除"), 540);
    exitButton_ = pictureButton(QStringLiteral("退出"), 930);
    connect(clearButton_, &CalculatorButton::clicked, this, &CalculatorWindow::clearAll);
    connect(exitButton_, &CalculatorButton::clicked, this, &QWidget::close);
}

// The expression box's right-click menu. Its shortcuts act while the box has the focus, each
// only when its item would be enabled in the menu.
void CalculatorWindow::buildEditMenu()
{
    editMenu_ = new QMenu(QStringLiteral("菜单"), this);
    auto item = [this](const QString& caption, Qt::Key key, auto action) {
        QAction* added = editMenu_->addAction(caption, this, action);
        added->setShortcut(QKeySequence(Qt::CTRL | key));
        // Shown in the menu; the box's key filter triggers it.
        added->setShortcutContext(Qt::WidgetShortcut);
        return added;
    };
    item(QStringLiteral("剪切"), Qt::Key_T, [this] {
        expressionBox_->Cut();
        expressionBox_->setFocus();
    });
    item(QStringLiteral("复制"), Qt::Key_C, [this] {
        expressionBox_->Copy();
        expressionBox_->setFocus();
    });
    item(QStringLiteral("粘贴"), Qt::Key_V, [this] {
        expressionBox_->Paste();
        expressionBox_->setFocus();
    });
    item(QStringLiteral("删除"), Qt::Key_D, [this] { expressionBox_->setSelText(QString()); });
    expressionBox_->installEventFilter(this);
    // Kept current for the shortcuts; the clipboard is read only when it changes, not per keystroke.
    connect(expressionBox_, &QTextEdit::selectionChanged, this, &CalculatorWindow::updateSelectionItems);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CalculatorWindow::updatePasteItem);
    updateSelectionItems();
    updatePasteItem();
}

void CalculatorWindow::buildGroups()
{
    for (FunctionGroup group : AllFunctionGroups) {
        const GroupFrame frame = groupFrame(group);
        QLabel* title = label(frame.title, frame.titlePlace, this);
        title->setFont(song(9));
        title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
        backdrop(frame.panel, QColor(165, 197, 236), this);
        const std::vector<FunctionButton>& table = functionButtons(group);
        auto& buttons = groups_[groupSlot(group)];
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            auto* button = new CalculatorButton(table[i].caption, this);
            button->setGeometry(twips(table[i].place));
            button->setFont(song(9));
            button->setToolTip(table[i].description);
            connect(button, &CalculatorButton::pressedDown, this, [this, group, i] { pressFunction(group, i); });
            connect(button, &CalculatorButton::entered, this, [this, group, i] { hoverFunction(group, i); });
            connect(button, &CalculatorButton::left, this, [this, group, i] { leaveFunction(group, i); });
            connect(button, &CalculatorButton::released, expressionBox_, qOverload<>(&QWidget::setFocus));
            buttons.push_back(button);
        }
    }
}

void CalculatorWindow::buildKeypad()
{
    const GroupFrame frame = keypadFrame();
    QLabel* title = label(frame.title, frame.titlePlace, this);
    title->setFont(song(9));
    title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
    backdrop(frame.panel, QColor(165, 197, 236), this);
    const std::vector<KeypadKey>& table = keypadKeys();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        auto* key = new CalculatorButton(table[i].caption, this);
        key->setGeometry(twips(table[i].place));
        if (table[i].bold) {
            QFont arial(QStringLiteral("Arial"), 9);
            arial.setBold(true);
            key->setFont(arial);
        } else {
            key->setFont(song(9));
        }
        key->setToolTip(table[i].description);
        connect(key, &CalculatorButton::pressedDown, this, [this, i] { pressKey(i); });
        connect(key, &CalculatorButton::entered, this, [this, key, i] {
            key->setLook(keyPressed_ ? CalculatorButton::Look::Sunken : CalculatorButton::Look::Raised);
            setDescription(keypadKeys()[i].description);
        });
        connect(key, &CalculatorButton::left, this, [this, key] {
            keyPressed_ = false;
            key->setLook(CalculatorButton::Look::Plain);
        });
        connect(key, &CalculatorButton::released, expressionBox_, qOverload<>(&QWidget::setFocus));
        keys_.push_back(key);
    }
}

void CalculatorWindow::evaluate()
{
    const std::optional<QString> result = CalculatorEvaluation::resultFor(memory_.mode, expressionBox_->Text());
    if (result)
        resultBox_->setText(*result);
}

void CalculatorWindow::pressKey(int index)
{
    QApplication::beep();
    keyPressed_ = true;
    keys_[index]->setLook(CalculatorButton::Look::Sunken);
    if (index == PercentKey) {
        expressionBox_->setSelText(QStringLiteral("/100"));
    } else {
        expressionBox_->setSelText(keypadKeys()[index].caption);
        expressionBox_->setToolTip(QString());
    }
    setDescription(keypadKeys()[index].description);
}

void CalculatorWindow::pressFunction(FunctionGroup group, int index)
{
    const FunctionButton& button = functionButtons(group)[index];
    expressionBox_->setSelColor(Qt::black);

    QApplication::beep();
    memory_.pressed[groupSlot(group)] = index;
    for (CalculatorButton* other : groups_[groupSlot(group)])
        other->setLook(CalculatorButton::Look::Plain);
    groups_[groupSlot(group)][index]->setLook(CalculatorButton::Look::Sunken);
    setDescription(button.description);

    writeTemplate(button);
    const int length = expressionBox_->TextLength();
    switch (button.caret) {
    case CaretRule::EndOfText: expressionBox_->setSelStart(length); break;
    case CaretRule::OneBeforeEnd: expressionBox_->setSelStart(std::max(0, length - 1)); break;
    case CaretRule::TwoBeforeEnd: expressionBox_->setSelStart(std::max(0, length - 2)); break;
    case CaretRule::AfterTemplate: break;
    }
    expressionBox_->setToolTip(button.inputHint);
    memory_.buttonHint = button.description;
    // Only now: the template itself is still evaluated in the mode before the press.
    memory_.mode = button.mode;
    expressionBox_->setFocus();
}

void CalculatorWindow::writeTemplate(const FunctionButton& button)
{
    bool red = false;
    for (const TemplatePiece& piece : templatePieces(button.pattern)) {
        if (piece.placeholder != red) {
            red = piece.placeholder;
            expressionBox_->setSelColor(red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        }
        expressionBox_->setSelText(piece.text);
    }
}

void CalculatorWindow::hoverFunction(FunctionGroup group, int index)
{
    const int pressed = memory_.pressed[groupSlot(group)];
    if (pressed >= 0) {
        setDescription(functionButtons(group)[pressed].description);
        return;
    }
    groups_[groupSlot(group)][index]->setLook(CalculatorButton::Look::Raised);
    setDescription(functionButtons(group)[index].description);
}

void CalculatorWindow::leaveFunction(FunctionGroup group, int index)
{
    const int pressed = memory_.pressed[groupSlot(group)];
    if (pressed >= 0)
        setDescription(functionButtons(group)[pressed].description);
    else
        groups_[groupSlot(group)][index]->setLook(CalculatorButton::Look::Plain);
}

void CalculatorWindow::clearAll()
{
    expressionBox_->setText(QString());
    resultBox_->clear();
    memory_.mode = CalculatorMode::Evaluate;
    memory_.pressed.fill(-1);
    for (const auto& group : groups_)
        for (CalculatorButton* button : group)
            button->setLook(CalculatorButton::Look::Plain);
    expressionBox_->setFocus();
}

void CalculatorWindow::minimizeWindow()
{
    setWindowState(windowState() | Qt::WindowMinimized);
    setWindowTitle(MinimizedCaption);
}

void CalculatorWindow::updateSelectionItems()
{
    const bool selected = expressionBox_->textCursor().hasSelection();
    const QList<QAction*> items = editMenu_->actions();
    items[0]->setEnabled(selected);
    items[1]->setEnabled(selected);
    items[3]->setEnabled(selected);
}

void CalculatorWindow::updatePasteItem()
{
    editMenu_->actions()[2]->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

void CalculatorWindow::showEditMenu()
{
    updateSelectionItems();
    updatePasteItem();
    expressionBox_->setFocus();
    editMenu_->popup(QCursor::pos());
}

void CalculatorWindow::setDescription(const QString& text) { descriptionLine_->setText(text); }

void CalculatorWindow::centre() { WindowPlacement::centre(*this); }

void CalculatorWindow::paintEvent(QPaintEvent*) { paintWindowWash(*this); }

void CalculatorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centre();
    expressionBox_->setFocus();
}

void CalculatorWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        setWindowTitle(MinimizedCaption);
    } else {
        // Restored: back in the middle of the screen wherever it had been dragged, no caption.
        setWindowTitle(QString());
        centre();
        expressionBox_->setFocus();
    }
}

// A press on the background moves the window once the pointer starts moving, so that a
// double-click there still reaches the window and minimises it.
void CalculatorWindow::mousePressEvent(QMouseEvent* event)
{
    dragStart_ = event->globalPosition().toPoint();
    dragPending_ = true;
}

void CalculatorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragPending_ || event->buttons() == Qt::NoButton) {
        dragPending_ = false;
        return;
    }
    if ((event->globalPosition().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragPending_ = false;
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

void CalculatorWindow::mouseDoubleClickEvent(QMouseEvent*)
{
    dragPending_ = false;
    minimizeWindow();
}

bool CalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The pointer over the expression box recalls what the last function button was for.
    if (watched == expressionBox_->viewport() && event->type() == QEvent::MouseMove)
        setDescription(memory_.buttonHint);
    if (watched == expressionBox_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An expression is one line: a second one would push it half out of the box's view.
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return true;
        return editShortcut(key);
    }
    return QWidget::eventFilter(watched, event);
}

// The edit menu's shortcuts take precedence over the box's own keys: claimed at the override,
// acted on at the key press.
bool CalculatorWindow::editShortcut(QKeyEvent* event)
{
    const QKeySequence keys(event->keyCombination());
    for (QAction* item : editMenu_->actions()) {
        if (item->shortcut() != keys)
            continue;
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else if (item->isEnabled())
            item->trigger();
        return true;
    }
    return false;
}
