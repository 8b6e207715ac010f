#pragma once
// The switches of the preview customization: which parts the preview pictures and the 3D
// previews show. Each switch is 1 shown, 0 hidden, -1 not available.
struct CPreviewCustomization
{
    enum Switch
    {
        kFormers = 0,
        kReferenceLines,
        kUpperSheetings,
        kLowerSheetings,
        kSideSheetings,
        kWingSlotsFairingsCanopy,
        kBoxes,
        kSpars,
        kVerticalDecks,
        kHorizontalDecks,
        kSwitchCount
    };
    int Switches[kSwitchCount] = {1, 1, 0, 0, 0, -1, -1, -1, -1, -1};
    // Any value but 0 hides the sheetings of the 3D preview.
    int SwitchOffSheetings3D = 1;
    // 1 tags the triangles of the angled formers.
    int DisplayMode = 0;

    bool Shows(Switch s) const { return Switches[s] == 1; }
    // The ten switches of the other record; the sheetings flag stays.
    CPreviewCustomization& CopyFrom(const CPreviewCustomization& other)
    {
        for (int i = 0; i < kSwitchCount; ++i)
            Switches[i] = other.Switches[i];
        return *this;
    }
};
