// The half mold's walls, parting face and block. Points are (station, x, y); U and L are a
// former's upper and lower points on the axis, the walls run from x = 0 to x = -e.
#include "project/Ordinate.h"

#include "stl/StlSolid.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kSmall = 1e-7;

void Triangle(CStlSolid* solid, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CFacet3D* f = solid->facets.AddNew();
    f->p[0] = a;
    f->p[1] = b;
    f->p[2] = c;
    f->Reset();
}

void Quad(CStlSolid* solid, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d)
{
    solid->AddQuad(a, b, c, d);
}

CPoint3D At(double station, double x, double y)
{
    return CPoint3D(station, x, y);
}
} // namespace

void COrdinate::AddHalfMoldWalls(CStlSolid* solid, double e)
{
    if (!solid || !(std::fabs(e) >= kSmall))
        return;
    const int n = GetSize();
    for (int i = 0; i + 1 < n; ++i)
    {
        const COrdinata* fi = GetAt(i);
        const COrdinata* fj = GetAt(i + 1);
        // A former without axis points (its sampling failed) leaves its bays open.
        if (!fi->HasMoldAxisPoints() || !fj->HasMoldAxisPoints())
            continue;
        const double xi = fi->PosMM, xj = fj->PosMM;
        const VERTEX ui = fi->MoldUpperLast, li = fi->MoldLowerFirst;
        const VERTEX uj = fj->MoldUpperLast, lj = fj->MoldLowerFirst;
        const CPoint3D Ui = At(xi, ui.x, ui.y), Ui_ = At(xi, ui.x - e, ui.y);
        const CPoint3D Uj = At(xj, uj.x, uj.y), Uj_ = At(xj, uj.x - e, uj.y);
        const CPoint3D Li = At(xi, li.x, li.y), Li_ = At(xi, li.x - e, li.y);
        const CPoint3D Lj = At(xj, lj.x, lj.y), Lj_ = At(xj, lj.x - e, lj.y);
        Triangle(solid, Ui, Ui_, Uj);
        Triangle(solid, Uj, Ui_, Uj_);
        Triangle(solid, Li, Lj, Li_);
        Triangle(solid, Lj, Lj_, Li_);
        if (i == 0 && std::fabs(ui.y - li.y) > kSmall)
        {
            Triangle(solid, Li, Li_, Ui);
            Triangle(solid, Ui, Li_, Ui_);
        }
        if (i + 1 == n - 1 && std::fabs(uj.y - lj.y) > kSmall)
        {
            Triangle(solid, Uj, Uj_, Lj);
            Triangle(solid, Lj, Uj_, Lj_);
        }
    }
}

void COrdinate::AddHalfMoldBack(CStlSolid* solid, double e)
{
    if (!solid)
        return;
    // Below the walls' threshold there are no walls: the face closes the skin itself.
    if (std::fabs(e) < kSmall)
        e = 0.0;
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        const COrdinata* fi = GetAt(i);
        const COrdinata* fj = GetAt(i + 1);
        if (!fi->HasMoldAxisPoints() || !fj->HasMoldAxisPoints())
            continue;
        const VERTEX ui = fi->MoldUpperLast, li = fi->MoldLowerFirst;
        const VERTEX uj = fj->MoldUpperLast, lj = fj->MoldLowerFirst;
        const CPoint3D Ui_ = At(fi->PosMM, ui.x - e, ui.y), Li_ = At(fi->PosMM, li.x - e, li.y);
        const CPoint3D Uj_ = At(fj->PosMM, uj.x - e, uj.y), Lj_ = At(fj->PosMM, lj.x - e, lj.y);
        Triangle(solid, Ui_, Li_, Uj_);
        Triangle(solid, Uj_, Li_, Lj_);
    }
}

void COrdinate::AddHalfMoldBlock(CStlSolid* solid, double e, double blockLength, double blockWidth,
                                 double blockHeight, BOOL negative)
{
    const int n = GetSize();
    if (!solid || n < 2)
        return;
    if (negative)
        e = -e;
    double top = -1e20, bottom = 1e20;
    for (int i = 0; i < n; ++i)
        if (GetAt(i)->HasMoldAxisPoints())
        {
            top = std::max(top, GetAt(i)->MoldUpperLast.y);
            bottom = std::min(bottom, GetAt(i)->MoldLowerFirst.y);
        }
    // No former with axis points: there is nothing to stand the block on.
    if (top < bottom)
        return;
    const COrdinata* f0 = GetAt(0);
    const COrdinata* fl = GetAt(n - 1);
    const double x0 = f0->PosMM, xl = fl->PosMM;
    const double mX = (blockLength - (xl - x0)) / 2;
    const double mY = (blockWidth - (top - bottom)) / 2;
    const double T = top + mY, B = bottom - mY;
    const double P = -e, Q = -e - blockHeight;
    const double xf = -mX, xr = xl + mX;

    for (int i = 0; i + 1 < n; ++i)
    {
        const COrdinata* fi = GetAt(i);
        const COrdinata* fj = GetAt(i + 1);
        // The parting face reaches the skin only at formers with axis points.
        const bool skin = fi->HasMoldAxisPoints() && fj->HasMoldAxisPoints();
        const double xi = fi->PosMM, xj = fj->PosMM;
        const double ui = fi->MoldUpperLast.y, uj = fj->MoldUpperLast.y;
        const double li = fi->MoldLowerFirst.y, lj = fj->MoldLowerFirst.y;
        if (skin)
            Quad(solid, At(xi, P, ui), At(xi, P, T), At(xj, P, T), At(xj, P, uj));
        if (i == 0)
            Triangle(solid, At(x0, P, T), At(x0, Q, T), At(xl, Q, T));
        Triangle(solid, At(xj, P, T), At(xi, P, T), At(xl, Q, T));
        if (skin)
            Quad(solid, At(xj, P, lj), At(xj, P, B), At(xi, P, B), At(xi, P, li));
        if (i == 0)
            Triangle(solid, At(x0, Q, B), At(x0, P, B), At(xl, Q, B));
        Triangle(solid, At(xi, P, B), At(xj, P, B), At(xl, Q, B));
    }

    const double l0 = f0->MoldLowerFirst.y, u0 = f0->MoldUpperLast.y;
    const double ll = fl->MoldLowerFirst.y, ul = fl->MoldUpperLast.y;
    // Back face between the end formers.
    Quad(solid, At(x0, Q, B), At(xl, Q, B), At(xl, Q, T), At(x0, Q, T));
    // Parting face in front of the first former, a fan from (-mX, P, T).
    Triangle(solid, At(x0, P, B), At(xf, P, B), At(xf, P, T));
    Triangle(solid, At(x0, P, B), At(xf, P, T), At(x0, P, l0));
    Triangle(solid, At(x0, P, l0), At(xf, P, T), At(x0, P, u0));
    Triangle(solid, At(x0, P, u0), At(xf, P, T), At(x0, P, T));
    // Parting face behind the last former, a fan from (Xlast + mX, P, T).
    Triangle(solid, At(xr, P, B), At(xl, P, B), At(xr, P, T));
    Triangle(solid, At(xr, P, T), At(xl, P, B), At(xl, P, ll));
    Triangle(solid, At(xr, P, T), At(xl, P, ll), At(xl, P, ul));
    Triangle(solid, At(xr, P, T), At(xl, P, ul), At(xl, P, T));
    // Ends, and the parts of the bottom, top and back beyond the end formers.
    Quad(solid, At(xf, P, T), At(xf, P, B), At(xf, Q, B), At(xf, Q, T));
    Quad(solid, At(xr, Q, T), At(xr, Q, B), At(xr, P, B), At(xr, P, T));
    Quad(solid, At(xf, P, B), At(x0, P, B), At(x0, Q, B), At(xf, Q, B));
    Quad(solid, At(xf, Q, T), At(x0, Q, T), At(x0, P, T), At(xf, P, T));
    Quad(solid, At(xr, Q, B), At(xl, Q, B), At(xl, P, B), At(xr, P, B));
    Quad(solid, At(xr, P, T), At(xl, P, T), At(xl, Q, T), At(xr, Q, T));
    Quad(solid, At(xf, Q, B), At(x0, Q, B), At(x0, Q, T), At(xf, Q, T));
    Quad(solid, At(xr, Q, T), At(xl, Q, T), At(xl, Q, B), At(xr, Q, B));
}
