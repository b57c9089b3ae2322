#pragma once
// The function-expression calculator "运算": an expression box whose value the result box shows
// on every change, a keypad, five groups of buttons that write function templates, 清除 and 退出.
// The window has no title bar: a drag on its background moves it, a double-click minimises it.
// Closing destroys the window; the evaluation mode, the last button description and which
// function button each group shows pressed are kept in the main window's CalculatorMemory, so a
// reopened window goes on where the last one left off.

#include "calculatorbuttons.h"

#include <QWidget>
#include <array>
#include <iterator>
#include <vector>

class CalculatorButton;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QMenu;
class RichTextBox;

class CalculatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit CalculatorWindow(CalculatorMemory& memory, QWidget* parent = nullptr);

    CalculatorMode mode() const;

    RichTextBox& expressionBox() { return *expressionBox_; }
    QLineEdit& resultBox() { return *resultBox_; }
    QString description() const;
    CalculatorButton& functionButton(FunctionGroup group, int index);
    CalculatorButton& key(int index) { return *keys_[index]; }
    QMenu& editMenu() { return *editMenu_; }
    CalculatorButton& clearButton() { return *clearButton_; }
    CalculatorButton& exitButton() { return *exitButton_; }

    // A mouse button going down on a button.
    void pressFunction(FunctionGroup group, int index);
    void pressKey(int index);
    // 清除: both boxes emptied, plain evaluation again, no function group pressed.
    void clearAll();
    void minimizeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBoxes();
    void buildEditMenu();
    void buildGroups();
    void buildKeypad();
    void evaluate();
    void writeTemplate(const FunctionButton& button);
    void hoverFunction(FunctionGroup group, int index);
    void leaveFunction(FunctionGroup group, int index);
    void updateSelectionItems();
    void updatePasteItem();
    void showEditMenu();
    bool editShortcut(QKeyEvent* event);
    void centre();
    void setDescription(const QString& text);

    CalculatorMemory& memory_;
    RichTextBox* expressionBox_;
    QLineEdit* resultBox_;
    QLabel* descriptionLine_;
    QMenu* editMenu_;
    CalculatorButton* clearButton_;
    CalculatorButton* exitButton_;
    std::array<std::vector<CalculatorButton*>, std::size(AllFunctionGroups)> groups_;
    std::vector<CalculatorButton*> keys_;
    bool keyPressed_ = false;
    QPoint dragStart_;
    bool dragPending_ = false;
};
