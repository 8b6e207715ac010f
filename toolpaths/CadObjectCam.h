#pragma once
// The CAM attributes of an entity: the look it had before the CAM look was applied, its
// bridges, the three containers of the toolpath curves generated for it, and the move
// values of move-list entities.
#include "platform/afx/String.h"
#include "toolpaths/BridgeArray.h"

#include <cstdint>
#include <memory>

class CCadDC;
class CCadObject;
class CFile;
class CGVKCurves;

class CCadObjectCam
{
public:
    // Three new empty curve containers.
    CCadObjectCam();
    ~CCadObjectCam();
    CCadObjectCam(const CCadObjectCam&) = delete;
    CCadObjectCam& operator=(const CCadObjectCam&) = delete;

    // Copies the saved look, the arc fitting, the bridges and the move values except
    // MoveSet; a copy carries no generated curves.
    void Copy(const CCadObjectCam& src);
    // The entity's geometry changed: the generated curves no longer fit it.
    void DropGeneratedCurves();

    // The record (CamRecord.cpp): Write puts the presence byte 1 and the rest; Read takes
    // what follows the presence byte. A newer version shows message 64033 and gives
    // FALSE; damaged bytes throw the file exception.
    void Write(CFile* f) const;
    BOOL Read(CFile* f);
    // The unit of the CAM drawing, into the three curve containers.
    void SetListUnits(const CString& name, const CString& abbreviation, double factor, double second);
    // The toolpath's cut pieces (its passes when it has no pieces) and its pre-drilling
    // points, each while the context's switch for them is on.
    void DrawMainCurves(CCadDC* dc, int toolpathId) const;
    void DrawPreDrillCurves(CCadDC* dc, int toolpathId) const;
    // The unit name, abbreviation and unit doubles of the source's containers, with the
    // three containers of this record emptied (made when missing).
    void CopyCurveUnits(const CCadObjectCam& src);

    std::int16_t SavedLayer = 0;
    std::int16_t SavedLinetype = -1;
    std::int16_t SavedLineWeight = -1;
    std::int16_t SavedColor = -1;
    float SavedScale = 1.0f;
    std::int16_t SavedFillColor = -1;
    BYTE SavedFillMode = 1;
    BYTE SavedTransparency = 0;
    std::int16_t SavedHatch = -1;
    double SavedHatchValue1 = 1.0;
    double SavedHatchValue2 = 0.0;
    std::int32_t ArcFitted = 0;
    double ArcFitTolerance = 0.0;
    CBridgeArray Bridges;
    std::unique_ptr<CGVKCurves> CurvesA; // generated passes
    std::unique_ptr<CGVKCurves> CurvesB; // Profiling passes cut at the bridges
    std::unique_ptr<CGVKCurves> CurvesC; // pre-drilling points
    double MoveZ1 = 0.0;
    double MoveZ2 = 0.0;
    BYTE MoveRapid = 0;
    BYTE MoveForced = 0;
    BYTE MoveSet = 0;
};

// The generated curves of a toolpath (tagged with its negated id) in a curve container.
bool CamCurvesHave(const CGVKCurves* list, int toolpathId);
CCadObject* LastCamCurveOf(const CGVKCurves* list, int toolpathId);
// A negative id empties the container.
void RemoveCamCurves(CGVKCurves* list, int toolpathId);

// Lengths of toolpaths and tools (millimetres) in the drawing's unit and back.
double ToDrawingUnits(double mm, BOOL inches);
double ToMillimetres(double value, BOOL inches);

// The 3D data the toolpath export puts on its curves: the first and the second height and
// the rapid and forced flags. FALSE, outputs untouched, when the object has no CAM
// attributes or their 3D flag is not set.
BOOL GetCam3DData(const CCadObject& obj, double heights[2], BYTE flags[2]);
