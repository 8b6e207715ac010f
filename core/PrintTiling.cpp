/*
 * Works out how many pages are needed along each axis to cover an area, and where the grid begins.
 * The constructor fixes the area and the overlaps; page counts, steps and margins are then derived
 * from them on each call.
 */
#include "core/PrintTiling.h"

#include <climits>
#include <cmath>

CPrintTiling::CPrintTiling(double centreX, double centreY, double areaWidth, double areaHeight,
                           double pageWidth, double pageHeight, int landscape, double overlapX,
                           double overlapY, bool fanfold, bool centred, double marginX, double marginY)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_landscape(landscape), m_overlapX(overlapX),
      m_overlapY(overlapY), m_bFanfold(fanfold), m_bCentred(centred), m_marginX(marginX), m_marginY(marginY)
{
    m_area.left = centreX - areaWidth / 2;
    m_area.right = centreX + areaWidth / 2;
    m_area.bottom = centreY - areaHeight / 2;
    m_area.top = centreY + areaHeight / 2;
    // Continuous paper has no cut to overlap in the feed direction.
    if (m_bFanfold)
    {
        // The landscape flag only chooses the feed axis here; page width and height are not
        // swapped.
        if (m_landscape)
            m_overlapX = 0;
        else
            m_overlapY = 0;
    }
}

namespace
{
// An overlap as large as the page leaves no step: one page rather than a division by zero.
int PageCount(double length, double page, double overlap)
{
    const double step = page - overlap;
    // Written as a negated test so that NaN also ends up as one page, as it does below.
    if (!(step > 0))
        return 1;
    // Neighbouring pages share the overlap, so n pages cover n * step + overlap. For length 500,
    // page 210 and overlap 10 this is 490 / 200 + 0.99 = 3.44, so 3 pages.
    const double n = (length - overlap) / step + 0.99;
    if (!(n >= 1))
        return 1;
    // Limited before the cast, since converting a double beyond the int range is undefined.
    return n >= INT_MAX ? INT_MAX : static_cast<int>(n);
}
} // namespace

int CPrintTiling::GetPagesX() const
{
    return PageCount(m_area.Width(), m_pageWidth, m_overlapX);
}

int CPrintTiling::GetPagesY() const
{
    return PageCount(m_area.Height(), m_pageHeight, m_overlapY);
}

double CPrintTiling::GetMarginX() const
{
    if (!m_bCentred)
        return m_marginX;
    // Steps plus one overlap give the full grid width: 3 pages of step 200 and overlap 10 span
    // 610, so an area of 500 gives -55.
    return (m_area.Width() - (GetStepX() * GetPagesX() + m_overlapX)) / 2;
}

double CPrintTiling::GetMarginY() const
{
    if (!m_bCentred)
        return m_marginY;
    return (m_area.Height() - (GetStepY() * GetPagesY() + m_overlapY)) / 2;
}
