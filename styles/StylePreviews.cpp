/*
 * Draws small sample images of single styles with the same drawing code that drawings use. Each
 * function makes a blank image, puts one object into a temporary container, sets up a view mapping
 * and a draw context over a painter sink, and draws between BeginDraw and EndDraw. Hatch and line
 * type previews put the style into a local table, so that the object can refer to it by index 0.
 * If the sample cannot be set up, the plain background is returned rather than a null image.
 */
#include "styles/StylePreviews.h"

#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"

#include <QGuiApplication>
#include <QPalette>

namespace
{
// The palette needs a QGuiApplication. With no application object, or just a QCoreApplication, the
// cast gives null and white is used.
QColor WindowColour()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::palette().color(QPalette::Base)
               : QColor(Qt::white);
}

// A new QImage has undefined pixels, so it is filled here before anything is drawn. The result can
// also be null when the allocation fails, which is why callers test isNull rather than the size.
QImage Blank(int cx, int cy, BOOL white)
{
    if (cx < 1 || cy < 1)
        return QImage();
    QImage image(cx, cy, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(white ? QColor(Qt::white) : WindowColour());
    return image;
}
} // namespace

QImage MakeHatchPreview(const CHatchPattern& pattern, int cx, int cy, int margin,
                        const CCadColorTable* colors, BOOL whiteBackground)
{
    QImage image = Blank(cx, cy, whiteBackground);
    if (image.isNull())
        return image;
    CGVKCurves container;
    CCadObject outline;
    // With cx 100 and margin 5 the rectangle is 89 wide and runs from 5 to 94, leaving the same
    // border on both sides.
    if (!outline.SetRectangle(VERTEX{static_cast<double>(margin), static_cast<double>(margin), 1},
                              cx - 2.0 * margin - 1, cy - 2.0 * margin - 1, 0, 0))
        return image;
    CCadObject* region = container.AddNew();
    if (!region->SetRegionFrom(outline, FALSE, FALSE, FALSE))
        return image;
    region->SetRegionHatch(0);
    region->SetRegionTransparency(100);
    region->SetColor(7);
    CHatchTable hatches;
    hatches.Add(pattern);
    if (hatches.GetSize() == 0)
        return image;

    CPainterSink sink(&image);
    CViewMapping m;
    // World y points up and image rows count down, hence the negative scale. The origin cy - 1
    // puts y = 0 on the bottom row.
    m.scaleX = 1;
    m.scaleY = -1;
    m.originX = 0;
    m.originY = cy - 1;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.hatches = &hatches;
    dc.colorTable = const_cast<CCadColorTable*>(colors);
    dc.BeginDraw();
    container.Draw(&dc);
    dc.EndDraw();
    return image;
}

QImage MakeTextStylePreview(const CTextStyle& style, int cx, int cy, BOOL whiteBackground)
{
    QImage image = Blank(cx, cy, whiteBackground);
    if (image.isNull())
        return image;
    CGVKCurves container;
    CCadObject* text = container.AddNew();
    // The position and height given here do not set the size in the image, because the view is
    // fitted to the extents of the text afterwards. The shorter sample keeps the letters larger in
    // a narrow image.
    text->SetText(cx > 70 ? "Aa%%uBbCc%%uDc" : "Aa%%uBb", VERTEX{10, 10, 1}, 0, 0, 2, 10, style);
    CRectD e;
    container.GetExtents(&e, FALSE);
    // The extents are widened before both the zoom and the clip rectangle are derived from them,
    // so the two agree and the text keeps a border.
    e.InflatePercent(10);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, cx, cy), e, 1, 0);
    const CRect clip = m.ToPixelRect(e);

    CPainterSink sink(&image);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.clipRect = &clip;
    dc.forcedColor = 0;
    dc.BeginDraw();
    container.Draw(&dc);
    dc.EndDraw();
    return image;
}

QImage MakeLineTypePreview(const CLineType& linetype, int cx, int cy)
{
    QImage image = Blank(cx, cy, FALSE);
    if (image.isNull())
        return image;
    CGVKCurves container;
    CCadObject* line = container.AddNew();
    // cy / 2 is an integer division, so the line lies on a whole unit: a height of 15 gives y = 7.
    line->SetLine(VERTEX{0, static_cast<double>(cy / 2), 1},
                  VERTEX{static_cast<double>(cx), static_cast<double>(cy / 2), 1}, CAD_OBJ_LINE);
    line->linetype = 0;
    CLineTypeTable linetypes;
    linetypes.Add(linetype);
    if (linetypes.GetSize() == 0)
        return image;
    CPainterSink sink(&image);
    CViewMapping m;
    m.scaleX = 1;
    m.scaleY = -1;
    m.originX = 0;
    m.originY = cy;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.linetypes = &linetypes;
    dc.hatches = &HatchLibrary();
    dc.forcedColor = 0;
    dc.BeginDraw();
    container.Draw(&dc);
    dc.EndDraw();
    return image;
}

// A line type that the preview's table refuses still gives TRUE, with an empty background as the
// bitmap.
BOOL CLineType::MakePreviewBitmap(QImage& bitmap, int cx, int cy) const
{
    bitmap = MakeLineTypePreview(*this, cx, cy);
    return bitmap.isNull() ? FALSE : TRUE;
}

BOOL MakeLineWeightBitmap(int value, QImage& bitmap, int width, int height)
{
    // The caller's bitmap is replaced before the check, so its old content is gone even when FALSE
    // is returned.
    bitmap = Blank(width, height, FALSE);
    if (bitmap.isNull())
        return FALSE;
    CGVKCurves container;
    CCadObject* line = container.AddNew();
    const double y = static_cast<double>(height / 2);
    line->SetLine(VERTEX{0, y, 1}, VERTEX{static_cast<double>(width), y, 1}, CAD_OBJ_LINE);
    line->linetype = -3;
    line->lineweight = static_cast<short>(value);
    CPainterSink sink(&bitmap);
    CViewMapping m;
    m.scaleX = 1;
    m.scaleY = -1;
    m.originX = 0;
    m.originY = height;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    // Five pixels per millimetre: a value of 100 is 1 mm and comes out 5 pixels thick, and 25
    // comes to 1.25 pixels.
    dc.drawingScale = 5.0;
    dc.forcedColor = 0;
    dc.BeginDraw();
    container.Draw(&dc);
    dc.EndDraw();
    return TRUE;
}
