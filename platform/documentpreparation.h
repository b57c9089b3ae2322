#pragma once
// Large documents are built away from the live control, on a worker thread, while the event loop
// goes on without user input: the window repaints, the strip creeps, no click starts anything.
// The control then swaps the finished document in.

#include "richtextbox_private.h"

#include <QFont>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ProgressStrip;

namespace RichText {

struct PreparedDocument {
    std::unique_ptr<QTextDocument> document;
    BlockIndex blocks;
    std::optional<QString> text; // Text, when the control keeps it
};

// Gives the builder's share of the work done so far, in thousandths.
using Progress = std::atomic<int>;
using DocumentBuilder = std::function<void(QTextDocument& document, Progress& progress)>;

// Runs `build` on a fresh document with the given default font, splits its long paragraphs,
// indexes it and gives it the control's layout, on a worker thread; failures are rethrown here.
PreparedDocument prepareDocument(const DocumentBuilder& build, const QFont& font, bool keepText, ProgressStrip& strip);

// Fills a document with program text (CR LF breaks), in slices so that progress shows.
void insertProgramText(QTextDocument& document, QStringView text, Progress& progress);

} // namespace RichText
