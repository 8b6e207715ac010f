/*
 * Holds the menu bar, toolbar and accelerators as constant tables that share one set of command
 * ids.
 */
#include "simulator/BroluxMenus.h"

#include "simulator/BroluxCommands.h"

// The table is built on the first call and the same vector is returned afterwards, so references
// to it stay valid. The recent-file item has text id 0 without being a separator, so separators
// must be told by command and not by textId. Nothing in the data marks the end of the -1 popup:
// the two language items after it simply close the menu's list.
const std::vector<BroluxMenu>& BroluxMenuBar()
{
    static const std::vector<BroluxMenu> menus = {
        {40001,
         {{kCmdFileOpen, 40002, "Ctrl+O"},
          {kCmdFileSave, 40003, "Ctrl+S"},
          {kCmdFileSaveAs, 40004, nullptr},
          {0, 0, nullptr},
          {kCmdFilePrint, 40005, "Ctrl+P"},
          {kCmdFilePrintPreview, 40006, nullptr},
          {kCmdPrintSetup, 40007, nullptr},
          {0, 0, nullptr},
          {kCmdRecentFile1, 0, nullptr},
          {0, 0, nullptr},
          {kCmdAppExit, 40008, nullptr}}},
        {40010,
         {{kCmdStart, 40011, nullptr},
          {kCmdStop, 40012, nullptr},
          {kCmdRunBack, 40013, nullptr},
          {0, 0, nullptr},
          {kCmdSlow, 40014, nullptr},
          {kCmdFast, 40015, nullptr},
          {0, 0, nullptr},
          {kCmdToBegin, 40016, nullptr},
          {kCmdToEnd, 40017, nullptr},
          {0, 0, nullptr},
          {kCmdStepBack, 40018, nullptr},
          {kCmdStepForward, 40019, nullptr}}},
        {40020,
         {{kCmdBlockColour, 40021, nullptr},
          {kCmdBackgroundColour, 40022, nullptr},
          {0, 0, nullptr},
          {-1, 40023, nullptr},
          {kCmdLanguageEnglish, 40024, nullptr},
          {kCmdLanguageItalian, 40025, nullptr}}},
        {40030,
         {{kCmdViewMolded, 40031, nullptr},
          {kCmdViewWireframe, 40032, nullptr},
          {kCmdViewPaths, 40033, nullptr},
          {kCmdViewAxis, 40034, nullptr},
          {0, 0, nullptr},
          {kCmdViewToolbar, 40035, nullptr},
          {kCmdViewStatusBar, 40036, nullptr}}},
        {40040, {{kCmdHelpContents, 40041, nullptr}, {kCmdAppAbout, 40042, nullptr}}},
    };
    return menus;
}

// Each button repeats a command of the menu bar, so a button's id has to match the one used there.
const std::vector<int>& BroluxToolbar()
{
    static const std::vector<int> buttons = {
        kCmdAppExit,
        kCmdFileOpen,
        kCmdFileSave,
        0,
        kCmdFilePrintPreview,
        kCmdFilePrint,
        0,
        kCmdViewMolded,
        kCmdViewWireframe,
        kCmdViewPaths,
        kCmdViewAxis,
        0,
        kCmdToBegin,
        kCmdStepBack,
        kCmdRunBack,
        kCmdStop,
        kCmdStart,
        kCmdStepForward,
        kCmdToEnd,
        0,
        kCmdFast,
        kCmdSlow,
    };
    return buttons;
}

// The shortcut texts in the menu table are separate from these keys, so a change to Ctrl+O, Ctrl+S
// or Ctrl+P has to be made in both. Ctrl+N has no menu item at all.
const std::vector<BroluxAccelerator>& BroluxAccelerators()
{
    // The editing keys of the library have no handler here.
    static const std::vector<BroluxAccelerator> keys = {
        {"Ctrl+N", kCmdFileNew},   {"Ctrl+O", kCmdFileOpen}, {"Ctrl+S", kCmdFileSave},
        {"Ctrl+P", kCmdFilePrint}, {"F1", kCmdHelpContents}, {"F6", 57680},
        {"Shift+F6", 57681},
    };
    return keys;
}
