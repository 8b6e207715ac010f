/*
 * Draws pictures of cutting tools: the icons of a tool list, a lettered diagram of a tool kind and
 * the image of a given profile. For the first two, a kind becomes a sample tool, whose profile
 * PaintProfileShape turns into a filled polygon scaled to its box. ToolProfileImage instead sends
 * the caller's curves through the CAD drawing code. ToolPictureIndex and ToolListPictures must
 * agree on the order of the icons.
 */
#include "camview/ToolPictures.h"

#include "core/RectD.h"
#include "core/Segment.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "toolpaths/Tool.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace
{
// A typical tool of the kind, so that each diagram shows the kind's shape.
CTool SampleTool(int kind)
{
    CTool t;
    t.Tipo = std::clamp(kind, 0, kToolKindCount - 1);
    t.DD_par_mm = 10;
    switch (t.Tipo)
    {
    case TOOL_RADIUSED_SLOT_DRILL:
        t.R_par_mm = 2;
        break;
    case TOOL_V_BIT:
        t.A_par_mm = 90;
        break;
    case TOOL_RADIUSED_ENGRAVING:
        t.A_par_mm = 30, t.R_par_mm = 1;
        break;
    case TOOL_FLAT_ENGRAVING:
        t.A_par_mm = 30, t.F_par_mm = 1.5;
        break;
    case TOOL_RADIUSED_FLAT_ENGRAVING:
        t.A_par_mm = 30, t.R_par_mm = 1, t.F_par_mm = 1;
        break;
    case TOOL_OGEE:
        t.R_par_mm = 1.5, t.d_par_mm = 4;
        break;
    case TOOL_ROMAN_OGEE:
        t.R_par_mm = 1.2, t.s_par_mm = 0.5, t.d_par_mm = 4;
        break;
    case TOOL_ROUNDOVER:
        t.R_par_mm = 2.5, t.d_par_mm = 4;
        break;
    case TOOL_RAISED_PANEL_OGEE:
        t.HH_par_mm = 6, t.A_par_mm = 15, t.h_par_mm = 2, t.d_par_mm = 3;
        break;
    case TOOL_RAISED_PANEL_COVE:
        t.R_par_mm = 4, t.d_par_mm = 4;
        break;
    case TOOL_RAISED_PANEL_STRAIGHT:
        t.HH_par_mm = 6, t.A_par_mm = 20, t.h_par_mm = 3, t.d_par_mm = 3;
        break;
    default:
        break;
    }
    return t;
}

// The letters of the values a kind uses, besides D.
const char* KindLetters(int kind)
{
    // Indexed by kind, so the order has to follow the kind numbers, and a new kind needs an entry
    // here.
    static const char* const letters[] = {"",    "",      "R",   "A C",     "A R C", "A F C",  "A R F C",
                                          "R d", "R s d", "R d", "H A h d", "R d",   "H A h d"};
    return kind >= 0 && kind < kToolKindCount ? letters[kind] : "";
}

// The profile as a filled shape in a square of the given size, tip down.
void PaintProfileShape(QPainter& p, const CTool& tool, QRectF box, const QColor& fill)
{
    CGVKCurves c;
    tool.BuildProfile(&c);
    c.RecalcExtents(FALSE);
    CRectD e;
    c.GetExtents(&e, FALSE);
    if (c.GetSize() == 0 || e.Width() <= 0 || e.Height() <= 0)
        return;
    // One scale for both directions keeps the proportions: a profile 10 wide and 30 high in a 14
    // by 18 box gives min(1.4, 0.6) = 0.6. Image y runs downwards, so y is subtracted from oy
    // later: with y from 0 to 30 and the box centred on 10, oy is 19, the tip lands at 19 and the
    // top at 1.
    const double scale = std::min(box.width() / e.Width(), box.height() / e.Height());
    const double ox = box.center().x() - (e.left + e.right) / 2 * scale;
    const double oy = box.center().y() + (e.bottom + e.top) / 2 * scale;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    // The right half from the tip up, arcs sampled, then its mirror back down.
    QPolygonF right;
    // Relies on BuildProfile listing the right half first, from the tip up; the second half of the
    // objects is not read.
    for (int i = 0; i < c.GetSize() / 2; ++i)
    {
        CSegmentPath path;
        CCadObject* o = c.GetAt(i);
        if (!o->GetSegments(&path, TRUE, o->curve.get()))
            continue;
        for (INT_PTR m = 0; m < path.GetSize(); ++m)
        {
            const CSegment& sg = *path.GetSegment(m);
            const int n = sg.isArc ? 12 : 1;
            // A segment is taken to begin where the one before ended, so its start is left out
            // once there are points. A first arc gives 13 points, a later one 12.
            for (int j = right.isEmpty() ? 0 : 1; j <= n; ++j)
            {
                double x = sg.startX + (sg.endX - sg.startX) * j / n,
                       y = sg.startY + (sg.endY - sg.startY) * j / n;
                if (sg.isArc)
                {
                    const double a = sg.startAngle + sg.sweep * j / n;
                    x = sg.centerX + sg.radius * std::cos(a);
                    y = sg.centerY + sg.radius * std::sin(a);
                }
                right << QPointF(ox + x * scale, oy - y * scale);
            }
        }
    }
    // The mirror axis is drawing x 0, at pixel ox, so a point at ox + 7 returns as ox - 7.
    QPolygonF outline = right;
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        outline << QPointF(2 * ox - it->x(), it->y());
    p.drawPolygon(outline);
}
} // namespace

// Kind -1 gives picture 0, the folder; kinds 0 to 6 give pictures 1 to 7, and kinds from 7 up
// share picture 8, drawn as an ogee.
int ToolPictureIndex(int kind)
{
    return std::clamp(kind + 1, 0, 8);
}

QList<QPixmap> ToolListPictures()
{
    QList<QPixmap> out;
    for (int i = 0; i <= 8; ++i)
    {
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        if (i == 0)
        {
            // A folder.
            p.setPen(QColor(120, 90, 20));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(2, 6, 16, 11);
            p.drawRect(2, 4, 7, 3);
        }
        else
        {
            const int kind = i == 8 ? TOOL_OGEE : i - 1;
            PaintProfileShape(p, SampleTool(kind), QRectF(3, 1, 14, 18), QColor(150, 170, 200));
        }
        p.end();
        out.push_back(QPixmap::fromImage(img));
    }
    return out;
}

QImage ToolKindDiagram(int kind, QSize size)
{
    // An empty size becomes 1 by 1, as a painter cannot work on a null image.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Limited here so that the letters match the shape: SampleTool clamps the kind itself, while
    // KindLetters gives an empty text outside the range.
    const int k = kind < 0 ? 0 : std::min(kind, kToolKindCount - 1);
    QPainter p(&img);
    const QRectF box(size.width() * 0.15, size.height() * 0.1, size.width() * 0.7, size.height() * 0.72);
    PaintProfileShape(p, SampleTool(k), box, QColor(190, 205, 225));
    // The diameter across the bottom, then the letters of the other values.
    p.setPen(QPen(Qt::darkRed, 1));
    const double y = size.height() * 0.9;
    p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    QFont f = p.font();
    f.setPixelSize(std::max(8, size.height() / 12));
    p.setFont(f);
    p.drawText(QRectF(0, y - size.height() * 0.1, size.width(), size.height() * 0.1), Qt::AlignCenter, "D");
    p.setPen(Qt::darkBlue);
    p.drawText(QRectF(2, 2, size.width() - 4, size.height() * 0.12), Qt::AlignRight | Qt::AlignTop,
               KindLetters(k));
    return img;
}

QImage ToolProfileImage(const CGVKCurves& profile, QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The extents are recomputed on the caller's own curves, not on a copy.
    CGVKCurves& c = const_cast<CGVKCurves&>(profile);
    if (c.GetSize() == 0)
        return image;
    c.RecalcExtents(FALSE);
    CRectD extents;
    c.GetExtents(&extents, FALSE);
    CViewMapping mapping;
    mapping.ZoomToRect(CRect(10, 10, size.width() - 10, size.height() - 10), extents, TRUE, 0);
    CPainterSink sink(&image);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.forcedColor = 0;
    CRectD visible = extents;
    // The margin keeps lines on the border of the extents well inside the visible area, and the
    // added 1 gives even a flat profile some room.
    visible.InflateRect(extents.Width() + 1, extents.Height() + 1);
    dc.visibleArea = &visible;
    dc.BeginDraw();
    c.Draw(&dc);
    dc.EndDraw();
    return image;
}
