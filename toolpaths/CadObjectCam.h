#pragma once
// The CAM attributes of an entity: the look it had before the CAM look was applied, its
// bridges, and the move values of move-list entities. The three containers of generated
// toolpath curves and the record bytes come with the entity container.
#include "toolpaths/BridgeArray.h"

#include <cstdint>

class CCadObjectCam
{
public:
    CCadObjectCam() = default;
    CCadObjectCam(const CCadObjectCam&) = delete;
    CCadObjectCam& operator=(const CCadObjectCam&) = delete;

    // Copies the saved look, the arc fitting, the bridges and the move values except
    // MoveSet; a copy carries no generated curves.
    void Copy(const CCadObjectCam& src);
    // The entity's geometry changed: the generated curves no longer fit it. Nothing is
    // held yet; the curve containers empty themselves here once they exist.
    void DropGeneratedCurves() {}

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
    double MoveZ1 = 0.0;
    double MoveZ2 = 0.0;
    BYTE MoveRapid = 0;
    BYTE MoveForced = 0;
    BYTE MoveSet = 0;
};
