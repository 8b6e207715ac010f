// Stroke caches as entities of the export builder.
#include "dxf/DxfBuilderStrokeWriter.h"
#include "core/Finite.h"

#include <cmath>
#include <initializer_list>

namespace
{
} // namespace

// The initialisers read the builder's linetype, colour and lineweight before the body clears the
// linetype; read later, the destructor would put back the cleared one. With a null builder every
// stroke call does nothing.
CDxfBuilderStrokeWriter::CDxfBuilderStrokeWriter(CDxfDrawing* builder)
    : m_builder(builder), m_ltype(builder ? builder->GetCurrentLinetype() : 0),
      m_color(builder ? builder->GetColor() : DXF_COLOR_BYLAYER),
      m_lineweight(builder ? builder->GetLineweight() : 0)
{
    if (m_builder)
        m_builder->SetLinetype(nullptr);
}

CDxfBuilderStrokeWriter::~CDxfBuilderStrokeWriter()
{
    if (!m_builder)
        return;
    m_builder->SetLinetypeId(m_ltype);
    m_builder->SetColor(m_color);
    m_builder->SetLineweight(m_lineweight);
}

void CDxfBuilderStrokeWriter::Line(double x1, double y1, double x2, double y2)
{
    if (m_builder && Finite({x1, y1, x2, y2}))
        Count(m_builder->AddLine(x1, y1, x2, y2));
}

// A value that is not finite, or a radius of zero or less, drops the arc. Such arcs are not part
// of Refused(), because Count sees only ids the builder returned.
void CDxfBuilderStrokeWriter::Arc(double cx, double cy, double r, double startDeg, double endDeg)
{
    if (m_builder && Finite({cx, cy, r, startDeg, endDeg}) && r > 0)
        Count(m_builder->AddArc(cx, cy, r, startDeg, endDeg));
}

void CDxfBuilderStrokeWriter::Circle(double cx, double cy, double r)
{
    if (m_builder && Finite({cx, cy, r}) && r > 0)
        Count(m_builder->AddCircle(cx, cy, r));
}

void CDxfBuilderStrokeWriter::Color(int color)
{
    // Colours 0 to 256 pass; any other value, such as -1, goes back to the colour the builder had
    // at construction.
    if (m_builder)
        m_builder->SetColor(static_cast<int16_t>(color >= 0 && color <= 256 ? color : m_color));
}

void CDxfBuilderStrokeWriter::LineWeight(int weight)
{
    // Weights from 1 to 32766 pass and fit int16_t; others become 0.
    if (m_builder)
        m_builder->SetLineweight(static_cast<int16_t>(weight > 0 && weight < 32767 ? weight : 0));
}

void CDxfBuilderStrokeWriter::Text(double x, double y, double height, double widthFactor, double angleDeg,
                                   const char* text)
{
    if (m_builder && text && Finite({x, y, height, widthFactor, angleDeg}))
        Count(m_builder->AddText(text, x, y, x, y, height, 0, angleDeg, widthFactor));
}

void CDxfBuilderStrokeWriter::Solid(const double* xy)
{
    if (!m_builder || !xy)
        return;
    // The corners are gathered first, so one bad coordinate drops the whole solid.
    DXF_POINT3 c[4];
    for (int i = 0; i < 4; ++i)
    {
        if (!Finite({xy[2 * i], xy[2 * i + 1]}))
            return;
        c[i] = {xy[2 * i], xy[2 * i + 1], 0};
    }
    Count(m_builder->AddSolid(c));
}
