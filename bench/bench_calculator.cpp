// Typing into the calculator opened by 函数表达式计算: the expression box holds the longest
// template with every operand filled in but its last character; one keystroke types that
// character, the live evaluation writes the result box, the window repaints. Each keystroke is
// timed on its own and median_us is the median of them.
// References in the same run: the evaluator alone on the complete text, and the same keystroke
// into a bare expression box of the same size that evaluates nothing.

#include "app/mainwindow.h"
#include "evaluator/evaluator.h"
#include "platform/richtextbox.h"
#include "support/benchwindow.h"
#include "tools/calculatorbuttons.h"
#include "tools/calculatorwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int Keystrokes = 5000;

// Every template of the five groups with its operands replaced by 2; the longest of them.
QString longestFilledTemplate()
{
    QString longest;
    for (FunctionGroup group : AllFunctionGroups) {
        for (const FunctionButton& button : functionButtons(group)) {
            QString text;
            for (const TemplatePiece& piece : templatePieces(button.pattern))
                text += piece.placeholder ? QStringLiteral("2") : piece.text;
            if (text.size() > longest.size())
                longest = text;
        }
    }
    return longest;
}

// One key typed into the box and the repaint it asks for; its time in seconds.
double typeKey(QWidget& box, Qt::Key key, const QString& text)
{
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &release);
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Types the last character of text into a box holding the rest, keystroke after keystroke,
// taking it back with Backspace (untimed) in between.
template <typename Check>
void typeLastCharacter(benchmark::State& state, RichTextBox& box, const QString& text, Check check)
{
    box.setText(text.chopped(1));
    box.setSelStart(box.TextLength());
    QApplication::processEvents();
    const QString last = text.right(1);
    std::vector<double> times;
    times.reserve(Keystrokes);
    for (auto _ : state) {
        const double seconds = typeKey(box, Qt::Key_ParenRight, last);
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (!check()) {
            state.SkipWithError("the keystroke did not give the expected result");
            break;
        }
        typeKey(box, Qt::Key_Backspace, QString());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.SetLabel(text.toStdString());
}

CalculatorWindow& openCalculator()
{
    MainWindow& main = benchWindow();
    main.runCommand(ToolId::Calculator);
    return *static_cast<CalculatorWindow*>(main.toolWindow(ToolWindow::Calculator));
}

QSize calculatorBoxSize() { return openCalculator().expressionBox().size(); }

void keystrokeIntoCalculator(benchmark::State& state)
{
    CalculatorWindow& calculator = openCalculator();
    const QString text = longestFilledTemplate();
    const QString expected = Evaluator::evaluateExpression(text).value_or(QString());
    typeLastCharacter(state, calculator.expressionBox(), text,
                      [&] { return !expected.isEmpty() && calculator.resultBox().text() == expected; });
}

void keystrokeIntoBareBox(benchmark::State& state)
{
    static RichTextBox* reference = [] {
        auto* box = new RichTextBox;
        QFont song(QStringLiteral("宋体"));
        song.setPointSizeF(10.5);
        box->setFont(song);
        box->resize(calculatorBoxSize());
        box->show();
        return box;
    }();
    const QString text = longestFilledTemplate();
    typeLastCharacter(state, *reference, text, [&] { return reference->Text() == text; });
}

void evaluatorAlone(benchmark::State& state)
{
    const QString text = longestFilledTemplate();
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluator::evaluateExpression(text));
}

} // namespace

BENCHMARK(keystrokeIntoCalculator)->Iterations(Keystrokes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(keystrokeIntoBareBox)->Iterations(Keystrokes)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(evaluatorAlone)->Iterations(100'000)->Unit(benchmark::kMicrosecond);
