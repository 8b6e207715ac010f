#pragma once
// CDeck: a horizontal deck, a plate running along the fuselage between two formers, seen
// edge-on in the side view; CDeckBase holds what it shares with the vertical deck.
#include "core/PointList3D.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "elements/SplitLines.h"
#include "platform/afx/String.h"
#include "project/Alleggs.h"

#include <cmath>

class CIniFile;
class COrdinate;
class CProgetto;

// How a deck and the formers it crosses are joined.
enum DeckSplitType
{
    kDeckSplitDeck = 0,
    kDeckSplitFormers = 1,
    kDeckSlotsBoth = 2,
    kDeckSplitDeckHalfSlots = 3,
    kDeckSplitFormersHalfSlots = 4,
    kDeckSplitDeckAlternate = 5,
    kDeckSplitFormersAlternate = 6,
    kDeckNoSplit = 7,
};

class CDeckBase
{
public:
    CDeckBase();
    virtual ~CDeckBase() = default;
    CDeckBase(const CDeckBase&) = delete;
    CDeckBase& operator=(const CDeckBase&) = delete;

    // The deck plane's position at the front former: a height (horizontal deck) or a
    // lateral position (vertical deck).
    virtual double GetPosition() const = 0;
    virtual void SetPosition(double v) = 0;
    virtual bool IsVertical() const = 0;

    CString GetIniSection(int index) const;
    void LoadIni(CIniFile& ini, int index);
    void SaveIni(CIniFile& ini, int index) const;
    // Stored fields, lists, material, reference points, sections and stages.
    void CopyFrom(const CDeckBase& o);

    // Ids found again in the list (or the stored indices, limited), From not behind To.
    void ResolveFormerRange(const COrdinate& formers);

    double GetLenMaterialFront() const { return ADD_MATERIAL_FRONT ? LenMaterialFrontMM : 0.0; }
    double GetLenMaterialRear() const { return ADD_MATERIAL_REAR ? LenMaterialRearMM : 0.0; }

    // The reference line from the project's formers; FALSE for a range outside the list.
    BOOL ComputeReferencePoints(const CProgetto& project);
    BOOL ComputeReferencePoints(const COrdinate& formers);
    // The deck plane's offset above or beside the station x.
    double GetOffsetAtX(double x) const { return RefFrom.y + std::tan(Angolo) * (x - RefFrom.x); }
    double LevelAt(double x) const { return GetOffsetAtX(x); }
    double GetDevelopFactor() const { return 1.0 / std::cos(Angolo); }
    // The abscissa of station x on the flattened deck (a negative factor: the deck's own).
    double DevelopX(double x, double factor) const
    {
        return RefFrom.x + (factor < 0 ? GetDevelopFactor() : factor) * (x - RefFrom.x);
    }
    // The line from RefFront to RefRear.
    void MakeSideLine(const CProgetto& project, CCadObject& out);
    // The deck as a 1 mm band along its reference line; FALSE when no region can be made.
    BOOL MakeSideBand(CCadObject& out) const;

    // The fill colour of the deck's regions.
    int Colour() const { return IsVertical() ? 53 : 81; }

    int IdOrdinataFrom = 1;
    int IdOrdinataTo = 2;
    int IndOrdinataFrom = 0;
    int IndOrdinataTo = 1;
    double Angolo = 0.0;
    double SpessoreMM = 3.0;
    int TipoSplit = kDeckSplitDeck;
    int SmallSplit = 1;
    int SplittedByWingSlots = 1;
    int ApplicaShapedSparSlots = 1;
    int ADD_MATERIAL_FRONT = 1;
    double LenMaterialFrontMM = 10.0;
    int ADD_MATERIAL_REAR = 1;
    double LenMaterialRearMM = 10.0;
    int Splined = 0;
    CAlleggs Alleggs;
    CSplitLines SplitLines;
    CMaterial Material;
    VERTEX RefFront;
    VERTEX RefRear;
    VERTEX RefFrom;
    VERTEX RefTo;
    CGVKCurves Outline;
    CGVKCurves OutlineSlotted;
    CGVKCurves OutlineFormerSlots;
    CGVKCurves OutlineSparSlots;
    CGVKCurves OutlineHoles;
    CGVKCurves Parts;

protected:
    virtual const char* SectionFormat() const = 0;
    virtual const char* PositionKey() const = 0;
    virtual void CopySections(const CDeckBase& o) = 0;
};

class CDeck : public CDeckBase
{
public:
    double GetPosition() const override { return PosYMM; }
    void SetPosition(double v) override { PosYMM = v; }
    bool IsVertical() const override { return false; }

    // The construction steps (DeckSteps.cpp, DeckOutline.cpp).
    BOOL BuildOutline(CProgetto& project);
    BOOL ApplyElementSlots(CProgetto& project);
    BOOL ApplyFormerSlots(CProgetto& project);
    BOOL ApplyShapedSparSlots(CProgetto& project);
    BOOL ApplyLighteningHoles(CProgetto& project);
    BOOL ApplySplits(CProgetto& project);
    BOOL Process(CProgetto& project, BOOL showProgress);

    // Height of the deck plane at the front former.
    double PosYMM = 0.0;
    // Station, half width, height of each section the outline passes through.
    CPointList3D Sections;

protected:
    const char* SectionFormat() const override { return "Deck_#%i"; }
    const char* PositionKey() const override { return "PosYMM"; }
    void CopySections(const CDeckBase& o) override;
};
