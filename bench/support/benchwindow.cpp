#include "support/benchwindow.h"

#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/prompt.h"
#include "platform/sound.h"
#include "support/benchanswers.h"

MainWindow& benchWindow()
{
    static MainWindow* window = [] {
        static BenchAnswers prompts;
        static Silence silence;
        setPromptResponder(&prompts);
        setSoundOutput(&silence);
        auto* created = new MainWindow;
        created->Show();
        return created;
    }();
    return *window;
}
