#pragma once
// CDeckVert: a vertical deck, an upright plate along the fuselage seen edge-on in the top
// view; its position is lateral and its outline has an upper and a lower edge.
#include "elements/Deck.h"

class CDeckVert : public CDeckBase
{
public:
    double GetPosition() const override { return PosXMM; }
    void SetPosition(double v) override { PosXMM = v; }
    bool IsVertical() const override { return true; }

    BOOL BuildOutline(CProgetto& project);
    BOOL ApplyElementSlots(CProgetto& project);
    BOOL ApplyFormerSlots(CProgetto& project);
    BOOL ApplyShapedSparSlots(CProgetto& project);
    BOOL ApplyLighteningHoles(CProgetto& project);
    BOOL ApplySplits(CProgetto& project);
    BOOL Process(CProgetto& project, BOOL showProgress);

    // Lateral position of the deck plane at the front former.
    double PosXMM = 0.0;
    // Station, ordinate, height of the upper and lower edge points.
    CPointList3D SectionsUpper;
    CPointList3D SectionsLower;

protected:
    const char* SectionFormat() const override { return "DeckVert_#%i"; }
    const char* PositionKey() const override { return "PosXMM"; }
    void CopySections(const CDeckBase& o) override;
};
