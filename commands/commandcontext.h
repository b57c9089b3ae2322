#pragma once
// What a command or a tool window may use of the main window, by role: the document; the bands,
// panes and document area a command shows things in; the tool windows; the state the window owns
// for the run. The main window provides each role and hands the context to every command;
// nothing else knows the window. A test may provide the roles around a document of its own.

#include "printing/papersize.h"

#include <QStringList>

class Document;
class Printer;
class ProgressStrip;
class QColor;
class QString;
struct SessionState;
enum class WindowStyle;

// The bands whose visibility the View menu switches and st.dat keeps, in the file's order.
enum class ViewBand { Toolbar, Conversion1, Conversion2, Conversion3, Conversion4, Format, Ruler, FileList };

// The tool windows: each used through its single instance, created on first use and shown
// modeless without an owner.
enum class ToolWindow {
    ArtText,
    Symbols,
    SpeechSettings,
    About,
    LineSpacing,
    Find,
    Help,
    Preview,
    Calculator,
    PageSetup
};

// The Format menu's marks of the character offset: exactly one of 上标, 下标, 上下标取消.
enum class ScriptMark { Superscript, Subscript, Baseline };

// How the find commands set the find window up: find only, or with the replace box and the
// replace button, or with both replace buttons.
enum class FindMode { Find, Replace, ReplaceAll };

// Editing at the width of the chosen paper; at most one mode is on.
class PaperModes {
public:
    virtual ~PaperModes() = default;
    virtual PaperMode current() const = 0;
    // 按纸张尺寸编辑 and 按纸张净尺寸编辑: close the file list, take the paper code read from
    // page.dat, switch the other mode off and this one over, and lay the editor out.
    virtual void toggle(PaperMode mode) = 0;
    // Leaves both modes: the editor at the window's width with no indents and the caret at the
    // start, the margin markers hidden, nothing to scroll.
    virtual void cancel() = 0;
};

// The window around the document as a command shows things in it: the bands and their marks,
// boxes and entries, the progress strip, the document area with its paper modes, the file list.
class WindowBands {
public:
    virtual ~WindowBands() = default;

    virtual ProgressStrip& progress() = 0;
    virtual PaperModes& paperModes() = 0;

    virtual bool bandShown(ViewBand band) const = 0;
    // Shows or hides the band; its mark in the View menu follows.
    virtual void showBand(ViewBand band, bool shown) = 0;
    // The View menu's switch: the band goes the other way from its mark.
    virtual void switchBand(ViewBand band) = 0;
    // Lays the bands, the editor, the ruler and the strip out again.
    virtual void arrangeDocumentArea() = 0;

    // Select-all offers cut, copy and delete at once, also on an empty document.
    virtual void enableSelectionTools() = 0;
    // The format commands' marks and their writes to the format band's boxes, as the program
    // writes them: without raising the boxes' change events.
    virtual void markScript(ScriptMark mark) = 0;
    virtual void showFontName(const QString& family) = 0;
    virtual void showLineSpacing(int spacing) = 0;
    // The bands take the style's look and its mark; the window, the bands, the ruler holder and
    // the file-list panel with its buttons and boxes take the back colour. The document keeps its own.
    virtual void applyWindowStyle(WindowStyle style, const QColor& backColour) = 0;

    // The File menu's recent-file entries, most recent first: each its caption ("1.path"), a free
    // one empty.
    virtual QStringList recentFiles() const = 0;
    // Shows the entries at once: each caption on its entry; an empty one hides its entry.
    virtual void showRecentFiles(const QStringList& captions) = 0;

    // The file list's own way of gathering files: the multi-select dialog.
    virtual void addFilesToList() = 0;
    // Files dropped on the document are inserted until the next mouse-down in it; 批量拖放 is marked.
    virtual void startBatchDrop() = 0;
    virtual void closeWindow() = 0;
};

// The tool windows a command opens; each command that opens one ends at once.
class ToolWindows {
public:
    virtual ~ToolWindows() = default;

    // Shows the tool window, creating it on first use.
    virtual void show(ToolWindow window) = 0;
    // Shows the find window set up for the mode, creating it on first use.
    virtual void showFind(FindMode mode) = 0;
    // Cuts the document into pages with these margins (twips) and shows them in the preview
    // window; a preview still open shows the new pages in place of its own.
    virtual void showPreview(int left, int top, int right, int bottom) = 0;
    // Shows the page-setup window, with its print button for printing, creating it on first use.
    virtual void showPageSetup(bool withPrintButton) = 0;
    // The printer of the run, which the page setup and the preview work with.
    virtual Printer& printer() = 0;
};

class CommandContext {
public:
    CommandContext(Document& document, WindowBands& bands, ToolWindows& toolWindows, SessionState& session)
        : document_(document), bands_(bands), toolWindows_(toolWindows), session_(session)
    {}

    Document& document() const { return document_; }
    WindowBands& bands() const { return bands_; }
    ToolWindows& toolWindows() const { return toolWindows_; }
    SessionState& session() const { return session_; }

private:
    Document& document_;
    WindowBands& bands_;
    ToolWindows& toolWindows_;
    SessionState& session_;
};
