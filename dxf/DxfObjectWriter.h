#pragma once
// CDxfObjectWriter: one drawing object at a time into the export builder, under the
// object's layer, colour, lineweight and linetype: curves as polylines with bulges, curves
// with CAM heights as 3D lines and polylines, patterned objects and regions as blocks of
// strokes, texts as TEXT, dimensions as a block of their parts and a DIMENSION.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCadDC;
class CCadLayers;
class CCadObject;
class CDxfDrawing;
class CGVKCurves;
class CLineTypePath;
class CTextStyle;
struct GeoCurve;

class CDxfObjectWriter
{
public:
    // layerNames: the name in the file of each layer of that table, by index.
    CDxfObjectWriter(CDxfDrawing* builder, CCadDC* dc, const CCadLayers* layers,
                     std::vector<CString> layerNames);
    CDxfObjectWriter(const CDxfObjectWriter&) = delete;
    CDxfObjectWriter& operator=(const CDxfObjectWriter&) = delete;

    // The linetype an object gets when its own is not in the file.
    void SetDefaultLinetype(int32_t id) { m_defaultLinetype = id; }

    // The object, held by container, into the builder's current block or main list. FALSE
    // when nothing of it went out.
    BOOL WriteDxf(CCadObject& obj, CGVKCurves* container);
    // One vertex per vertex of the curve (arcs of more than three quarter turns in two),
    // Z 0, the bulges of the curve.
    BOOL WriteDxfPolyline(CCadObject& obj, GeoCurve* curve);
    // The curve's vertices at Z the second CAM height, elevation the same.
    BOOL WriteDxf3DPolyline(CCadObject& obj, GeoCurve* curve, double z);
    // A block "*B" of the strokes at the corner of their extents, and one INSERT of it.
    BOOL WriteDxfStrokes(const CLineTypePath& strokes, const CTextStyle* text);
    // The block of the dimension's parts and its DIMENSION (or an INSERT for arc lengths
    // and leaders).
    BOOL WriteDxfDimension(CCadObject& obj, CGVKCurves* container);

private:
    // Layer, colour, lineweight and linetype; the stroke cache to write instead of the
    // object's own form, or null.
    const CLineTypePath* SetAttributes(CCadObject& obj, CGVKCurves* container);
    BOOL WriteRegion(CCadObject& obj, const CLineTypePath* strokes);
    BOOL WriteText(CCadObject& obj);
    BOOL WriteAttribute(CCadObject& obj);
    BOOL WritePathText(CCadObject& obj, CGVKCurves* container);
    BOOL WriteInsert(CCadObject& obj);
    BOOL WriteToleranceFrame(CCadObject& obj, CGVKCurves* container);
    BOOL WriteXRef(CCadObject& obj);
    // Every object of the list, not erased, into a new block "*" + letter with that base
    // point, and one INSERT of it there.
    BOOL WriteBlockOf(const char* letter, double baseX, double baseY, const std::vector<CCadObject*>& objects,
                      CGVKCurves* container, const CLineTypePath* const* strokes, int strokeCount);
    int32_t BeginAnonymousBlock(const char* letter, double baseX, double baseY, CString* name);

    CDxfDrawing* m_builder;
    CCadDC* m_dc;
    const CCadLayers* m_layers;
    std::vector<CString> m_layerNames;
    int32_t m_defaultLinetype = 0;
    int m_depth = 0;
    // The number each anonymous letter tries next.
    std::map<std::string, int> m_nextBlock;
};
