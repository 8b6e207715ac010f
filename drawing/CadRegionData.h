#pragma once
// Per-kind records of regions (kind 12): the hatch and fill settings and the owned inner
// contours, each a closed Polyline entity of an own container.
#include "core/VertexList.h"
#include "drawing/CadObjectData.h"

#include <cstdint>
#include <memory>

class CGVKCurves;
class CLineTypePath;

class CCadRegionData : public CCadObjectData
{
public:
    CCadRegionData();
    CCadRegionData(const CCadRegionData& other);
    ~CCadRegionData() override;
    std::unique_ptr<CCadObjectData> Clone() const override;

    // All values; the stroke cache is dropped; holes copied (none: the container goes).
    void CopyFrom(const CCadRegionData& src);

    void DropDisplayCaches() override;
    int GetInnerContourCount() const override;
    GeoCurve* GetInnerContour(int index) const override;
    void ReplaceInnerContour(int index, GeoCurve* adopted) override;

    // The container of the holes, made on the first hole.
    CGVKCurves* Holes(bool create);

    VERTEX hatchOrigin{0.0, 0.0, 0, 0, 0};
    std::int16_t fillColor = -1;
    BYTE outline = 1;
    BYTE transparency = 0;
    std::int16_t hatchIndex = -1;
    double hatchScale = 1.0;
    double hatchAngle = 0.0;
    std::unique_ptr<CLineTypePath> hatchStrokes;
    std::unique_ptr<CGVKCurves> holes;
};
