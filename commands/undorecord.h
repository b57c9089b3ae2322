#pragma once
#include "platform/replacedcontent.h"

#include <QString>
#include <memory>
#include <vector>

// One record of the document, taken when it changed: the caret where the change began and where
// it left it, the length of the text, and how the text differs from the record's neighbour. The
// text before the record had removedLength characters at position where the record's text has
// insertedLength. Only one side is kept, the one that is not in the document: in the undo list
// the removed characters, in the redo list the inserted ones. A record of a change of formats
// alone keeps no text.
//
// Where the change replaced formats or pictures, the record also keeps the content itself, in
// the same way (the side that is not in the document), so that undo and redo put it back whole.
struct UndoRecord {
    int selStartBefore = 0;
    int selStart = 0;
    int textLength = 0;
    int position = 0;
    int removedLength = 0;
    int insertedLength = 0;
    QString changedText;
    std::shared_ptr<std::vector<ReplacedContent>> changedContent;
};
