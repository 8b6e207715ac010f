#pragma once
// The per-kind records of dimensions (kinds 17 to 21), tolerance frames (22) and leaders
// (23). Each keeps its defining values, its layout fields and its own copy of a
// dimension style; what it shows (texts, strokes) is regenerated and never stored.
#include "core/VertexList.h"
#include "dimensions/DimLayout.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDimStyle;
class CGVKCurves;
class CLineTypePath;
class CFile;
class CRectD;

// What every measuring kind keeps after its own fields.
class CDimTail
{
public:
    CDimTail();
    // The plain fields and the text, a style equal to the source's, copies of the
    // generated objects, new empty stroke caches.
    CDimTail(const CDimTail& src);
    CDimTail& operator=(const CDimTail&) = delete;
    ~CDimTail();

    // The generated objects count as not built.
    void FreeTextFrame() { textFrame.reset(); }
    bool IsBuilt() const { return textFrame != nullptr; }
    // A new dimension colour reaches the generated texts when the style says ByBlock.
    void SetTextColor(short dimensionColor);
    // Extents grow by the text frame; before a build by the frame the text at pos would
    // get (measured, not kept). Without pos only a built frame counts.
    void GrowByTextFrame(CRectD* extents, const VERTEX* pos = nullptr, double angle = 0.0, double value = 0.0,
                         BOOL linear = TRUE) const;

    CString textOverride;
    std::unique_ptr<CDimStyle> style;
    double measured = 0.0;
    GeoCurvePtr textFrame;
    std::unique_ptr<CGVKCurves> generated;
    std::unique_ptr<CLineTypePath> strokes1;
    std::unique_ptr<CLineTypePath> strokes2;
    // The text block of the last build, also made into the generated objects.
    std::vector<CDimTextItem> textItems;
};

// Kind 17.
class CCadLinearDimData : public CCadObjectData, public CDimTail
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadLinearDimData>(*this);
    }
    bool GetKindLength(double* length) const override;
    GeoCurve* GetTextOutline() const override { return textFrame.get(); }
    void DropDisplayCaches() override { FreeTextFrame(); }
    void SetGeneratedTextColor(short color) override { SetTextColor(color); }
    void GrowExtents(CRectD* extents) const override;

    VERTEX first, second;
    std::int32_t reserved[4] = {0, 0, 0, 0};
    VERTEX lineStart, lineEnd, gapStart, gapEnd, leaderStart, leaderEnd;
    double dimAngle = 0.0;
    std::int16_t kind = 0;
    double obliqueAngle = 0.0;
    BYTE oblique = 0;
    BYTE textAngleGiven = 0;
    double textAngle = 0.0;
    BYTE userTextPosition = 0;
    VERTEX textPosition;
};

// The layout fields that the two arc kinds (arc length, angular) share, in their stored
// order, and what their last build decided about the arrowheads.
struct CDimArcFields
{
    double gapStartAngle = 0.0;
    double gapEndAngle = 0.0;
    VERTEX connectorStart, connectorEnd;
    BYTE textAngleGiven = 0;
    double textAngle = 0.0;
    BYTE userTextPosition = 0;
    VERTEX textPosition;
    // Not stored: the arrowheads sit outside the dimension arc.
    bool arrowsOutside = false;
};

// Kind 18.
class CCadArcLengthDimData : public CCadObjectData, public CDimTail, public CDimArcFields
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadArcLengthDimData>(*this);
    }
    bool GetKindLength(double* length) const override;
    GeoCurve* GetTextOutline() const override { return textFrame.get(); }
    void DropDisplayCaches() override { FreeTextFrame(); }
    void SetGeneratedTextColor(short color) override { SetTextColor(color); }
    void GrowExtents(CRectD* extents) const override;

    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    VERTEX centre;
    std::int32_t reserved[2] = {0, 0};
    double dimArcRadius = 0.0;
};

// Kind 19: no stroke caches of its own use.
class CCadOrdinateDimData : public CCadObjectData, public CDimTail
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadOrdinateDimData>(*this);
    }
    bool GetKindLength(double* length) const override;
    GeoCurve* GetTextOutline() const override { return textFrame.get(); }
    void DropDisplayCaches() override { FreeTextFrame(); }
    void SetGeneratedTextColor(short color) override { SetTextColor(color); }
    void GrowExtents(CRectD* extents) const override { GrowByTextFrame(extents); }

    VERTEX origin, feature, leaderEnd;
    std::int32_t reserved[2] = {0, 0};
    std::int32_t axis = 0;
    BYTE textAngleGiven = 0;
    double textAngle = 0.0;
};

// Kind 20.
class CCadAngularDimData : public CCadObjectData, public CDimTail, public CDimArcFields
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadAngularDimData>(*this);
    }
    bool GetKindLength(double* length) const override;
    GeoCurve* GetTextOutline() const override { return textFrame.get(); }
    void DropDisplayCaches() override { FreeTextFrame(); }
    void SetGeneratedTextColor(short color) override { SetTextColor(color); }
    void GrowExtents(CRectD* extents) const override;

    VERTEX line1Start, line1End, line2Start, line2End;
    std::int16_t form = 0;
    std::int32_t reserved[4] = {0, 0, 0, 0};
    BYTE linesExchanged = 0;
    BYTE line1Reversed = 0;
    BYTE line2Reversed = 0;
    VERTEX vertex;
    double arcRadius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// Kind 21.
class CCadRadialDimData : public CCadObjectData, public CDimTail
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadRadialDimData>(*this);
    }
    bool GetKindLength(double* length) const override;
    GeoCurve* GetTextOutline() const override { return textFrame.get(); }
    void DropDisplayCaches() override { FreeTextFrame(); }
    void SetGeneratedTextColor(short color) override { SetTextColor(color); }
    void GrowExtents(CRectD* extents) const override;

    double radius = 0.0;
    double leaderDistance = 0.0;
    double dimAngle = 0.0;
    VERTEX centre;
    BYTE diameter = 0;
    std::int32_t reserved[2] = {0, 0};
    VERTEX dimLineEnd, connectorEnd;
    BYTE textAngleGiven = 0;
    double textAngle = 0.0;
    BYTE userTextPosition = 0;
    VERTEX textPosition;
};

// The cells of a tolerance frame. Files of the format carry row 1's material pair twice,
// so row 2's material characters are neither written nor read.
class CToleranceCells
{
public:
    void Write(CFile& f) const;
    // Throws the file exception on short or damaged bytes.
    void Read(CFile& f);
    bool operator==(const CToleranceCells&) const = default;

    BYTE symbol[2] = {0, 0};
    BYTE diameter[2][2] = {{0, 0}, {0, 0}};
    CString tolerance[2][2]; // [row][tolerance 1 or 2]
    BYTE material[2][2] = {{0, 0}, {0, 0}};
    CString datum[2][3];
    BYTE datumMaterial[2][3] = {{0, 0, 0}, {0, 0, 0}};
    CString height;
    CString datumIdentifier;
    BYTE projectedZone = 0;
};

// Kind 22.
class CCadToleranceData : public CCadObjectData
{
public:
    CCadToleranceData();
    CCadToleranceData(const CCadToleranceData& src);
    ~CCadToleranceData() override;
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadToleranceData>(*this);
    }
    void DropDisplayCaches() override;
    void SetGeneratedTextColor(short color) override;

    VERTEX insertion;
    double angle = 0.0;
    CToleranceCells cells;
    std::unique_ptr<CDimStyle> style;
    std::unique_ptr<CGVKCurves> generated;
    std::unique_ptr<CLineTypePath> strokes;
};

struct LeaderOptions
{
    std::int16_t unused1 = 0;
    std::int16_t unused2 = 0;
    std::int16_t unused3 = 0;
    BYTE unused4 = 0;
    std::int32_t unused5 = 3;
    std::int16_t leftAttachment = 1;
    std::int16_t rightAttachment = 1;
    BYTE leftTextFlushLeft = 0;
    BYTE drawFrame = 0;
    BYTE underlineLastLine = 0;
};

// Kind 23.
class CCadLeaderData : public CCadObjectData
{
public:
    CCadLeaderData();
    CCadLeaderData(const CCadLeaderData& src);
    ~CCadLeaderData() override;
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadLeaderData>(*this); }
    void DropDisplayCaches() override;
    GeoCurve* GetTextOutline() const override { return annotationFrame.get(); }
    void SetGeneratedTextColor(short color) override;
    // By the generated annotation and the annotation frame.
    void GrowExtents(CRectD* extents) const override;

    CVertexList vertices;
    BYTE spline = 0;
    LeaderOptions options;
    std::vector<CString> lines;
    std::unique_ptr<CToleranceCells> cells;
    double annotationAngle = 0.0;
    std::unique_ptr<CDimStyle> style;
    GeoCurvePtr annotationFrame;
    std::unique_ptr<CGVKCurves> generated;
    std::unique_ptr<CLineTypePath> strokes;
};

// The seven record bodies; the reader checks every count and length against the bytes
// left and throws the file exception on a short or damaged body.
void WriteDimBody(CCadObject& obj, CFile& f);
BOOL ReadDimBody(CCadObject& obj, CFile& f, CGVKCurves* container, BOOL withFilePath);
// The empty record of a kind 17..23; null for another kind.
std::unique_ptr<CCadObjectData> MakeDimData(int type);
template <int Type> std::unique_ptr<CCadObjectData> MakeDimDataOf()
{
    return MakeDimData(Type);
}
