/*
 * Carries one drawing pass: BeginDraw saves the target's state and resets the caches, entities
 * then ask for pens, brushes, fonts and transforms, and EndDraw puts the target back. Negative
 * attribute values of an entity are indirections, followed through the layers or the block fields
 * to a colour, linetype or pixel width. The resolvers leave the colour index and linetype they
 * found in fields that the lineweight lookup reads, so their order matters. Pens, brushes and text
 * fonts reach the sink only when they differ from the cached ones, so code that changes the sink
 * directly must drop the caches.
 */
#include "drawgeom/CadDC.h"

#include "core/FontRatioCache.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Transform2D.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/BackgroundImage.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <QImage>
#include <QRect>

#include <cmath>
#include <cstring>
#include <strings.h>

namespace
{
// Background pictures of passes that paint with a QPainter: each tile scaled into its device
// rectangle. Installed with the render context itself, so that every view that draws a
// background has it.
const bool kBackgroundBlitInstalled = []
{
    SetBackgroundBlitHook(
        [](CCadDC* dc, const QImage& image, const CBackgroundTile& t)
        {
            // Only a painter sink can take the picture; with another target or no context the tile
            // is skipped.
            auto* sink = dc ? dynamic_cast<CPainterSink*>(dc->target) : nullptr;
            if (!sink || image.isNull())
                return;
            sink->Painter().drawImage(QRect(t.dstLeft, t.dstTop, t.dstWidth, t.dstHeight), image,
                                      QRect(t.srcLeft, t.srcTop, t.srcWidth, t.srcHeight));
        });
    return true;
}();
} // namespace

CCadDC::CCadDC()
{
    UpdateContrastColors();
}

CCadDC::~CCadDC() = default;

void CCadDC::UpdateContrastColors()
{
    // The test sums the channels: 0x7F7F7F gives 381 and counts as dark, 0x808080 gives 384 and
    // counts as light.
    darkBackground = IsDarkColor(backgroundColor) ? 1 : 0;
    if (darkBackground)
    {
        inverseColor = RGB(255 - (backgroundColor & 0xFF), 255 - ((backgroundColor >> 8) & 0xFF),
                           255 - ((backgroundColor >> 16) & 0xFF));
        contrastColor = 0xFFFFFF;
    }
    else
    {
        inverseColor = backgroundColor;
        contrastColor = 0;
    }
}

int CCadDC::BeginDraw()
{
    if (started)
        return 0;
    started = 1;
    UpdateContrastColors();
    if (!colorTable)
        colorTable = CurrentColorTable();
    if (target)
    {
        // Everything the pass changes on the target comes back with this state.
        savedDcState = target->SaveState();
        previousBkMode = target->GetBkMode();
        previousBkColor = target->GetBkColor();
        target->SetBkColor(backgroundColor);
        target->SetBkMode(TRANSPARENT);
    }
    // Dropped at each start, so the layers have to be set after BeginDraw; until then ByLayer
    // colours resolve to 7 and ByLayer linetypes to -3.
    layers = nullptr;
    // RGB never yields -1, so the first brush of the pass reaches the sink even if its colour was
    // the last one of the pass before.
    brush1Color = brush2Color = static_cast<COLORREF>(-1);
    brushSelected = 0;
    // Cache and sink are given the same pen, so the comparison in SelectPen holds from the first
    // request on.
    penStyle = PS_SOLID;
    penWidth = 0;
    penColor = 0;
    if (target)
        target->SetPen(PS_SOLID, 0, 0);
    constructionColor = g_Opzioni.m_crColoreRGBLineaCostruzione;
    // With screen rendering of lineweights off, each pen gets width 0, since SelectPen and
    // ResolveLineWeight both obey forcedWidth. EndDraw leaves the value in place.
    if (lineWeights && !lineWeights->screenRendering)
        forcedWidth = 0;
    currentLinetype = nullptr;
    currentColorIndex = 0;
    // What ByBlock entities get until a block sets its own values: colour 7, no linetype and
    // weight 0.
    blockColor = 7;
    blockLinetype = -3;
    blockLineWeight = 0;
    insideBlock = 0;
    xrefDepth = 0;
    // Comes after SaveState, so that restoring the state lifts the clip, and before this pass sets
    // its view rotation.
    if (target && clipRect)
        target->IntersectClip(*clipRect);
    ResetWorldTransform();
    return 1;
}

void CCadDC::EndDraw()
{
    started = 0;
    penStyle = penWidth = -1;
    penColor = static_cast<COLORREF>(-1);
    currentLinetype = nullptr;
    currentColorIndex = 0;
    // A zero state means there is nothing to restore. It is zeroed below, so a second EndDraw does
    // not restore twice.
    if (target && savedDcState)
    {
        target->SetBkMode(previousBkMode);
        target->SetBkColor(previousBkColor);
        target->RestoreState(savedDcState);
    }
    savedDcState = 0;
    brush1Color = brush2Color = static_cast<COLORREF>(-1);
    brushSelected = 0;
    if (fontMade)
    {
        fontMade = 0;
        std::memset(&logFont, 0, sizeof logFont);
    }
}

void CCadDC::SelectPen(int style, int width, COLORREF color)
{
    // Preview wins over forcedWidth. The adjusted values are the ones compared and cached, so the
    // cache describes the pen the sink really holds.
    if (previewMode)
    {
        style = PS_DOT;
        width = 0;
    }
    else if (forcedWidth != -1)
        width = forcedWidth;
    if (style == penStyle && width == penWidth && color == penColor)
        return;
    penStyle = style;
    penWidth = width;
    penColor = color;
    if (target)
        target->SetPen(style, width, color);
}

void CCadDC::SelectObjectPen(const CCadObject* obj)
{
    // The colour first: the by-colour lineweight reads the index it resolves.
    COLORREF color = ResolveColor(obj);
    SelectPen(PS_SOLID, ResolveLineWeight(obj), color);
}

void CCadDC::SelectBrush(COLORREF color)
{
    // Two colour caches share the sink's single brush. A matching colour is therefore not enough:
    // after SelectBrush(red) and SelectBrush2(blue), a new SelectBrush(red) finds brushSelected at
    // 2 and has to set red again.
    if (brush1Color == color)
    {
        if (brushSelected != 1 && target)
            target->SetBrush(color);
        brushSelected = 1;
        return;
    }
    brush1Color = color;
    brushSelected = 1;
    if (target)
        target->SetBrush(color);
}

void CCadDC::SelectBrush2(COLORREF color)
{
    if (brush2Color == color)
    {
        if (brushSelected != 2 && target)
            target->SetBrush(color);
        brushSelected = 2;
        return;
    }
    brush2Color = color;
    brushSelected = 2;
    if (target)
        target->SetBrush(color);
}

void CCadDC::SelectNullBrush()
{
    if (target)
        target->SetNullBrush();
    // The cached colours stay, but 0 makes the next request for the same colour set the brush
    // again.
    brushSelected = 0;
}

void CCadDC::SelectPreviousFont()
{
    if (hadPreviousFont && target)
        target->SetFont(previousFont);
    // Makes the next SelectTextFont set its font even when name and size are unchanged.
    fontMade = 0;
}

void CCadDC::ForgetTools()
{
    ForgetPen();
    brush1Color = brush2Color = static_cast<COLORREF>(-1);
    brushSelected = 0;
    fontMade = 0;
}

void CCadDC::SetTarget(CDrawSink* sink)
{
    target = sink;
    ForgetTools();
}

COLORREF CCadDC::ResolveColor(const CCadObject* obj)
{
    int index = obj ? obj->color : 7;
    // ByBlock takes the colour of the block, which may itself be indirect: -1 leads to the block's
    // layer, while -2 has no further level to ask and ends at 7.
    if (index == -2)
    {
        if (blockColor == -2)
            index = 7;
        else if (blockColor == -1)
            index = insideBlock && blockLayer ? blockLayer->color : 7;
        else
            index = blockColor;
    }
    else if (index == -1)
    {
        // This override is tested first and so wins over forcedColor as well.
        if (overrideByLayer)
            return overrideRgb;
        if (layers && obj->layer < layers->GetSize())
            index = layers->GetAt(obj->layer)->color;
        else
            index = 7;
    }
    // Recorded before forcedColor is applied, so a lineweight by colour still follows the entity's
    // own index when everything is drawn in one colour.
    currentColorIndex = index;
    if (forcedColor != static_cast<COLORREF>(-1))
        return forcedColor;
    return PaletteRGB(index);
}

COLORREF CCadDC::PaletteRGB(int index) const
{
    if (!colorTable)
        return 0;
    if (index == 0 || index == 7)
        return darkBackground ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return colorTable->GetRGB(index);
}

short CCadDC::ResolveLinetypeIndex(const CCadObject* obj) const
{
    if (forcedLinetype != -1)
        return forcedLinetype;
    // The value -3 stands for no linetype: GetLinetype turns any negative index into null.
    short index = obj ? obj->linetype : -3;
    if (index == -2)
    {
        if (blockLinetype == -1)
            return insideBlock && blockLayer ? blockLayer->linetype : static_cast<short>(-3);
        if (blockLinetype == -2)
            return -3;
        return blockLinetype;
    }
    if (index == -1)
        return layers ? layers->GetAt(obj->layer)->linetype : static_cast<short>(-3);
    return index;
}

CLineType* CCadDC::GetObjectLinetype(const CCadObject* obj)
{
    return GetLinetype(ResolveLinetypeIndex(obj));
}

CLineType* CCadDC::GetLinetype(short index)
{
    // Also kept for ResolveLineWeight, which reads it for weight -4; for such an entity
    // GetObjectLinetype has to run before SelectObjectPen.
    currentLinetype = linetypes && index >= 0 ? linetypes->GetAt(index) : nullptr;
    return currentLinetype;
}

CHatchPattern* CCadDC::GetHatch(short index)
{
    currentHatch = hatches && index >= 0 ? hatches->GetAt(index) : nullptr;
    return currentHatch;
}

CSymbol* CCadDC::FindSymbol(const CString& name) const
{
    if (symbols)
        if (CSymbol* s = symbols->Find(name))
            return s;
    return SymbolLibrary().Find(name);
}

int CCadDC::LineWeightToPixels(short weight) const
{
    // Weights are in hundredths of a paper unit: 25 at a drawingScale of 100 and a unitFactor of 1
    // is 25 drawing units, which the mapping turns into pixels. The limit of 20 pixels holds on
    // the screen only, not for printouts or their preview.
    int px = mapping ? mapping->LengthToPixels(weight * 0.01 / unitFactor * drawingScale) : 0;
    if (!IsPrinting() && px > 20)
        px = 20;
    return px;
}

int CCadDC::ResolveLineWeight(const CCadObject* obj)
{
    if (forcedWidth != -1)
        return forcedWidth;
    short weight = obj ? obj->lineweight : -1;
    // Plotting by colour replaces even an explicit weight of the entity.
    if (IsPrinting() && lineWeights && lineWeights->plotByColor)
        weight = -5;
    switch (weight)
    {
    case -5:
        return LineWeightToPixels(lineWeights ? lineWeights->GetColorLineWeight(currentColorIndex) : 0);
    case -4:
        if (currentLinetype && lineWeights)
            return LineWeightToPixels(static_cast<short>(currentLinetype->lineweight * 100 + 0.49));
        return LineWeightToPixels(0);
    case -3:
        return LineWeightToPixels(lineWeights ? lineWeights->defaultWeight : 0);
    case -2:
        if (blockLineWeight == -2)
            return LineWeightToPixels(0);
        if (blockLineWeight == -1)
            return LineWeightToPixels(insideBlock && blockLayer ? blockLayer->lineweight : 0);
        return LineWeightToPixels(blockLineWeight);
    case -1:
        if (!layers)
            return 0;
        return LineWeightToPixels(layers->GetAt(obj->layer)->lineweight);
    default:
        return LineWeightToPixels(weight);
    }
}

double CCadDC::PaperToDrawing(double length) const
{
    // A paper length of 10 at a drawingScale of 50 and a unitFactor of 1 gives 500 in the drawing.
    return length / unitFactor * drawingScale;
}

void CCadDC::MakeFont()
{
    fontMade = 1;
    if (target)
        target->SetFont(logFont);
}

int CCadDC::SelectTextFont(const CTextStyle* style)
{
    if (!style || !mapping)
        return 0;
    double ratio = g_FontRatios.GetRatio(style->fontName.GetString());
    int pixels = mapping->LengthToPixels(ratio * style->height);
    if (std::abs(pixels) > 10000)
        return 0;
    LONG weight = (style->fontStyle == 1 || style->fontStyle == 3) ? 900 : 0;
    BYTE italic = (style->fontStyle == 2 || style->fontStyle == 3) ? 1 : 0;
    // The underline is not compared: a matching font keeps the one SetFontUnderline gave it, while
    // a newly built font starts without.
    if (fontMade && strcasecmp(logFont.lfFaceName, style->fontName.GetString()) == 0 &&
        logFont.lfWeight == weight && logFont.lfHeight == -pixels && logFont.lfItalic == italic)
        return 1;
    std::memset(&logFont, 0, sizeof logFont);
    // The structure was zeroed and the last byte is left out, so a name that is too long is cut
    // but still terminated.
    std::strncpy(logFont.lfFaceName, style->fontName.GetString(), sizeof logFont.lfFaceName - 1);
    logFont.lfItalic = italic;
    logFont.lfWeight = weight;
    // In a LOGFONT a negative height asks for the character height, a positive one for the cell
    // height.
    logFont.lfHeight = -pixels;
    logFont.lfCharSet = DEFAULT_CHARSET;
    MakeFont();
    return 1;
}

void CCadDC::SetFontUnderline(BYTE underline)
{
    // Changes only the underline of the font in logFont, so SelectTextFont has to come first.
    logFont.lfUnderline = underline;
    MakeFont();
}

void CCadDC::ResetWorldTransform()
{
    if (!target)
        return;
    QTransform t;
    if (viewRotated)
    {
        // Rotation first, then the translation.
        QTransform r;
        r.rotateRadians(viewAngle);
        t = r * QTransform::fromTranslate(viewCenterX, viewCenterY);
    }
    target->SetWorldTransform(t);
}

namespace
{
// The transform that rotates by a, then translates by the view centre, then by the
// pixel point turned back by the view angle.
QTransform Placement(const QTransform& shape, double angle, double cx, double cy, double px, double py,
                     double viewAngle)
{
    // QTransform products apply the left factor first, so shape and rotation act about the origin
    // and the translations follow. Text or symbols are thus drawn relative to their insertion
    // point.
    QTransform r;
    r.rotateRadians(angle);
    double x = std::cos(-viewAngle) * px - std::sin(-viewAngle) * py;
    double y = std::cos(-viewAngle) * py + std::sin(-viewAngle) * px;
    return shape * r * QTransform::fromTranslate(cx, cy) * QTransform::fromTranslate(x, y);
}
} // namespace

void CCadDC::SetTextTransform(VERTEX insertion, double angle)
{
    if (!textTransform || !target || !mapping)
        return;
    // Mirroring is a negative scale: a width factor of 0.8 with backwards set gives -0.8.
    double m11 = textTransform->widthFactor * (textTransform->backwards ? -1 : 1);
    double m12 = std::tan(textTransform->obliqueAngle);
    double m22 = textTransform->upsideDown ? -1 : 1;
    // Element (0,1) shears x by y, as the window system's eM21.
    QTransform shape(m11, 0, m12, m22, 0, 0);
    double px = mapping->ToPixelX(insertion.x);
    double py = mapping->ToPixelY(insertion.y);
    // Angles up to 1e-7 radians count as none, which leaves a plain shift to the insertion pixel.
    if (viewRotated || std::fabs(angle) > 1e-7)
        target->SetWorldTransform(
            Placement(shape, angle + viewAngle, viewCenterX, viewCenterY, px, py, viewAngle));
    else
        target->SetWorldTransform(shape * QTransform::fromTranslate(px, py));
}

void CCadDC::SetPlacementTransform(VERTEX insertion, const CTransform2D* matrix)
{
    if (!target || !mapping)
        return;
    // The matrix acts on world vectors; on pixels it is S M S^-1 with S the mapping's scales,
    // so that a turn to the left in the drawing is one on the screen too (y grows down).
    QTransform shape;
    // Without a matrix, or with a zero scale that could not be divided by, the shape stays the
    // identity. With scales 2 and -2, a left turn by 90 degrees has elements (1,0) = 1 and (0,1) =
    // -1, which become -1 and 1: the pixel vector (10, 0) goes to (0, -10), up the screen.
    if (matrix && mapping->scaleX != 0.0 && mapping->scaleY != 0.0)
    {
        const double sx = mapping->scaleX;
        const double sy = mapping->scaleY;
        shape = QTransform(matrix->GetElement(0, 0), matrix->GetElement(1, 0) * sy / sx,
                           matrix->GetElement(0, 1) * sx / sy, matrix->GetElement(1, 1),
                           matrix->GetElement(0, 2) * sx, matrix->GetElement(1, 2) * sy);
    }
    double px = mapping->ToPixelX(insertion.x);
    double py = mapping->ToPixelY(insertion.y);
    if (viewRotated)
        target->SetWorldTransform(Placement(shape, viewAngle, viewCenterX, viewCenterY, px, py, viewAngle));
    else
        target->SetWorldTransform(shape * QTransform::fromTranslate(px, py));
}

BOOL CCadDC::IntersectWithVerticalLine(CCadObject* obj, double x, VERTEX* out)
{
    if (!obj || !out)
        return FALSE;
    CRectD ext;
    obj->GetExtents(&ext);
    CCadObject line;
    line.type = CAD_OBJ_LINE;
    // The probe reaches 10 units past the extents at both ends, so that it crosses the outline
    // instead of ending on it: extents from 0 to 50 give a line from 60 down to -10.
    line.SetLineSegment(x, ext.top + 10, x, ext.bottom - 10);
    CVertexList hits;
    line.Intersect(obj, &hits, FALSE);
    // Without a hit *out keeps its old value. With several, the first in the order of Intersect's
    // list is taken; they are not sorted by height here.
    if (hits.GetSize() < 1)
        return FALSE;
    *out = *hits.GetAt(0);
    return TRUE;
}
