// Queries of the former list: initial formers, position clamps, neighbours, values at an
// abscissa and the developed length of the top view.
#include "project/Ordinate.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr double kSmall = 1e-7;

// The owner, or a bare project standing in for it for the length of a call.
class ProjectOf
{
public:
    explicit ProjectOf(CProgetto* owner)
    {
        if (!owner)
            m_bare = std::make_unique<CProgetto>();
        m_project = owner ? owner : m_bare.get();
    }
    CProgetto& operator*() const { return *m_project; }

private:
    std::unique_ptr<CProgetto> m_bare;
    CProgetto* m_project;
};

// Kind 0 makes the values of a former its own, so it becomes an end point of the control curves.
// The other kinds leave it to be interpolated between such formers.
void MakeKeyFormer(COrdinata* f, bool key)
{
    for (int& kind : f->TipoInterpRaggio)
        kind = key ? 0 : 2;
    f->TipoInterpOffsetYPuntoRaccordo = key ? 0 : 2;
    f->InterpSlantAngle = key ? 0 : 1;
}

void ApplyPreset(COrdinata* f, CProgetto& project, int index, int preset)
{
    switch (preset)
    {
    case 0:
        f->TipoRound0 = f->TipoRound1 = 0;
        break;
    case 1:
    case 2:
    case 3:
        // Preset 1 rounds the upper corners, 2 the lower ones and 3 both, which is why each block
        // excludes only the other preset.
        if (preset != 2)
        {
            f->m_RaggioPerc[0] = 0.5;
            f->m_RaggioPerc[1] = 0.25;
        }
        if (preset != 1)
        {
            f->m_RaggioPerc[2] = 0.5;
            f->m_RaggioPerc[3] = 0.25;
        }
        f->TipoRound0 = f->TipoRound1 = 0;
        break;
    case 4:
        f->TipoOrdinata = 1;
        break;
    case 5:
        // Radii 0 and 2 are fractions of the half width, 1 and 3 of the height. Hence 1.0 and 0.5
        // describe the same full rounding that RadiusMM gets below.
        f->m_RaggioPerc[0] = f->m_RaggioPerc[2] = 1.0;
        f->m_RaggioPerc[1] = f->m_RaggioPerc[3] = 0.5;
        // The order matters: the position feeds the outline values, and the radii and control
        // points below read the widths and the height these calls leave behind.
        f->UpdatePosMM(project);
        f->ComputeFromOutlines(project, index);
        f->ComputeCorners(project, index);
        f->RadiusMM[0] = f->HalfWidthUpperMM;
        f->RadiusMM[2] = f->HalfWidthLowerMM;
        f->RadiusMM[1] = f->RadiusMM[3] = f->HeightMM / 2;
        f->MakeUpperControlPoints(3);
        f->MakeLowerControlPoints(3);
        f->TipoRound0 = f->TipoRound1 = 2;
        break;
    default:
        break;
    }
}

double Lerp(double v0, double v1, double x0, double x1, double x)
{
    // The caller has to make sure that x0 and x1 differ.
    return v0 + (v1 - v0) * (x - x0) / (x1 - x0);
}
} // namespace

void COrdinate::CreateInitialFormers(int count, double frontMM, double rearMM, int preset)
{
    RemoveAll();
    ProjectOf project(Owner);
    const double length = (*project).LunghezzaMM;
    // With a length that is zero, negative or not a number the margins become 0 and the formers
    // spread over the whole range from 0 to 1.
    const bool usable = std::isfinite(length) && length > 0;
    const double f = usable ? frontMM / length : 0.0;
    const double rear = usable ? rearMM / length : 0.0;
    // Length 1000, margins of 100 and 5 formers give a step of 0.2 and positions 0.1, 0.3, 0.5,
    // 0.7 and 0.9. A single former has step 0, which avoids dividing by zero.
    const double step = count > 1 ? (1.0 - rear - f) / (count - 1) : 0.0;
    for (int i = 0; i < count; ++i)
    {
        COrdinata* former = AddNew();
        // Set before the preset, because preset 5 computes its radii at this position.
        former->PosPerc = f + i * step;
        ApplyPreset(former, *project, i, preset);
        MakeKeyFormer(former, i == 0 || i == count - 1 || preset == 5);
    }
}

void COrdinate::ClampPosition(int index)
{
    ProjectOf project(Owner);
    if (COrdinata* f = GetAt(index))
    {
        const double p = f->PosPerc;
        const double low = index == 0 ? 0.0 : GetAt(index - 1)->PosPerc;
        // Neighbours already out of order: the former does not go before its predecessor.
        const double high = std::max(low, index == GetSize() - 1 ? 1.0 : GetAt(index + 1)->PosPerc);
        // A position that is not a number goes to its lower limit.
        double v = std::isfinite(p) ? std::max(p, low) : low;
        // With neighbours at 0.2 and 0.6, a position of 0.7 becomes 0.6 and one of 0.1 becomes
        // 0.2.
        v = std::min(v, high);
        // The negated comparison is also true for a position that is not a number, so that
        // correction is reported too.
        if (!(std::fabs(v - p) <= kSmall))
            (*project).PostFormerMessageText("Position out of range - Corrected", index, f);
        f->PosPerc = v;
    }
    // All formers are normalized, even when index names none.
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->Normalize(*project, i);
}

void COrdinate::CheckAll()
{
    ProjectOf project(Owner);
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->Check(*project, i);
}

BOOL COrdinate::BuildInnerSections()
{
    // Stops at the first former that fails, so those after it are not built in this call. An empty
    // list gives TRUE.
    for (auto& f : m_items)
        if (!f->BuildInnerSection())
            return FALSE;
    return TRUE;
}

void COrdinate::PropagateInterpTypes(int index)
{
    if (index < 2 || index >= GetSize())
        return;
    // The first former of the run that ends at index takes the kind set on index.
    const auto propagate = [this, index](auto kindOf)
    {
        // Walks back to the nearest former of kind 0 and changes the one right after it. With
        // kinds 0, 2, 2, 1 and index 3, former 1 becomes 1 and former 2 keeps its 2. Without a
        // kind 0 before index nothing changes.
        int j = index - 1;
        while (j >= 0 && kindOf(*m_items[static_cast<size_t>(j)]) != 0)
            --j;
        if (j >= 0)
            kindOf(*m_items[static_cast<size_t>(j + 1)]) = kindOf(*m_items[static_cast<size_t>(index)]);
    };
    COrdinata& edited = *m_items[static_cast<size_t>(index)];
    for (int k = 0; k < 4; ++k)
        if (edited.TipoInterpRaggio[k] != 0)
            propagate([k](COrdinata& f) -> int& { return f.TipoInterpRaggio[k]; });
    if (edited.TipoInterpOffsetYPuntoRaccordo > 0)
        propagate([](COrdinata& f) -> int& { return f.TipoInterpOffsetYPuntoRaccordo; });
}

void COrdinate::GetNeighbourPositions(int index, double* prev, double* next) const
{
    // For an index that names no former the outputs are left untouched, so callers should set them
    // beforehand.
    if (!GetAt(index))
        return;
    if (prev)
        *prev = index == 0 ? 0.0 : GetAt(index - 1)->PosPerc;
    if (next)
        *next = index == GetSize() - 1 ? 1.0 : GetAt(index + 1)->PosPerc;
}

void COrdinate::GetNeighbourLimitsMM(int index, double* prevMM, double* nextMM) const
{
    if (!GetAt(index))
        return;
    double prev = 0, next = 0;
    GetNeighbourPositions(index, &prev, &next);
    // Without an owner the length is 0 and both limits come out as 0.
    const double length = Owner ? Owner->LunghezzaMM : 0.0;
    if (prevMM)
        *prevMM = prev * length;
    if (nextMM)
        *nextMM = next * length;
}

void COrdinate::GetNeighbourLimitsById(int id, double* prevMM, double* nextMM) const
{
    GetNeighbourLimitsMM(FindIndexById(id), prevMM, nextMM);
}

BOOL COrdinate::AllElliptic() const
{
    // An empty list counts as all elliptic.
    return std::all_of(m_items.begin(), m_items.end(), [](const auto& f) { return f->TipoOrdinata != 0; })
               ? TRUE
               : FALSE;
}

double COrdinate::MaxAbsLowerY() const
{
    double m = 0.0;
    for (const auto& f : m_items)
        m = std::max(m, std::fabs(f->YLowerMM));
    return m;
}

double COrdinate::GetPlacementX(int index) const
{
    const COrdinata* f = GetAt(index);
    if (!f)
        return 0.0;
    // The end formers are moved inwards by half their thickness so that they do not stick out.
    // With 3 mm formers at 0 and 1000 the middles lie at 1.5 and 998.5, and the outer faces at
    // exactly 0 and 1000. A lone former is treated as the first.
    if (index == 0)
        return f->PosMM + f->SpessoreMM / 2;
    if (index == GetSize() - 1)
        return f->PosMM - f->SpessoreMM / 2;
    return f->PosMM;
}

double COrdinate::GetFrontFaceX(int index) const
{
    const COrdinata* f = GetAt(index);
    return f ? GetPlacementX(index) - f->SpessoreMM / 2 : 0.0;
}

double COrdinate::GetRearFaceX(int index) const
{
    const COrdinata* f = GetAt(index);
    return f ? GetPlacementX(index) + f->SpessoreMM / 2 : 0.0;
}

void COrdinate::ClampRange(int* first, int* last) const
{
    if (!first || !last)
        return;
    // Also puts a reversed pair in order: 7 and -2 in a list of 5 become 0 and 4. If the whole
    // range lies past the end, or the list is empty, last ends below first and a loop over the
    // range does nothing.
    const int a = std::max(*first, 0), b = std::max(*last, 0);
    *first = std::min(a, b);
    *last = std::min(std::max(a, b), GetSize() - 1);
}

namespace
{
// Interpolates one member of the formers along the fuselage and holds the end values outside.
// Stations 100 and 300 with values 10 and 20 give 12.5 at x = 150. The list has to be in order of
// PosMM.
template <class Items> double ValueAt(const Items& items, double x, double COrdinata::*value)
{
    if (items.empty())
        return 0.0;
    const COrdinata& first = *items.front();
    const COrdinata& last = *items.back();
    if (x < kSmall)
        return first.*value;
    if (x > last.PosMM - kSmall)
        return last.*value;
    for (size_t i = 0; i + 1 < items.size(); ++i)
    {
        const COrdinata& a = *items[i];
        const COrdinata& b = *items[i + 1];
        if (a.PosMM - kSmall <= x && x <= b.PosMM + kSmall)
        {
            // Stations closer than the tolerance would make the division in Lerp blow up, so the
            // value of the front one is used.
            if (b.PosMM - a.PosMM >= g_Opzioni.m_dTollUnits)
                return Lerp(a.*value, b.*value, a.PosMM, b.PosMM, x);
            return a.*value;
        }
    }
    // Reached for an x ahead of the first station, among others.
    return first.*value;
}
} // namespace

double COrdinate::SlantAngleAt(double x) const
{
    return ValueAt(m_items, x, &COrdinata::SlantAngle);
}

double COrdinate::HalfWidthAt(double x) const
{
    return ValueAt(m_items, x, &COrdinata::HalfWidthMM);
}

double COrdinate::PlanAngleAt(double x) const
{
    for (size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        const COrdinata& a = *m_items[i];
        const COrdinata& b = *m_items[i + 1];
        // The angle is in radians, positive where the fuselage widens towards the rear. At a
        // shared station the stretch in front of it is used.
        if (a.PosMM - kSmall <= x && x <= b.PosMM + kSmall)
            return std::atan2(b.HalfWidthMM - a.HalfWidthMM, b.PosMM - a.PosMM);
    }
    return 0.0;
}

// Length along the half width line from the first former to x. With stations 0, 30 and 60 and half
// widths 0, 40 and 40 the stretches are 50 and 30 long, so x = 45 gives 50 + 15 = 65.
double COrdinate::GetDevelopedLength(double x) const
{
    if (x < kSmall || m_items.empty())
        return x;
    double length = 0.0;
    for (size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        const COrdinata& a = *m_items[i];
        const COrdinata& b = *m_items[i + 1];
        const double dx = b.PosMM - a.PosMM;
        const double d = std::hypot(dx, b.HalfWidthMM - a.HalfWidthMM);
        if (x > b.PosMM)
        {
            length += d;
            continue;
        }
        // Two formers at one station: the part of the step is 0.
        if (std::fabs(dx) > kSmall)
            length += (x - a.PosMM) * d / dx;
        return length;
    }
    const double lastPos = m_items.back()->PosMM;
    // Past the last former the line continues straight, so the distance is added unchanged.
    if (x > lastPos)
        length += x - lastPos;
    return length;
}

// Inverse of GetDevelopedLength. In the same example s = 65 skips the first 50 and lies 15 into a
// stretch of 30, which gives 30 + 15 = 45.
double COrdinate::PositionFromDevelopedLength(double s) const
{
    if (s < kSmall || m_items.empty())
        return s;
    double c = 0.0;
    for (size_t i = 0; i + 1 < m_items.size(); ++i)
    {
        const COrdinata& a = *m_items[i];
        const COrdinata& b = *m_items[i + 1];
        const double dx = b.PosMM - a.PosMM;
        const double d = std::hypot(dx, b.HalfWidthMM - a.HalfWidthMM);
        // c is the developed length at the start of the stretch. A stretch without length returns
        // its station and so avoids dividing by zero.
        if (c - kSmall < s && s < c + d + kSmall)
            return d <= kSmall ? a.PosMM : a.PosMM + dx * (s - c) / d;
        c += d;
    }
    return m_items.back()->PosMM + (s - c);
}

void COrdinate::BackupFormerImages()
{
    ProjectOf project(Owner);
    for (const auto& f : m_items)
        f->SaveBackImageCopy(*project);
}

void COrdinate::RestoreFormerImages()
{
    ProjectOf project(Owner);
    for (const auto& f : m_items)
        f->RestoreBackImageCopy(*project);
}
