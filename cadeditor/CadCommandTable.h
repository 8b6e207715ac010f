#pragma once
// One row per command word of a drawing view: the word, the menu item that runs it, the
// mode and first step it starts, the prompt and undo name of its string table, and the
// function that starts it. A view keeps one table for its words and its menu.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <span>

template <class View> struct CCommandRow
{
    // What the start returns: 0 not taken, 1 taken, 2 taken and not kept as the last word.
    using Start = int (*)(View& view, const CString& word, const CCommandRow& row);

    const char* word;
    // The menu or toolbar item; 0: typed only.
    UINT menuId;
    // The menu item writes the word into the command pane and runs the line.
    bool typedFromMenu;
    // The view's command mode and the first step; 0 for words that run at once.
    int command;
    int firstStep;
    // String ids; 0: none.
    UINT prompt;
    UINT undoName;
    // Null: the word is answered elsewhere (the interpreter, a transparent word).
    Start start;
};

template <class View>
const CCommandRow<View>* FindCommandWord(std::span<const CCommandRow<View>> table, const CString& word)
{
    for (const CCommandRow<View>& row : table)
        if (word == row.word)
            return &row;
    return nullptr;
}

template <class View>
const CCommandRow<View>* FindCommandMenuId(std::span<const CCommandRow<View>> table, UINT id)
{
    if (id == 0)
        return nullptr;
    for (const CCommandRow<View>& row : table)
        if (row.menuId == id)
            return &row;
    return nullptr;
}
