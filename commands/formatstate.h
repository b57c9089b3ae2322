#pragma once
#include <QString>
#include <cstdint>

// What 上标, 下标 and 上下标取消 remember while the main window lives.
struct ScriptSizes {
    // 0 while no superscript or subscript is in effect; else the whole size the first 上标 or
    // 下标 found, which 上下标取消 gives back (restoreSize stays after it).
    std::int32_t savedSize = 0;
    std::int32_t restoreSize = 0;
    // The raise of the last 上标 and the drop of the last 下标, in twips, as decimal texts.
    QString superOffset;
    QString subOffset;
};

// What the format commands and the line-spacing window remember while the main window lives.
struct FormatState {
    // The number in the format band's 行距 box as last applied: the selection's character offset
    // is this number times its font size.
    std::int32_t lineSpacing = 0;
    // The document's base character offset, as read at start-up and as last set by the
    // line-spacing window; 上下标取消 puts it back.
    std::int32_t startCharOffset = 0;
    ScriptSizes scripts;
};
