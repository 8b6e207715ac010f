#pragma once
// Per-kind records of texts (kinds 13 and 14), attributes (kind 26) and smart shapes
// (kind 11), and the text helpers they share: control codes, measuring through one font
// at a fixed resolution, the attribute's shown value.
#include "core/VertexList.h"
#include "drawing/CadObjectData.h"
#include "platform/afx/String.h"
#include "styles/TextStyle.h"

#include <QPainterPath>

#include <cstdint>
#include <memory>

class CFile;
class CConnectingRoundingCurve;

// Metrics of a measured font, in pixels of the font height asked for.
struct CTextMetrics
{
    double ascent = 0.0;
    double descent = 0.0;
};

// A measured string: its advance width and the font's metrics, at font height n.
struct CTextExtent
{
    double width = 0.0;
    double height = 0.0;
    CTextMetrics metrics;
};

// Measures strings for the text code. The default measures with QRawFont at a fixed
// resolution, so results do not depend on the screen; tests put a fake font in place.
class CTextMeasurer
{
public:
    virtual ~CTextMeasurer() = default;
    // The string holds no "%%u" codes any more.
    virtual CTextExtent Measure(const CTextStyle& style, const CString& text, int fontHeight) = 0;
};
// Installs a measurer (null: the default); returns the one in place before.
CTextMeasurer* SetTextMeasurer(CTextMeasurer* measurer);

class CCadTextData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadTextData>(*this); }
    bool GetKindLength(double* length) const override
    {
        *length = width;
        return true;
    }
    void DropDisplayCaches() override { glyphs.reset(); }

    CString text;
    VERTEX insertion;
    VERTEX anchor;
    double rotation = 0.0;
    double width = 0.0;
    std::int32_t alignment = 0;
    CTextStyle style;
    // The glyph outlines in drawing units, built on the first draw or pick.
    std::shared_ptr<const QPainterPath> glyphs;
};

class CCadAttributeData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadAttributeData>(*this);
    }
    bool GetKindLength(double* length) const override
    {
        *length = width;
        return true;
    }
    void DropDisplayCaches() override { glyphs.reset(); }

    // The file body of kind 26 (after the curve record). Read throws the file exception
    // on short or damaged bytes.
    void Write(CFile* f) const;
    void Read(CFile* f);

    CString tag;
    CString prompt;
    CString value;
    BYTE useValue = 0;
    BYTE invisible = 0;
    BYTE constant = 0;
    BYTE flag4 = 0;
    BYTE flag5 = 0;
    std::int16_t valueFormat = 0;
    std::int16_t spare = 0;
    VERTEX insertion;
    VERTEX anchor;
    double rotation = 0.0;
    double width = 0.0;
    std::int32_t alignment = 0;
    CTextStyle style;
    std::shared_ptr<const QPainterPath> glyphs;
};

// Kind 11: four corners 0..3 with their fillet radii and the modes of the transitions.
class CCadSmartShapeData : public CCadObjectData
{
public:
    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadSmartShapeData>(*this);
    }

    CVertexList corners;
    std::int32_t shapeKind = 0;
    double radiusX[4] = {5.0, 5.0, 5.0, 5.0};
    double radiusY[4] = {5.0, 5.0, 5.0, 5.0};
    std::int32_t mode23 = 0;
    std::int32_t mode01 = 0;
    CVertexList controlPoints23;
    CVertexList controlPoints01;
    // The custom curves of mode 2, of corners 2 and 3 and of corners 0 and 1; shared by
    // the copies of the record, never changed once set.
    std::shared_ptr<const CConnectingRoundingCurve> roundingCurve23;
    std::shared_ptr<const CConnectingRoundingCurve> roundingCurve01;
    std::int32_t symmetric = 1;
    std::int32_t owner = 1;
};

// "%%d", "%%p", "%%c" (either case) become the degree, plus-minus and diameter signs in
// UTF-8, "%%%" a single "%", "%%U" becomes "%%u" (kept: the underline switch).
CString ReplaceTextCodes(const CString& text);
// The string without its "%%u" codes.
CString StripUnderlineCodes(const CString& text);
// Width at font height n (the default measurer: QRawFont of the style's face at a pixel
// size of n times the face's font ratio).
CTextExtent MeasureText(const CTextStyle& style, const CString& text, int fontHeight);
// Ascent and descent of the face at height 100, divided by 100.
void GetFontAscentDescent(const CString& fontName, double* ascent, double* descent);
// What an attribute shows in a block insert; empty for an invisible one.
CString GetAttributeDisplayText(const CCadAttributeData& attribute);
// Format 2: zeros after the decimal point go, then a bare point ("12.500" -> "12.5").
CString TrimNumberZeros(const CString& value);
