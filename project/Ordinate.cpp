/*
 * Keeps an ordered list of individually allocated formers, so a pointer handed out stays valid
 * while others come and go, until its own former is removed. New formers draw their Id from a
 * running maximum, which is recounted after a load, a copy of the whole list or the removal of the
 * largest Id. AddAtPosition works in fractions of the Owner's length and relies on the list being
 * sorted by PosPerc. Construction steps hand a worker to RunStep, while LoftSheetingBetween needs
 * the lofting strips already filled.
 */
#include "project/Ordinate.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "project/FormerSettings.h"
#include "project/IniLists.h"
#include "project/Progetto.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Positions are fractions of the length, so on 1000 mm this tolerance is 0.0001 mm.
constexpr double kSamePosition = 1e-7;

void TakeInterpolationKinds(COrdinata& dst, const COrdinata& src)
{
    for (int k = 0; k < 4; ++k)
        dst.TipoInterpRaggio[k] = src.TipoInterpRaggio[k];
    dst.TipoInterpOffsetYPuntoRaccordo = src.TipoInterpOffsetYPuntoRaccordo;
    dst.InterpSlantAngle = src.InterpSlantAngle;
}
} // namespace

COrdinata* COrdinate::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void COrdinate::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    // The Id is read before the erase destroys the former. With Ids 1, 5, 3, dropping 5 recounts
    // the maximum to 3 and the next new former gets 4; dropping 1 cannot change it and needs no
    // scan.
    const int id = m_items[static_cast<size_t>(index)]->Id;
    m_items.erase(m_items.begin() + index);
    if (id >= m_maxId)
        RecountMaxId();
}

int COrdinate::CopyFrom(const COrdinate& other)
{
    // Clearing the list would destroy the source if both were the same object.
    if (&other == this)
        return GetSize();
    m_items.clear();
    Owner = other.Owner;
    for (const auto& f : other.m_items)
    {
        auto copy = std::make_unique<COrdinata>();
        *copy = *f;
        m_items.push_back(std::move(copy));
    }
    RecountMaxId();
    return GetSize();
}

void COrdinate::LoadIni(CIniFile& ini)
{
    m_items.clear();
    const int n = inilists::BoundedSectionCount(ini, kSection, "Num", inilists::kMaxFormers);
    // Asking again with the bound lifted to INT_MAX shows whether formers past kMaxFormers were
    // left in the file.
    m_notAllRead = inilists::BoundedSectionCount(ini, kSection, "Num", INT_MAX) > n;
    std::vector<CString> outOfRange;
    for (int i = 0; i < n; ++i)
    {
        auto f = std::make_unique<COrdinata>();
        f->LoadIni(ini, i, &outOfRange);
        m_items.push_back(std::move(f));
    }
    RecountMaxId();
    formersettings::ReportOutOfRange(outOfRange);
}

void COrdinate::SaveIni(CIniFile& ini) const
{
    ini.WriteInt(kSection, "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->SaveIni(ini, i);
}

int COrdinate::GetMaxId() const
{
    int maxId = 0;
    for (const auto& f : m_items)
        maxId = std::max(maxId, f->Id);
    return maxId;
}

void COrdinate::RecountMaxId()
{
    m_maxId = GetMaxId();
}

int COrdinate::NextId()
{
    // The largest held Id as GetMaxId would find it, without the scan.
    if (m_items.empty())
        m_maxId = 0;
    else
        m_maxId = std::max(m_maxId, m_items.back()->Id);
    return ++m_maxId;
}

int COrdinate::FindIndexById(int id) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<size_t>(i)]->Id == id)
            return i;
    return -1;
}

COrdinata* COrdinate::GetById(int id) const
{
    return GetAt(FindIndexById(id));
}

COrdinata* COrdinate::AddNew()
{
    auto f = std::make_unique<COrdinata>();
    f->Id = NextId();
    m_items.push_back(std::move(f));
    return m_items.back().get();
}

COrdinata* COrdinate::InsertNewCopy(int index, const COrdinata& src)
{
    // src may belong to this list: it is copied before the insertion, which moves only the owning
    // pointers. The copied Id is then replaced so that the two formers stay distinct.
    auto f = std::make_unique<COrdinata>();
    *f = src;
    f->Id = NextId();
    index = std::clamp(index, 0, GetSize());
    COrdinata* raw = f.get();
    m_items.insert(m_items.begin() + index, std::move(f));
    return raw;
}

int COrdinate::AppendCopy(const COrdinata& src)
{
    InsertNewCopy(GetSize(), src);
    return GetSize() - 1;
}

void COrdinate::InsertCopyAt(int index, const COrdinata& src)
{
    InsertNewCopy(index, src);
}

int COrdinate::AddAtPosition(double xMM)
{
    const double length = Owner ? Owner->LunghezzaMM : 0.0;
    double f = length > 0.0 ? xMM / length : 0.0;
    f = std::clamp(f, 0.0, 1.0);
    const int n = GetSize();
    // The branches below read a second former, so a shorter list is refused.
    if (n < 2)
        return -1;
    const COrdinata& first = *m_items.front();
    if (f < first.PosPerc)
    {
        InsertNewCopy(0, first)->PosPerc = f;
        return 0;
    }
    if (std::fabs(f - first.PosPerc) <= kSamePosition)
    {
        COrdinata* c = InsertNewCopy(1, first);
        // The insertion has pushed the old second former to index 2, which exists because n was at
        // least 2.
        TakeInterpolationKinds(*c, *m_items[2]);
        c->PosPerc = first.PosPerc;
        return 1;
    }
    if (f > m_items.back()->PosPerc)
    {
        InsertNewCopy(n, *m_items.back())->PosPerc = f;
        return n;
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        const double p0 = m_items[static_cast<size_t>(i)]->PosPerc;
        const double p1 = m_items[static_cast<size_t>(i + 1)]->PosPerc;
        if (p0 < f && f < p1)
        {
            // The first gap copies the former after it, later gaps the one before. With formers at
            // 0, 0.5 and 1 on 1000 mm, both 250 mm and 750 mm copy the middle one, inserted at
            // index 1 and 2.
            const COrdinata& src = *m_items[static_cast<size_t>(i == 0 ? 1 : i)];
            InsertNewCopy(i + 1, src)->PosPerc = std::clamp(f, p0, p1);
            return i + 1;
        }
    }
    // f lies on a later former: a copy of the last one goes before it.
    const COrdinata& last = *m_items.back();
    const COrdinata& before = *m_items[static_cast<size_t>(n - 2)];
    COrdinata* c = InsertNewCopy(n - 1, last);
    TakeInterpolationKinds(*c, before);
    c->PosPerc = f;
    return n - 1;
}

BOOL COrdinate::RunStep(const char* text, BOOL showProgress, const FormerWorker& worker)
{
    std::unique_ptr<CModelProgress> progress;
    if (showProgress && !m_items.empty())
    {
        CModelProgressRequest request;
        request.text = text;
        progress = MakeModelProgress(request);
    }
    BOOL ok = TRUE;
    const int n = GetSize();
    for (int i = 0; i < n; ++i)
    {
        if (progress)
            progress->Step(i, n);
        // A failure is remembered but the remaining formers are still worked on.
        if (!worker(*m_items[static_cast<size_t>(i)], i))
            ok = FALSE;
    }
    return ok;
}

BOOL COrdinate::CreateShapes(BOOL showProgress)
{
    // The construction reads nothing from the project; a list without one still builds.
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    return RunStep("Creating Former shapes....", showProgress,
                   [&p](COrdinata& f, int) { return f.CreateShape(p); });
}

// Joins the sheeting of formers a and e across those between them. Each former between has a front
// and a rear strip whose points differ by a step; the steps are summed outwards from the middle
// former and shift the facing strips of a and e until they meet there.
BOOL COrdinate::LoftSheetingBetween(int a, int e, int side)
{
    COrdinata* p = GetAt(a);
    COrdinata* q = GetAt(e);
    if (!p || !q || side < 0 || side > 1)
        return FALSE;
    // These copies are made even for adjacent formers, where FALSE means that nothing was shifted.
    p->LoftedRear[side].Copy(p->LoftRear[side]);
    q->LoftedFront[side].Copy(q->LoftFront[side]);
    if (e - a <= 1)
        return FALSE;
    const INT_PTR n = p->LoftRear[side].GetSize();
    if (q->LoftFront[side].GetSize() != n || p->LoftedRear[side].GetSize() != n)
        return FALSE;
    for (int k = a + 1; k < e; ++k)
    {
        const COrdinata& f = *m_items[static_cast<size_t>(k)];
        if (f.LoftRear[side].GetSize() != n || f.LoftFront[side].GetSize() != n)
            return FALSE;
    }
    const int m = (a + e) / 2;
    for (INT_PTR j = 0; j < n; ++j)
    {
        const bool last = j == n - 1;
        double u = 0, t = 0;
        // The middle former gives half its step to each side. For a = 2 and e = 6, m is 4: with x
        // steps of 4 at former 4 and 2 at former 3, u becomes 4 / 2 + 2 = 4.
        for (int k = m; k >= a + 1; --k)
        {
            COrdinata& f = *m_items[static_cast<size_t>(k)];
            const VERTEX& r = *f.LoftRear[side][j];
            const VERTEX& fr = *f.LoftFront[side][j];
            if (last)
            {
                // LoftEnd uses the sum before this former's own step is added: the middle one ends
                // halfway between its strips, the others at their rear point plus the shift so
                // far.
                VERTEX end = r;
                if (k == m)
                {
                    end.x = (r.x + fr.x) / 2.0;
                    end.y = (r.y + fr.y) / 2.0;
                }
                end.x += u;
                end.y += t;
                f.LoftEnd[side] = end;
            }
            u += r.x - fr.x;
            t += r.y - fr.y;
            if (k == m)
            {
                u /= 2.0;
                t /= 2.0;
            }
        }
        double v = 0, w = 0;
        // The same walk towards e, with the signs reversed. It visits the middle former again and
        // stores the same LoftEnd there.
        for (int l = m; l <= e - 1; ++l)
        {
            COrdinata& f = *m_items[static_cast<size_t>(l)];
            const VERTEX& fr = *f.LoftFront[side][j];
            const VERTEX& r = *f.LoftRear[side][j];
            if (last)
            {
                VERTEX end = fr;
                if (l == m)
                {
                    end.x = (r.x + fr.x) / 2.0;
                    end.y = (r.y + fr.y) / 2.0;
                }
                end.x -= v;
                end.y -= w;
                f.LoftEnd[side] = end;
            }
            v += r.x - fr.x;
            w += r.y - fr.y;
            if (l == m)
            {
                v /= 2.0;
                w /= 2.0;
            }
        }
        VERTEX* pr = p->LoftedRear[side][j];
        pr->x += u;
        pr->y += t;
        VERTEX* qf = q->LoftedFront[side][j];
        qf->x -= v;
        qf->y -= w;
    }
    return TRUE;
}
