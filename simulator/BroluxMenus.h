#pragma once
// Menu 128, toolbar 128 and accelerators 128 of the simulator, as data.
#include <vector>

struct BroluxMenuItem
{
    int command;      // 0: separator; -1: popup with the items that follow up to its end
    int textId;       // string id of the caption (menus and popups)
    const char* keys; // shortcut text, or null
};

struct BroluxMenu
{
    int titleId;
    std::vector<BroluxMenuItem> items;
};

// The menus left to right; the "Language" popup of "Options" holds the two language items.
const std::vector<BroluxMenu>& BroluxMenuBar();
// The toolbar buttons in order; 0 is a separator.
const std::vector<int>& BroluxToolbar();

struct BroluxAccelerator
{
    const char* keys;
    int command;
};
const std::vector<BroluxAccelerator>& BroluxAccelerators();
