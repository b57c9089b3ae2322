#pragma once
// The main window's tool windows, each through its single instance: created on first use, shown
// modeless without an owner, destroyed when it closes. The printer of the run is asked for the
// first time something prints, previews, sets the page up or edits at the paper's width.

#include "commands/commandcontext.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class DocumentArea;
class Printer;
class QWidget;

class MainToolWindows : public QObject, public ToolWindows {
public:
    // The windows work through the context; page setup lays the document area out again.
    MainToolWindows(CommandContext& context, DocumentArea& area);
    ~MainToolWindows() override;

    // Closes every open tool window at once.
    void destroyAll();

    void show(ToolWindow window) override;
    void showFind(FindMode mode) override;
    void showPreview(int left, int top, int right, int bottom) override;
    void showPageSetup(bool withPrintButton) override;

    // The tool window's single instance while it is open; nullptr before and after.
    QWidget* instance(ToolWindow window) const;
    Printer& printer() override;

private:
    // The single instance, created when there is none.
    QWidget& instanceMade(ToolWindow window);

    CommandContext& context_;
    DocumentArea& area_;
    std::map<ToolWindow, QPointer<QWidget>> windows_;
    std::unique_ptr<Printer> printer_;
};
