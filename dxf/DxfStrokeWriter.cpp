// Linetype strokes and arrowhead solids as DXF entities.
#include "dxf/DxfStrokeWriter.h"

#include "core/Finite.h"
#include "dxf/DxfFile.h"

#include <cmath>
#include <cstring>

namespace
{
// Each stroke is already one piece of a pattern, so a dashed linetype here would break it up a
// second time.
constexpr const char* kContinuous = "CONTINUOUS";

} // namespace

// Layer and linetype are copied into strings so that the saved values do not depend on the
// writer's own buffers, which the calls below change.
CDxfStreamStrokeWriter::CDxfStreamStrokeWriter(DxfWriter* writer)
    : m_writer(writer), m_layer(writer ? DxfEntityLayer(writer) : ""),
      m_ltype(writer ? DxfEntityLtype(writer) : ""), m_color(writer ? DxfEntityColor(writer) : 0),
      m_width(writer ? DxfEntityWidth(writer) : 0)
{
    // Layer and linetype are set by one call, so the saved layer is passed again to change the
    // linetype alone.
    if (m_writer)
        DxfSetEntityLayer(m_writer, m_layer.c_str(), kContinuous);
}

// Color and LineWeight change the writer itself, hence the restoring here; the writer must still
// be open when this runs.
CDxfStreamStrokeWriter::~CDxfStreamStrokeWriter()
{
    if (!m_writer)
        return;
    DxfSetEntityLayer(m_writer, m_layer.c_str(), m_ltype.c_str());
    DxfSetEntityColor(m_writer, m_color);
    DxfSetEntityWidth(m_writer, m_width);
}

void CDxfStreamStrokeWriter::Line(double x1, double y1, double x2, double y2)
{
    // A stroke with a NaN or infinite value is dropped and leaves Ok() as it was.
    if (!Finite({x1, y1, x2, y2}))
        return;
    DXF_LINE_DATA d{{x1, y1, 0}, {x2, y2, 0}};
    // The write stands left of && so that it still runs after an earlier failure, while m_ok, once
    // false, stays false.
    m_ok = DxfWriteLine(m_writer, d) && m_ok;
}

void CDxfStreamStrokeWriter::Arc(double cx, double cy, double r, double startDeg, double endDeg)
{
    if (!Finite({cx, cy, r, startDeg, endDeg}) || r <= 0)
        return;
    DXF_ARC_DATA d{{cx, cy, 0}, r, startDeg, endDeg};
    m_ok = DxfWriteArc(m_writer, d, 0.0) && m_ok;
}

void CDxfStreamStrokeWriter::Circle(double cx, double cy, double r)
{
    if (!Finite({cx, cy, r}) || r <= 0)
        return;
    DXF_CIRCLE_DATA d{{cx, cy, 0}, r};
    m_ok = DxfWriteCircle(m_writer, d) && m_ok;
}

void CDxfStreamStrokeWriter::Color(int color)
{
    DxfSetEntityColor(m_writer, color);
}

void CDxfStreamStrokeWriter::LineWeight(int weight)
{
    DxfSetEntityWidth(m_writer, weight);
}

void CDxfStreamStrokeWriter::Text(double x, double y, double height, double widthFactor, double angleDeg,
                                  const char* text)
{
    if (!text || !Finite({x, y, height, widthFactor, angleDeg}))
        return;
    DXF_TEXT_DATA d;
    // Clears what is not set below, such as oblique, genFlags, align and styleId.
    std::memset(&d, 0, sizeof d);
    d.insert = {x, y, 0};
    d.height = height;
    d.width = widthFactor;
    d.rotation = angleDeg;
    DxfCopyString(d.text, text, DXF_TEXT_SIZE);
    m_ok = DxfWriteText(m_writer, d, nullptr) && m_ok;
}

// Takes eight doubles, x before y for each corner: corner 2 is xy[4], xy[5]. One bad corner drops
// the whole solid, since writing waits for the loop to end.
void CDxfStreamStrokeWriter::Solid(const double* xy)
{
    if (!xy)
        return;
    DXF_SOLID_DATA d;
    for (int i = 0; i < 4; ++i)
    {
        if (!Finite({xy[2 * i], xy[2 * i + 1]}))
            return;
        d.corner[i] = {xy[2 * i], xy[2 * i + 1], 0};
    }
    m_ok = DxfWriteSolid(m_writer, d) && m_ok;
}
