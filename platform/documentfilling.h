#pragma once
// What fills a new document on the window's thread, a step of a few milliseconds at a time, so
// that the window goes on between steps: documents, their layouts and fonts live there. What it
// fills the document with was made beforehand as plain data, aside where that takes long.

#include <QString>
#include <optional>

class QTextDocument;

class DocumentFilling {
public:
    virtual ~DocumentFilling() = default;
    // Puts the next step's worth into the document; false once everything is in.
    virtual bool fillSome(QTextDocument& document) = 0;
    // Thousandths of the filling done.
    virtual int progress() const = 0;
    // The program text the document was filled with, where it may be the document's Text already
    // (taken once, after the filling).
    virtual std::optional<QString> takeText() { return std::nullopt; }
};
