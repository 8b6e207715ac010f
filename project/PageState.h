#pragma once
// The wizard's page state as project data: the twenty pages with their flags, the active
// page, the direction of the last move and the flags the pages set for the pipeline. The
// page widgets read and write it; the pipeline works on it alone, so it runs headless.
#include <optional>

struct CWizardPage
{
    int Index = 0;
    // Set when a page before it changed; cleared when its steps have run or it is left.
    int Dirty = 1;
    // Set by the page when the user changed something on it.
    int Modified = 0;
    // The jig a jig page builds (0 the building jig, 1 the top/down jig).
    int Jig = 0;
};

struct CPageState
{
    static constexpr int kPageCount = 20;
    static constexpr int kGeneral = 0;
    static constexpr int kImages = 1;
    static constexpr int kOutlines = 2;
    static constexpr int kFormers = 3;
    static constexpr int kThickness = 4;
    static constexpr int kSheetings = 5;
    static constexpr int kAngled = 6;
    static constexpr int kSlots = 7;
    static constexpr int kBoxes = 8;
    static constexpr int kSideSlots = 9;
    static constexpr int kSideSplits = 10;
    static constexpr int kSideLightening = 11;
    static constexpr int kSpars = 12;
    static constexpr int kDecksVert = 13;
    static constexpr int kDecks = 14;
    static constexpr int kLightening = 15;
    static constexpr int kSplits = 16;
    static constexpr int kJig = 17;
    static constexpr int kJigTopDown = 18;
    static constexpr int kLast = 19;

    // Every page dirty: nothing of a new or loaded project is built yet.
    CPageState()
    {
        for (int i = 0; i < kPageCount; ++i)
            Pages[i].Index = i;
        Pages[kJigTopDown].Jig = 1;
    }
    static bool IsPage(int index) { return index >= 0 && index < kPageCount; }

    CWizardPage Pages[kPageCount];
    int ActivePage = 0;
    // +1 after a forward move, -1 after a backward one, 0 after construction.
    int Direction = 0;
    // Set by the background-pictures page when a picture or its calibration changed.
    int PicturesChanged = 0;
    // Set by the slots-and-fairings page.
    int SlotsChanged = 0;
    // The three dimension edits of page 0 (length, approximate height and width), as the
    // page holds them; unset while no page widget holds them, and the project keeps its own.
    std::optional<double> LengthEdit, HeightEdit, WidthEdit;
    // Asked by a move refused on page 0: the page widgets put the keyboard focus into the
    // project-name field and clear it.
    int FocusNameField = 0;
    // The page whose steps run now; -1 outside a walk.
    int WalkPage = -1;
};
