#pragma once
// CDrawExport: lays the parts of a project out as flat drawings, in rows of one free-size
// drawing or flowing over drawings of a paper size. Headless: the settings come as a record
// (the draw-export wizard's fields) and the parts as lists taken from the project, so that
// tests and drivers run it. Lengths in millimetres until the final inch conversion.
#include "core/RectD.h"
#include "platform/afx/String.h"
#include "styles/TextStyle.h"

#include <array>
#include <vector>

class CCadObject;
class CGVKCurves;
class CCadDrawing;
class CCadDrawingList;

// The wizard's choices: page 1's switches and 0-based ranges, page 2's layout.
struct CDrawExportSettings
{
    int formers = 0, formersFrom = 0, formersTo = 0;
    int fullFormers = 0, fullFormersFrom = 0, fullFormersTo = 0;
    int lateralSides = 0;
    int upperLowerSides = 0;
    int shapedSparsUpperLower = 0;
    int shapedSparsLeftRight = 0;
    int decksHoriz = 0, decksHorizFrom = 0, decksHorizTo = 0;
    int decksVert = 0, decksVertFrom = 0, decksVertTo = 0;
    int boxes = 0, boxesFrom = 0, boxesTo = 0;
    int wingFairings = 0, rudderFairings = 0, canopySlots = 0;
    // The building jig (0) and the top-down jig (1): vertical elements over a former range
    // and spar elements.
    int jigVertical[2] = {0, 0}, jigFrom[2] = {0, 0}, jigTo[2] = {0, 0};
    int jigSpars[2] = {0, 0};
    int viewsDrawing = 0;

    int paperMode = 0;
    CString paperName;
    double paperWidth = 0.0, paperHeight = 0.0;
    int paperRotated = 0;
    double spacing = 10.0;
    int drawLabels = 0;
    CTextStyle textStyle;
    int drawFormerAxes = 0;
    int applyFillColour = 0;
    int drawingPerItemType = 0;
    // The display unit is the inch.
    int inch = 0;
};

// One former (or angled former) as the layouts draw it.
struct CDrawExportFormer
{
    int angled = 0;
    const CGVKCurves* partOutline = nullptr;
    const CCadObject* shape = nullptr;
    // The sheeting regions in their fixed order with their fill colours.
    std::vector<std::pair<const CCadObject*, short>> sheeting;
    const CGVKCurves* sparSections = nullptr;
    const CGVKCurves* fullOutline = nullptr;
    // The height of the upper side outline at the former (angled: the top of its shapes).
    double top = 0.0;
    // The vertical element of each jig (formers only).
    const CCadObject* jigVertical[2] = {nullptr, nullptr};
};

// One upper or lower sheeting part as dialog 164 keeps it.
struct CDrawExportSheeting
{
    int enabled = 0;
    CString name;
    int side = 0; // 0 upper, 1 lower
    const CGVKCurves* pieces = nullptr;
};

struct CDrawExportSpar
{
    int kind = 0;
    CString name;
    const CGVKCurves* pieces = nullptr;
};

struct CDrawExportBoxFace
{
    int enabled = 0;
    CString name;
    const CGVKCurves* pieces = nullptr;
};

struct CDrawExportBox
{
    CString name;
    std::array<CDrawExportBoxFace, 6> faces;
};

// A wing fairing (ribs external, internal, central; sheetings upper, lower) or a rudder
// fairing (ribs external, internal; sheetings right, left). A rib not applied is null.
struct CDrawExportFairing
{
    CString name;
    std::array<const CGVKCurves*, 3> ribs{};
    std::array<const CGVKCurves*, 2> sheetings{};
};

// A canopy slot: its covers (front, bottom, the slot itself) and its cutting elements
// (front, vertical, rear); only regions are drawn.
struct CDrawExportCanopySlot
{
    CString name;
    std::array<const CCadObject*, 3> covers{};
    std::array<const CCadObject*, 3> cuttingElements{};
};

// The parts of the project the layouts read; formers first, then the angled formers.
struct CDrawExportItems
{
    std::vector<CDrawExportFormer> formers;
    int plainFormers = 0;
    const CGVKCurves* sides = nullptr;
    const CGVKCurves* sidesInternal = nullptr;
    std::vector<CDrawExportSheeting> sheetings;
    std::vector<CDrawExportSpar> spars;
    std::vector<const CGVKCurves*> decksVert;
    std::vector<const CGVKCurves*> decksHoriz;
    std::vector<CDrawExportBox> boxes;
    std::vector<CDrawExportFairing> wingFairings;
    std::vector<CDrawExportFairing> rudderFairings;
    std::vector<CDrawExportCanopySlot> canopySlots;
    // The spar elements of each jig.
    const CGVKCurves* jigSpars[2] = {nullptr, nullptr};
    // The project's outline drawing, for the views drawing; not owned.
    const CCadDrawing* outlineDrawing = nullptr;
};

class CDrawExport
{
public:
    CDrawExport(const CDrawExportSettings& settings, const CDrawExportItems& items,
                CCadDrawingList* drawings);

    // Empties the list and builds it anew.
    void GenerateDrawings();
    void LayoutFree();
    void LayoutOnPaper();
    void GetLargestElementSize(double* width, double* height) const;

    void StartNewDrawing(double* cursorX, double* rowY);
    void RemoveEmptyDrawings();
    static int FindOrAddLayer(CGVKCurves* c, const CString& name);
    CCadObject* AddEntity(CGVKCurves* c, const CCadObject* entity, double dx, double dy, int layer,
                          const CString& label);
    void AddEntityList(CGVKCurves* c, const CGVKCurves* list, double dx, double dy, const CString& label,
                       int layer, BOOL axes);
    void PlaceEntity(CGVKCurves* c, const CCadObject* entity, double* cursorX, double* rowY, double top,
                     const CString& layer, const CString& label);
    void PlaceEntityList(CGVKCurves* c, const CGVKCurves* list, double* cursorX, double* rowY, double top,
                         const CString& layer, const CString& label, BOOL labelLastOnly, BOOL axes);

    CGVKCurves* Current() const;

private:
    void NewRow(double* cursorX, double* rowY);
    void NewDrawingPerType(double* cursorX, double* rowY);
    void AddAxes(CGVKCurves* c, const CRectD& e, double dx, double dy, int layer);
    void Finish();
    void AddViewsDrawing();
    void LayoutJigs(bool paper, double* cursorX, double* rowY);
    void LayoutSheetings(bool paper, double* cursorX, double* rowY);
    void LayoutFairings(bool paper, bool rudder, double* cursorX, double* rowY);
    void LayoutCanopySlots(bool paper, double* cursorX, double* rowY);
    CString JigLabel(int jig, const CString& label) const;
    CString ListLabel(const CString& label, int index, int count) const;

    const CDrawExportSettings& m_s;
    const CDrawExportItems& m_items;
    CCadDrawingList* m_drawings;
};

// The label of former j: "F-%i", "(A)" after it for an angled former.
CString DrawExportFormerLabel(int j, int angled);
