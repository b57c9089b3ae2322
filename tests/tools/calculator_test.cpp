// The calculator window opened by 函数表达式计算: templates, keypad, evaluation modes and what the
// window keeps across closing and reopening.
#include "commands/clock.h"
#include "support/mainwindowtest.h"
#include "tools/calculatorbutton.h"
#include "tools/calculatorevaluation.h"
#include "tools/calculatorwindow.h"
#include "tools/twipsrect.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <cmath>
#include <numbers>

namespace {

using CalculatorEvaluation::NoResult;
using CalculatorEvaluation::OnlyBinaryDigits;

// Fixture for the calculator tests. It builds on OpenWindowTest, reads the calculator from its
// tool-window slot, opens it through the tool command and collects the red runs of the expression
// box.
class CalculatorTest : public OpenWindowTest {
protected:
    CalculatorWindow* calculator()
    {
        // Deferred deletions are delivered before the slot is read. A window that was closed and
        // had its deletion posted is then really gone, which the tests that expect null after
        // close() depend on.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The cast is unchecked, so callers get null when no calculator window is open.
        return static_cast<CalculatorWindow*>(window().toolWindow(ToolWindow::Calculator));
    }
    CalculatorWindow& open()
    {
        // Opens the window the way a user would, by running the tool command. The returned pointer
        // is dereferenced, so the command must have created the window.
        click(ToolId::Calculator);
        return *calculator();
    }
    // Walks every fragment of every block in document order and keeps those whose foreground is
    // exactly (255,0,0). Adjacent red characters with one format make one fragment, so a "hex"
    // placeholder comes back as a single entry, not three.
    static QStringList redRuns(RichTextBox& box)
    {
        QStringList runs;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == QColor(255, 0, 0))
                    runs << it.fragment().text();
        return runs;
    }
};

// An encoding is set on the main document before opening so the test can show that opening the
// calculator blanks it. The window must also be frameless, visible and carry an icon.
TEST_F(CalculatorTest, OpensBlankingTheEncodingPaneAndShowsTheWindow)
{
    window().document().setEncoding(QStringLiteral("GBK"));
    CalculatorWindow& calc = open();
    EXPECT_TRUE(calc.isVisible());
    EXPECT_TRUE(calc.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window().document().encoding(), QString());
    EXPECT_FALSE(calc.windowIcon().isNull());
}

TEST_F(CalculatorTest, FunctionButtonsWriteTheirTemplatesWithRedPlaceholders)
{
    // group and index pick the button. before and caret set up the box. text and caretAfter are
    // the expected text and caret. red lists the placeholder runs in order, and hint is the
    // expected tooltip of the box.
    struct Case {
        FunctionGroup group;
        int index;
        QString before;
        int caret;
        QString text;
        int caretAfter;
        QStringList red;
        QString hint;
    };
    // Worked case: "+1" with the caret at 0 and Numeric 10 gives "Round(e,n)+1", and caret 10
    // falls between ")" and "+". For the Hex row, caret 9 in a 10-character text lands between "+"
    // and "1", outside the template.
    const Case cases[] = {
        {FunctionGroup::Logic, 0, "", 0, "NOT(a)", 6, {"a"}, "用操作数替换a和b"},
        {FunctionGroup::Logic, 1, "1+", 2, "1+(a)AND(b)", 11, {"a", "b"}, "用操作数替换a和b"},
        {FunctionGroup::Numeric, 0, "1+", 2, "1+Abs(n)", 7, {"n"}, "用任何有效的数值表达式替换括号内的n"},
        {FunctionGroup::Numeric, 10, "+1", 0, "Round(e,n)+1", 10, {"e", "n"}, "用数值表达式和保留小数位数分别替换e和n"},
        {FunctionGroup::Numeric, 16, "", 0, "Log(x) / Log(n)", 15, {"x", "n"}, "用数值表达式替换x和n"},
        {FunctionGroup::Trig, 8, "", 0, "Atn(-X/Sqr(-X*X+1))+2*Atn(1)", 28, {"X", "X", "X"}, "请先用表达式代替X再继续"},
        {FunctionGroup::Trig, 12, "", 0, "(Exp(X)-Exp(-X))/2 ", 19, {"X", "X"}, "请先用表达式代替X再继续"},
        {FunctionGroup::Trig,
         22,
         "",
         0,
         " Log((Sgn(X)*Sqr(X*X+1)+1)/X)",
         29,
         {"X", "X", "X", "X"},
         "请先用表达式代替X再继续"},
        // In the middle of a text the caret rule counts from the end of the whole text.
        {FunctionGroup::Radix, 1, "+1", 0, "Hex(&On)+1", 9, {"n"}, "用数值表达式替换变量n"},
        {FunctionGroup::Radix, 4, "", 0, "&Hn", 2, {"n"}, "用数值表达式替换变量n"},
        {FunctionGroup::Radix, 6, "1", 1, "1n", 1, {"n"}, "用数值表达式替换变量n"},
        {FunctionGroup::String, 0, "", 0, "Asc( \"s\" )", 8, {"s"}, "用字符串表达式替换引号内的s"},
        {FunctionGroup::String, 5, "", 0, "Right(\"S\" ,n)", 11, {"S", "n"}, "用字符表达式替换S,用取出字符个数替换n"},
        {FunctionGroup::String,
         1,
         "",
         0,
         "Chr(\"&Hhex\")",
         10,
         {"hex"},
         "Hex为16进制数，使用10进制数转换，要替换引号内全部字符"},
        {FunctionGroup::String,
         4,
         "",
         0,
         "Mid(\"String\",start,length)",
         24,
         {"String", "start", "length"},
         "用字符表达式替换String,用开始位置替换start,用取出字符个数替换length"},
        {FunctionGroup::String,
         9,
         "",
         0,
         "InStr(start,\"string1\" , \"string2\" )",
         33,
         {"start", "string1", "string2"},
         "用开始位置替换start，用字符串1替换string1，用字符串2替换string2"},
    };
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    // clearAll starts each case afresh, so text, pressed looks and mode from the previous case do
    // not leak into it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        calc.clearAll();
        box.setText(c.before);
        box.setSelStart(c.caret);
        calc.pressFunction(c.group, c.index);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.SelStart(), c.caretAfter);
        EXPECT_EQ(redRuns(box), c.red);
        EXPECT_EQ(box.toolTip(), c.hint);
        // The expected description is read from the functionButtons table, so the test follows
        // that table rather than fixed strings.
        EXPECT_EQ(calc.description(), functionButtons(c.group)[c.index].description);
        EXPECT_EQ(calc.functionButton(c.group, c.index).look(), CalculatorButton::Look::Sunken);
    }
}

TEST_F(CalculatorTest, PressingReplacesTheSelectionAndMovesThePressedLookWithinItsGroupOnly)
{
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    // The selection covers "12", so the template replaces it and leaves "+3" behind.
    box.setText(QStringLiteral("12+3"));
    box.setSelStart(0);
    box.setSelLength(2);
    calc.pressFunction(FunctionGroup::Numeric, 0);
    EXPECT_EQ(box.Text(), QStringLiteral("Abs(n)+3"));
    // Two presses in the Logic group: the second one unsinks the first. Numeric's pressed button
    // stays sunken, so each group keeps its own pressed button.
    calc.pressFunction(FunctionGroup::Logic, 0);
    calc.pressFunction(FunctionGroup::Logic, 1);
    EXPECT_EQ(calc.functionButton(FunctionGroup::Logic, 0).look(), CalculatorButton::Look::Plain);
    EXPECT_EQ(calc.functionButton(FunctionGroup::Logic, 1).look(), CalculatorButton::Look::Sunken);
    EXPECT_EQ(calc.functionButton(FunctionGroup::Numeric, 0).look(), CalculatorButton::Look::Sunken);

    // clearAll empties both boxes and un-sinks the pressed buttons. The description still shows
    // the last button pressed, Logic 1.
    calc.clearAll();
    EXPECT_EQ(box.Text(), QString());
    EXPECT_EQ(calc.resultBox().text(), QString());
    EXPECT_EQ(calc.functionButton(FunctionGroup::Logic, 1).look(), CalculatorButton::Look::Plain);
    EXPECT_EQ(calc.description(), QStringLiteral("逻辑与")); // 清除 leaves the description line
}

TEST_F(CalculatorTest, HoverFollowsThePressedButtonOfAGroupUntilCleared)
{
    CalculatorWindow& calc = open();
    // A synthetic QEnterEvent at (2,2) is sent straight to the widget, so hover is tested without
    // moving the real pointer.
    auto enter = [](QWidget& widget) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &event);
    };
    CalculatorButton& sqr = calc.functionButton(FunctionGroup::Numeric, 1);
    // No Numeric button is pressed yet, so hovering Sqr raises it and shows its own description.
    enter(sqr);
    EXPECT_EQ(sqr.look(), CalculatorButton::Look::Raised);
    EXPECT_EQ(calc.description(), QStringLiteral("非负数表达式的平方根"));

    // Once Abs is pressed in the same group, hovering Sqr neither raises it nor changes the
    // description. A group with a pressed button keeps showing that button.
    calc.pressFunction(FunctionGroup::Numeric, 0);
    enter(sqr);
    EXPECT_EQ(sqr.look(), CalculatorButton::Look::Plain);
    EXPECT_EQ(calc.description(), QStringLiteral("数值表达式的绝对值"));

    // The pointer over the expression box recalls the last function button.
    calc.pressKey(16);
    ASSERT_EQ(calc.description(), QStringLiteral("加号"));
    // A move with no mouse button held over the box's viewport, not over the box itself, is what
    // brings the description back.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 5), QPointF(10, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(calc.expressionBox().viewport(), &move);
    EXPECT_EQ(calc.description(), QStringLiteral("数值表达式的绝对值"));

    // After clearAll the group has no pressed button, so hover raises Sqr again.
    calc.clearAll();
    enter(sqr);
    EXPECT_EQ(sqr.look(), CalculatorButton::Look::Raised);

    // Keypad keys differ from function buttons. A press sinks the key, but leaving returns it to
    // Plain and entering raises it, so no pressed look is kept.
    CalculatorButton& plus = calc.key(16);
    calc.pressKey(16);
    EXPECT_EQ(plus.look(), CalculatorButton::Look::Sunken);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plus, &leave);
    EXPECT_EQ(plus.look(), CalculatorButton::Look::Plain);
    enter(plus);
    EXPECT_EQ(plus.look(), CalculatorButton::Look::Raised);
}

TEST_F(CalculatorTest, KeypadInsertsOnMouseDownAndTheResultFollows)
{
    struct Case {
        QString before;
        int selStart, selLength;
        int key;
        QString text;
        QString result;
    };
    // Worked cases: "50" then the percent key gives "50/100", which evaluates to 0.5. The selected
    // "12" replaced by key 9 gives "9+3" = 12. A trailing operator leaves NoResult. Key 11 in an
    // empty box writes "B", and the result is an empty string, not NoResult.
    const Case cases[] = {
        {"50", 2, 0, PercentKey, "50/100", "0.5"}, {"12+3", 0, 2, 9, "9+3", "12"}, {"2", 1, 0, 17, "2^", NoResult},
        {"7", 1, 0, 23, "7\\", NoResult},          {"", 0, 0, 11, "B", ""},
    };
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        box.setText(c.before);
        box.setSelStart(c.selStart);
        box.setSelLength(c.selLength);
        calc.pressKey(c.key);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(calc.resultBox().text(), c.result);
        EXPECT_EQ(calc.key(c.key).look(), CalculatorButton::Look::Sunken);
    }
    // The description is that of the last key pressed in the loop, key 11.
    EXPECT_EQ(calc.description(), QStringLiteral("十六进制数B"));

    // A real press with the right button inserts too; the ％ key leaves the tooltip alone.
    box.setText(QStringLiteral("3"));
    box.setSelStart(1);
    // The right-button press on key 16 writes "+" on mouse down, with no release. The left press
    // on key 1 then completes "3+1" = 4.
    QTest::mousePress(&calc.key(16), Qt::RightButton);
    QTest::mousePress(&calc.key(1), Qt::LeftButton);
    EXPECT_EQ(box.Text(), QStringLiteral("3+1"));
    EXPECT_EQ(calc.resultBox().text(), QStringLiteral("4"));
    // A hand-set tooltip survives the percent key but is cleared by key 0.
    box.setToolTip(QStringLiteral("hint"));
    QTest::mousePress(&calc.key(PercentKey), Qt::LeftButton);
    EXPECT_EQ(box.toolTip(), QStringLiteral("hint"));
    QTest::mousePress(&calc.key(0), Qt::LeftButton);
    EXPECT_EQ(box.toolTip(), QString());
}

TEST(CalculatorEvaluationTest, EachModeReadsTheExpressionItsOwnWay)
{
    using Mode = CalculatorMode;
    // Thirty-one ones is 2^31-1 = 2147483647, the largest value converted either way. "2147483648"
    // and "1" followed by 31 zeros are both 2^31 and give NoResult.
    const QString thirtyOneOnes(31, u'1');
    struct Case {
        Mode mode;
        QString text;
        std::optional<QString> result;
    };
    // Decimal-to-binary rounds half to even: 2.5 becomes 2 ("10") and 3.5 becomes 4 ("100").
    // Spaces around the number are ignored. In binary-to-decimal, "12", "21" and "2a" give
    // OnlyBinaryDigits while "1a1" and "a2" give NoResult. Leading zeros of any length are
    // accepted, and empty text gives nullopt rather than NoResult.
    const Case cases[] = {
        {Mode::Evaluate, "1+2", "3"},
        {Mode::Evaluate, "1/0", NoResult},
        {Mode::Evaluate, "Sin(", NoResult},
        {Mode::DecimalToBinary, "10", "1010"},
        {Mode::DecimalToBinary, " 10 ", "1010"},
        {Mode::DecimalToBinary, "0", "0"},
        {Mode::DecimalToBinary, "-5", NoResult},
        {Mode::DecimalToBinary, "2.5", "10"},
        {Mode::DecimalToBinary, "3.5", "100"},
        {Mode::DecimalToBinary, "abc", NoResult},
        {Mode::DecimalToBinary, "", NoResult},
        {Mode::DecimalToBinary, "2147483647", thirtyOneOnes},
        {Mode::DecimalToBinary, "2147483648", NoResult},
        {Mode::BinaryToDecimal, "1011", "11"},
        {Mode::BinaryToDecimal, "0001", "1"},
        {Mode::BinaryToDecimal, "12", OnlyBinaryDigits},
        {Mode::BinaryToDecimal, "21", OnlyBinaryDigits},
        {Mode::BinaryToDecimal, "2a", OnlyBinaryDigits},
        {Mode::BinaryToDecimal, "1a1", NoResult},
        {Mode::BinaryToDecimal, "a2", NoResult},
        {Mode::BinaryToDecimal, thirtyOneOnes, "2147483647"},
        {Mode::BinaryToDecimal, "1" + QString(31, u'0'), NoResult},
        {Mode::BinaryToDecimal, QString(40, u'0') + "101", "5"},
        {Mode::BinaryToDecimal, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CalculatorEvaluation::resultFor(c.mode, c.text), c.result);
    }
}

TEST(CalculatorEvaluationTest, InverseFunctionTemplatesGiveTheTrueValues)
{
    // The test reads the Trig templates through templateText, so it checks the formulas the
    // buttons write.
    const auto formula = [](int index) { return templateText(functionButtons(FunctionGroup::Trig)[index].pattern); };
    struct Case {
        int index;
        double x;
        double expected;
    };
    // Indices 9 to 11 must equal acos(1/x), asin(1/x) and pi/2 - atan(x) within 1e-12, including
    // negative x and x = 0 for the last one.
    const Case cases[] = {
        // clang-format off
        {9, 2, std::acos(1 / 2.0)},     {9, -2, std::acos(1 / -2.0)},     {9, 1.25, std::acos(1 / 1.25)},
        {10, 2, std::asin(1 / 2.0)},    {10, -3, std::asin(1 / -3.0)},    {10, 1.25, std::asin(1 / 1.25)},
        {11, 1, std::numbers::pi / 2 - std::atan(1)}, {11, -4, std::numbers::pi / 2 - std::atan(-4)}, {11, 0, std::numbers::pi / 2},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Every X becomes "(x)", so a negative value keeps its sign inside the formula. For
        // example, "-X*X" with x = -2 reads "-(-2)*(-2)".
        const QString expression = formula(c.index).replace(u'X', QStringLiteral("(%1)").arg(c.x));
        SCOPED_TRACE(expression.toStdString());
        const std::optional<QString> value = CalculatorEvaluation::resultFor(CalculatorMode::Evaluate, expression);
        // ASSERT rather than EXPECT, because the optional is dereferenced on the next line.
        ASSERT_TRUE(value);
        EXPECT_NEAR(value->toDouble(), c.expected, 1e-12);
    }
}

TEST_F(CalculatorTest, RadixButtonsSwitchTheModeAfterTheirTemplateAndTheModeOutlivesTheWindow)
{
    CalculatorWindow& calc = open();
    // Radix 6 writes its template "n" first, then switches to DecimalToBinary, so typing "10"
    // shows "1010".
    calc.pressFunction(FunctionGroup::Radix, 6);
    EXPECT_EQ(calc.mode(), CalculatorMode::DecimalToBinary);
    calc.expressionBox().setText(QStringLiteral("10"));
    EXPECT_EQ(calc.resultBox().text(), QStringLiteral("1010"));

    // After close the slot is null. The reopened window has an empty box and plain buttons, yet
    // the mode is still DecimalToBinary: "1+1" gives NoResult and "5" gives "101".
    calc.close();
    ASSERT_EQ(calculator(), nullptr);
    CalculatorWindow& again = open();
    EXPECT_EQ(again.expressionBox().Text(), QString());
    EXPECT_EQ(again.functionButton(FunctionGroup::Radix, 6).look(), CalculatorButton::Look::Plain);
    again.expressionBox().setText(QStringLiteral("1+1"));
    EXPECT_EQ(again.resultBox().text(), NoResult);
    again.expressionBox().setText(QStringLiteral("5"));
    EXPECT_EQ(again.resultBox().text(), QStringLiteral("101"));

    // 2=>10 writes its template under decimal-to-binary, then reads binary.
    again.expressionBox().setText(QString());
    // Radix 7 switches to binary-to-decimal, so its template text gives NoResult. "110" then reads
    // as 6.
    again.pressFunction(FunctionGroup::Radix, 7);
    EXPECT_EQ(again.resultBox().text(), NoResult);
    again.expressionBox().setText(QStringLiteral("110"));
    EXPECT_EQ(again.resultBox().text(), QStringLiteral("6"));

    // Any other function button returns to plain evaluation once its template is written.
    again.expressionBox().setText(QString());
    // Any other function button returns the mode to Evaluate.
    again.pressFunction(FunctionGroup::Numeric, 0);
    EXPECT_EQ(again.mode(), CalculatorMode::Evaluate);
    again.expressionBox().setText(QStringLiteral("Abs(-2)"));
    EXPECT_EQ(again.resultBox().text(), QStringLiteral("2"));

    // clearAll resets the mode as well.
    again.pressFunction(FunctionGroup::Radix, 7);
    again.clearAll();
    EXPECT_EQ(again.mode(), CalculatorMode::Evaluate);
}

TEST_F(CalculatorTest, TypedExpressionsSpeakTheWholeLanguage)
{
    // The clock is pinned so Date and Now give fixed values. PinClock({}) at the end releases it
    // for later tests.
    PinClock(QDateTime(QDate(2026, 12, 14), QTime(15, 4, 5)));
    CalculatorWindow& calc = open();
    const struct {
        QString typed;
        QString shown;
    } rows[] = {
        {QStringLiteral("StrReverse(\"abc\")"), QStringLiteral("cba")},
        {QStringLiteral("Replace(\"aab\",\"a\",\"b\")"), QStringLiteral("bbb")},
        {QStringLiteral("CByte(200)"), QStringLiteral("200")},
        {QStringLiteral("IsNumeric(\"12\")"), QStringLiteral("True")},
        {QStringLiteral("Space(2) & \"x\""), QStringLiteral("  x")},
        {QStringLiteral("Year(Date)"), QStringLiteral("2026")},
        {QStringLiteral("Now"), QStringLiteral("2026/12/14 15:04:05")},
        {QStringLiteral("FormatCurrency(1234.5)"), QStringLiteral("￥1,234.50")},
        {QStringLiteral("CreateObject(\"WScript.Shell\")"), NoResult},
        {QStringLiteral("MsgBox(\"hi\")"), NoResult},
        {QStringLiteral("Foo(1)"), NoResult},
        {QStringLiteral("Null"), NoResult},
        {QStringLiteral("Array(1, 2)"), NoResult},
        {QStringLiteral("CInt(32768)"), NoResult},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        calc.expressionBox().setText(QString());
        // keyClicks types character by character, so the result is recomputed as each character
        // arrives. Only the final state is checked.
        QTest::keyClicks(&calc.expressionBox(), row.typed);
        EXPECT_EQ(calc.expressionBox().Text(), row.typed);
        EXPECT_EQ(calc.resultBox().text(), row.shown);
    }
    PinClock({});
}

TEST_F(CalculatorTest, HostileExpressionsShowNoResultAndTheWindowGoesOn)
{
    CalculatorWindow& calc = open();
    // The loop grows "1+1+…" until its UTF-16 size, at two bytes per character, reaches 10 << 20
    // bytes. It stops at 5242881 characters, the first odd length of at least 5242880.
    QString tenMegabytes = QStringLiteral("1");
    while (tenMegabytes.size() * 2 < 10 << 20)
        tenMegabytes += QStringLiteral("+1");
    // The other inputs are 100000-deep nested parentheses and String and Space with a 2^31 count.
    for (const QString& hostile : {QString(100'000, u'(') + u'1' + QString(100'000, u')'), tenMegabytes,
                                   QStringLiteral("String(2^31,\"x\")"), QStringLiteral("Space(2^31)")}) {
        SCOPED_TRACE(hostile.left(40).toStdString());
        // Pasted, as a user brings a long text into the box.
        QGuiApplication::clipboard()->setText(hostile);
        // selectAll then paste replaces the whole text. The length check proves the box kept every
        // character.
        calc.expressionBox().selectAll();
        calc.expressionBox().paste();
        EXPECT_EQ(calc.expressionBox().TextLength(), hostile.size());
        EXPECT_EQ(calc.resultBox().text(), NoResult);
        // After each long input a short expression still evaluates, showing the window keeps
        // working.
        calc.expressionBox().setText(QStringLiteral("1+2"));
        EXPECT_EQ(calc.resultBox().text(), QStringLiteral("3"));
    }
}

TEST_F(CalculatorTest, PressedGroupsAndTheLastDescriptionOutliveTheWindow)
{
    CalculatorWindow& calc = open();
    // Abs and Logic 3 are pressed in two groups before closing, so both pressed states can be
    // checked after reopening.
    calc.pressFunction(FunctionGroup::Numeric, 0);
    calc.pressFunction(FunctionGroup::Logic, 3);
    calc.close();
    ASSERT_EQ(calculator(), nullptr);

    CalculatorWindow& again = open();
    // The description line starts empty in the new window, but the pressed state has survived:
    // hovering Sqr stays plain and shows Abs. Moving over the box shows Logic 3's description, the
    // last one pressed.
    EXPECT_EQ(again.description(), QString());
    CalculatorButton& sqr = again.functionButton(FunctionGroup::Numeric, 1);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&sqr, &enter);
    EXPECT_EQ(sqr.look(), CalculatorButton::Look::Plain);
    EXPECT_EQ(again.description(), QStringLiteral("数值表达式的绝对值"));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 5), QPointF(10, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(again.expressionBox().viewport(), &move);
    EXPECT_EQ(again.description(), QStringLiteral("异或"));
}

TEST_F(CalculatorTest, PictureButtonsShowHoverAndHeldLooksAndActOnTheClick)
{
    CalculatorWindow& calc = open();
    CalculatorButton& clear = calc.clearButton();
    CalculatorButton& exit = calc.exitButton();
    // The picture buttons rest Raised and turn Sunken under the pointer, the reverse of the
    // keypad. Hovering exit leaves clear Raised.
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Raised);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&clear, &enter);
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Sunken);
    QApplication::sendEvent(&clear, &leave);
    QApplication::sendEvent(&exit, &enter);
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Raised);
    EXPECT_EQ(exit.look(), CalculatorButton::Look::Sunken);
    QApplication::sendEvent(&exit, &leave);

    calc.expressionBox().setText(QStringLiteral("1+1"));
    // A left press shows Held but does nothing yet. The action runs on release over the button.
    QTest::mousePress(&clear, Qt::LeftButton);
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Held);
    EXPECT_EQ(calc.expressionBox().Text(), QStringLiteral("1+1")); // acts on the click, not the press
    QTest::mouseRelease(&clear, Qt::LeftButton);
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Sunken);
    EXPECT_EQ(calc.expressionBox().Text(), QString());

    // Let go away from the button: nothing happens and it is raised again.
    calc.expressionBox().setText(QStringLiteral("2"));
    QTest::mousePress(&clear, Qt::LeftButton);
    // A release at (-5,-5), outside the button, does nothing and returns it to Raised.
    QTest::mouseRelease(&clear, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(clear.look(), CalculatorButton::Look::Raised);
    EXPECT_EQ(calc.expressionBox().Text(), QStringLiteral("2"));

    // Only the left button clicks.
    QTest::mouseClick(&clear, Qt::RightButton);
    EXPECT_EQ(calc.expressionBox().Text(), QStringLiteral("2"));
    QTest::mouseClick(&exit, Qt::RightButton);
    ASSERT_NE(calculator(), nullptr);
    QTest::mouseClick(&exit, Qt::LeftButton);
    EXPECT_EQ(calculator(), nullptr);
}

TEST_F(CalculatorTest, EditMenuShortcutsActInTheExpressionBox)
{
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    QStringList shown;
    // Lists every item as text plus its shortcut, in menu order. Cut is bound to Ctrl+T.
    for (QAction* item : calc.editMenu().actions())
        shown << item->text() + u' ' + item->shortcut().toString();
    EXPECT_EQ(shown, (QStringList{"剪切 Ctrl+T", "复制 Ctrl+C", "粘贴 Ctrl+V", "删除 Ctrl+D"}));

    box.setFocus();
    box.setText(QStringLiteral("12+34"));
    box.setSelStart(0);
    box.setSelLength(2);
    // Ctrl+T cuts "12" to the clipboard, leaving "+34", which evaluates to 34.
    QTest::keyClick(&box, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("+34"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    EXPECT_EQ(calc.resultBox().text(), QStringLiteral("34"));

    box.setSelStart(3);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("+3412"));

    // Without a selection 删除 does nothing, its key included.
    box.setSelStart(0);
    QTest::keyClick(&box, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("+3412"));
    // The first three characters "+34" are selected. They are copied, then deleted, which leaves
    // "12".
    box.setSelLength(3);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("+34"));
    QTest::keyClick(&box, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), QStringLiteral("12"));
    EXPECT_EQ(calc.resultBox().text(), QStringLiteral("12"));
}

TEST_F(CalculatorTest, EditMenuFollowsSelectionAndClipboard)
{
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    // With an empty clipboard and no selection, the menu opened by a right press has all four
    // items disabled.
    QApplication::clipboard()->clear();
    box.setText(QStringLiteral("1+23"));
    QTest::mousePress(box.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QList<QAction*> items = calc.editMenu().actions();
    ASSERT_EQ(items.size(), 4);
    for (QAction* item : items)
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    // The menu is hidden so that the next right press reopens it and recomputes which items are
    // enabled.
    calc.editMenu().hide();

    // A selection ("23") plus clipboard text enables all four items. items[3] is the fourth item,
    // delete, which leaves "1+" and NoResult.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    box.setSelStart(2);
    box.setSelLength(2);
    QTest::mousePress(box.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    for (QAction* item : items)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    calc.editMenu().hide();
    items[3]->trigger();
    EXPECT_EQ(box.Text(), QStringLiteral("1+"));
    EXPECT_EQ(calc.resultBox().text(), NoResult);
}

} // namespace

// A double-click on the window's background, the backdrop and the panels included, minimises the
// window; one on a label, a box or a button does not.
TEST_F(CalculatorTest, OnlyADoubleClickOnTheBackgroundMinimises)
{
    CalculatorWindow& calc = open();
    // The window must be exposed before double-clicks sent to its window handle are delivered.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calc));
    const auto centreOf = [&](const QWidget* widget) { return widget->mapTo(&calc, widget->rect().center()); };
    // The label is matched on its exact text. "运算结果 " carries its trailing space.
    const auto labelReading = [&](const QString& text) {
        for (QLabel* label : calc.findChildren<QLabel*>())
            if (label->text() == text)
                return label;
        return static_cast<QLabel*>(nullptr);
    };
    const struct {
        const char* what;
        QPoint place;
        bool minimises;
    } rows[] = {
        {"background", twipsRect(60, 60, 0, 0).topLeft(), true},
        {"backdrop", twipsRect(250, 300, 0, 0).topLeft(), true},
        {"panel", twipsRect(300, 2200, 0, 0).topLeft(), true},
        {"表 达 式", centreOf(labelReading(QStringLiteral("表 达 式"))), false},
        {"运算结果", centreOf(labelReading(QStringLiteral("运算结果 "))), false},
        {"group title", centreOf(labelReading(QStringLiteral("进制转换"))), false},
        {"expression box", centreOf(&calc.expressionBox()), false},
        {"result box", centreOf(&calc.resultBox()), false},
        {"清除", centreOf(&calc.clearButton()), false},
    };
    for (const auto& row : rows) {
        // The double-click goes to the window handle at the given point. showNormal restores the
        // window before the next row.
        QTest::mouseDClick(calc.windowHandle(), Qt::LeftButton, {}, row.place);
        EXPECT_EQ(calc.isMinimized(), row.minimises) << row.what;
        calc.showNormal();
    }
}

// An expression is one line: Return and Enter start no second one, and the box goes on showing
// the expression whole.
TEST_F(CalculatorTest, ReturnKeepsTheExpressionInView)
{
    CalculatorWindow& calc = open();
    // The box is found by its object name, which ties the test to that name.
    auto* box = calc.findChild<RichTextBox*>(QStringLiteral("expressionBox"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QTest::keyClicks(box, "1+2");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(box, key);
        // Pending events are processed so the scroll position has settled before the scroll bar is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(box->Text(), QStringLiteral("1+2")) << key;
        EXPECT_EQ(box->verticalScrollBar()->value(), 0) << key;
        EXPECT_EQ(calc.findChild<QLineEdit*>(QStringLiteral("resultBox"))->text(), QStringLiteral("3"));
    }
}

// An expression longer than the box stays one line, the caret at its end in view, before and
// after Return.
TEST_F(CalculatorTest, ALongExpressionShowsOnOneLineWithItsEndInView)
{
    CalculatorWindow& calc = open();
    RichTextBox& box = calc.expressionBox();
    box.setFocus();
    // The expression is 1+2+…+40, whose sum is 40·41/2 = 820.
    QString expression = QStringLiteral("1");
    for (int n = 2; n <= 40; ++n)
        expression += QStringLiteral("+%1").arg(n);
    QTest::keyClicks(&box, expression);
    // Key_unknown is a first pass with no key pressed, so the layout is checked both before and
    // after Return.
    for (const Qt::Key key : {Qt::Key_unknown, Qt::Key_Return}) {
        if (key != Qt::Key_unknown)
            QTest::keyClick(&box, key);
        QApplication::processEvents();
        QTextCursor start(box.document());
        // The same top for the start of the document and for the caret means the text did not
        // wrap.
        EXPECT_EQ(box.cursorRect(start).top(), box.cursorRect().top()) << "one line";
        // The caret's rectangle lies inside the viewport, so the box has scrolled sideways to keep
        // the end in view.
        EXPECT_TRUE(box.viewport()->rect().contains(box.cursorRect())) << "caret at x " << box.cursorRect().x();
        EXPECT_EQ(calc.resultBox().text(), QStringLiteral("820"));
    }
}
