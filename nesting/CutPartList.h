#pragma once
// The parts of a project that the cutting wizard can cut from sheet material, grouped by
// kind, each a CCutPart with its name, label and thickness; and what the wizard's later
// pages do with the checked parts: their copy counts, the largest extents and the nesting
// input. Headless, so that tests build and nest a project's parts without a window.
#include "platform/afx/String.h"
#include "project/CutPart.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CCadObject;
class CGVKCurves;
class CNesting;
class CProgetto;
class CSheetingPieces;

// Part kinds; the index of the copy counts.
enum CutPartKind : int
{
    kCutFormer = 0,
    kCutAngledFormer = 1,
    kCutLateralSide = 2,
    kCutUpperSide = 3,
    kCutLowerSide = 4,
    kCutSparUpperLower = 5,
    kCutSparRightLeft = 6,
    kCutDeckVert = 7,
    kCutDeckHoriz = 8,
    kCutBoxFace = 9,
    kCutWingFairing = 10,
    kCutRudderFairing = 11,
    kCutCanopySlot = 12,
    kCutJigVertical = 13,
    kCutJigSpar = 14,
};
inline constexpr int kCutPartKinds = 15;
using CCutCopies = std::array<int, kCutPartKinds>;
// Two lateral sides and two wing-fairing parts by default.
inline constexpr CCutCopies kDefaultCutCopies = {1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1};

// One fairing as the list reads it: the ribs (external, internal, central) and the two
// sheetings (upper/lower, or right/left for a rudder fairing). A rib not applied has
// applied 0; an applied rib with an empty outline ends the fairing's listing.
struct CCutFairingRib
{
    int applied = 0;
    const CGVKCurves* outline = nullptr;
    double thicknessMM = 0.0;
};
struct CCutFairing
{
    std::array<CCutFairingRib, 3> ribs{};
    std::array<const CGVKCurves*, 2> sheetings{};
    double sheetingThicknessMM = 0.0;
    int singleCentralRib = 0;
};
// One canopy slot: covers (front, bottom, the slot) and cutting elements (front, vertical,
// rear); only regions are listed.
struct CCutCanopySlot
{
    std::array<const CCadObject*, 3> covers{};
    std::array<double, 3> coverThicknessMM{};
    std::array<const CCadObject*, 3> cuttingElements{};
    double cuttingThicknessMM = 0.0;
};
struct CCutFairingParts
{
    std::vector<CCutFairing> wingFairings;
    std::vector<CCutFairing> rudderFairings;
    std::vector<CCutCanopySlot> canopySlots;
};

// The project's wing fairings, rudder fairings and canopy slots as their records hold them;
// the pointers stay the project's.
CCutFairingParts CollectCutFairingParts(CProgetto& project);

// One listed part and its tree text.
struct CCutPartItem
{
    std::unique_ptr<CCutPart> part;
    CString text;
};

struct CCutPartGroup
{
    CString caption;
    std::vector<CCutPartItem> items;
};

// The tree of page 1: groups in their order, with the empty "Upper sides" and "Lower
// sides" groups at upperGroup and lowerGroup.
struct CCutPartTree
{
    std::vector<CCutPartGroup> groups;
    int upperGroup = -1;
    int lowerGroup = -1;
    // Every part, in tree order.
    std::vector<CCutPart*> Parts() const;
};

// "%s (Thickness = %s)": the thickness with the unit, 2 decimals in millimetres, 3 in inches.
CString CutThicknessText(double thicknessMM, bool inch);
CString CutPartText(const CString& name, double thicknessMM, bool inch);

// Whether the project has formers whose parts can be drawn or cut; without any, message
// 64467 says so and the export or cutting step makes nothing.
bool CheckProjectHasFormers(const CProgetto& project);

// Builds the groups and parts of the project (its construction already run).
CCutPartTree BuildCutPartTree(CProgetto& project, const CCutFairingParts& fairings, bool inch);
// The parts of the enabled entries of the sheeting dialog's chosen list, one per piece:
// side 0 into upper, side 1 into lower.
void BuildCutSheetingParts(const CSheetingPieces& chosen, CCutPartGroup* upper, CCutPartGroup* lower,
                           bool inch);

// The sorted list of thickness texts ("%.2lf" of the millimetres, shown in the display
// unit when inch is set), without duplicates.
std::vector<CString> CutThicknessList(const std::vector<CCutPart*>& parts, bool inch);
// The parts within 0.01 mm of the thickness of a list text.
std::vector<CCutPart*> CutPartsOfThickness(const std::vector<CCutPart*>& parts, const CString& text,
                                           bool inch);

// The copies of a part to nest: the kind's count, divided by the divisor when it divides
// exactly, or the custom count.
int CutPartCopies(const CCutPart& part, const CCutCopies& copies);
// Whether the pieces of the part travel as one unit.
bool CutPartKeptTogether(CCutPart& part, int keepFormersTogether);

// The largest width and height of the checked parts whose kind count is above 0; -1 when
// there is none.
void LargestCutPartExtents(const std::vector<CCutPart*>& checked, const CCutCopies& copies,
                           int keepFormersTogether, double* width, double* height);
// The label kind of the nesting: 1 for angled formers and shaped spars, 2 for vertical
// decks, 0 otherwise.
int CutPartLabelKind(int kind);
// Adds the checked parts to the nesting, in order; returns the number of units added.
int AddCutPartsToNesting(CNesting* nesting, const std::vector<CCutPart*>& checked, const CCutCopies& copies,
                         int keepFormersTogether, double angle);

// The final outline of a part (rotated, holes, split, base) with at least one piece.
bool CutPartHasOutline(CCutPart& part);
// The STL export name: project name, "-" and the label, with the characters a file name
// cannot hold turned into '_'.
CString CutPartStlName(const CString& projectName, const CString& label);
