#include "drawing/GlyphContainerTarget.h"

#include "drawing/CadObject.h"

void CContainerGlyphTarget::BeginPolyline(double x, double y)
{
    m_last = m_container->AddNew(m_current);
    m_last->BeginPolyline(x, y);
}

void CContainerGlyphTarget::AppendPoint(double x, double y)
{
    if (m_last)
        m_last->AppendPoint(x, y);
}
