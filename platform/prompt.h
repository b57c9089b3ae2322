#pragma once
// Message boxes and common dialogs. Every prompt the program shows goes through here, so that a
// test can install a responder that records each prompt and answers it from a script.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// A message box's buttons and icon. The styles of the message boxes the program shows are written
// as their buttons plus their icon (MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation), either alone.
struct MsgBoxStyle {
    enum Buttons { OKOnly, OKCancel, YesNoCancel, YesNo };
    enum Icon { NoIcon, Critical, Question, Exclamation, Information };

    constexpr MsgBoxStyle() = default;
    constexpr MsgBoxStyle(Buttons b, Icon i = NoIcon) : buttons(b), icon(i) {} // NOLINT: a style of buttons
    constexpr MsgBoxStyle(Icon i) : icon(i) {} // NOLINT: a style of an icon
    bool operator==(const MsgBoxStyle&) const = default;

    Buttons buttons = OKOnly;
    Icon icon = NoIcon;
};

constexpr MsgBoxStyle operator+(MsgBoxStyle::Buttons buttons, MsgBoxStyle::Icon icon) { return {buttons, icon}; }

// The button that closed a message box.
enum class MsgBoxResult { OK, Cancel, Yes, No };

// The title a message box carries when it has none of its own.
inline const QString DefaultPromptTitle = QStringLiteral("墨舟");

// Shows a message box; an empty title gives the program's name.
MsgBoxResult MsgBox(const QString& text, MsgBoxStyle style = {}, const QString& title = {});

struct MessagePrompt {
    QString text;
    QString title;
    MsgBoxStyle style;
};

enum class FileDialogKind { Open, Save };

struct FileDialogPrompt {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter; // "name|pattern|name|pattern|"
    int filterIndex = 1; // 1-based
    QString fileName;
    QString folder; // where the dialog opens, its name box empty, when no file name is given
    bool multiSelect = false;
};

struct FileDialogAnswer {
    bool accepted = false;
    QStringList files; // full paths
    int filterIndex = 1;
};

// Who answers the prompts: the real dialogs, or a test's script.
class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    virtual MsgBoxResult message(const MessagePrompt& prompt) = 0;
    virtual FileDialogAnswer fileDialog(const FileDialogPrompt& prompt) = 0;
    // Empty optional: cancelled.
    virtual std::optional<QFont> fontDialog(const QFont& initial) = 0;
    virtual std::optional<QColor> colorDialog(const QColor& initial) = 0;
};

// Installs a responder in place of the real dialogs (nullptr puts the real ones back).
void setPromptResponder(PromptResponder* responder);
PromptResponder& promptResponder();

// A filter in the common dialog's form, "name|pattern|name|pattern|", as the name filters the file
// dialog shows: each name once with its patterns.
QStringList fileDialogNameFilters(const QString& filter);
