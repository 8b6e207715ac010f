// The project's spars: the list, its settings, mirrored couples and the spar step.
#include "elements/Spars.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
// Keeps the project's spars and runs the step that builds them into the formers. The list owns
// each spar through a pointer, hands out Ids one above the highest present and looks spars up by
// position or by Id. ApplyAll first puts the formers' outlines back to their state before the
// spars, then hands the spars to BuildSpar one after another in list order, so every spar starts
// from what the earlier ones left. Couples of mirrored spars are found by comparing settings, not
// geometry.
constexpr int kOwnerTag = 4;

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-7;
}

// The order of the Ids does not matter: 3, 7 and 7, 3 count as the same.
bool SameIds(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size())
        return false;
    for (int id : a)
        if (std::find(b.begin(), b.end(), id) == b.end())
            return false;
    return true;
}

// Compares kind, position and exceptions only; the caller has to check that both spars cover the
// same formers. Kinds pair with themselves, and also 3 with 4 and 7 with 8.
bool Mirrored(const CSpar& p, const CSpar& q)
{
    const int a = p.TipoPosizionamento, b = q.TipoPosizionamento;
    const bool kinds = a == b || (std::min(a, b) == 3 && std::max(a, b) == 4) ||
                       (std::min(a, b) == 7 && std::max(a, b) == 8);
    if (!kinds)
        return false;
    bool values = false;
    switch (a)
    {
    case 0:
        // Mirrored across the centre, so the x values cancel out, as -30 and 30 do, while the
        // heights agree. The path points count only when a custom path is in use.
        values = std::fabs(p.PosXMM_From + q.PosXMM_From) <= 1e-7 &&
                 std::fabs(p.PosXMM_To + q.PosXMM_To) <= 1e-7 && Near(p.PosYMM_From, q.PosYMM_From) &&
                 Near(p.PosYMM_To, q.PosYMM_To) && p.INTERPOLA_DRITTO_TOP == q.INTERPOLA_DRITTO_TOP &&
                 p.INTERPOLA_DRITTO_SIDE == q.INTERPOLA_DRITTO_SIDE && p.CUSTOM_PATH == q.CUSTOM_PATH &&
                 (!p.CUSTOM_PATH || p.CustomPathPointsSidePerc == q.CustomPathPointsSidePerc);
        break;
    case 3:
    case 4:
    case 11:
    case 12:
        // 11 and 12 are no kind pair: a left and a right plate never pair.
        values = Near(p.PosPerc, q.PosPerc);
        break;
    case 7:
    case 8:
        values = Near(p.PosYMM_From, q.PosYMM_From) && Near(p.PosYMM_To, q.PosYMM_To);
        break;
    case 1:
    case 2:
    case 5:
    case 6:
        // The position is a share running from one side to the other, so mirrored spars add up to
        // 1, such as 0.3 and 0.7.
        values = std::fabs(1 - p.PosPerc - q.PosPerc) <= 1e-7;
        break;
    default:
        values = false;
        break;
    }
    return values && SameIds(p.ArrayIdOrdinateEccezione, q.ArrayIdOrdinateEccezione);
}

bool Holds(const CSpar& s, int formerIndex)
{
    // A negative index stands for no particular former and accepts every spar.
    return formerIndex < 0 || (formerIndex >= s.IndOrdinataFrom && formerIndex <= s.IndOrdinataTo);
}
} // namespace

CSpar* CSpars::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

// An empty list gives 0, so the first spar gets Id 1. Once the spar with the highest Id is
// removed, the next new one takes that number again.
int CSpars::GetMaxId() const
{
    int top = 0;
    for (const auto& s : m_items)
        top = std::max(top, s->Id);
    return top;
}

CSpar* CSpars::AddNew()
{
    const int id = GetMaxId() + 1;
    m_items.push_back(std::make_unique<CSpar>());
    m_items.back()->Id = id;
    return m_items.back().get();
}

// The source may be a spar of this same list: growing the list moves pointers, not the spars
// themselves. The Id is set after CopyFrom so that the copy ends up with its own.
int CSpars::AddCopy(const CSpar& spar)
{
    const int before = GetSize();
    const int id = GetMaxId() + 1;
    auto copy = std::make_unique<CSpar>();
    copy->CopyFrom(spar);
    copy->Id = id;
    m_items.push_back(std::move(copy));
    return before;
}

void CSpars::CopyFrom(const CSpars& other)
{
    // Copying a list onto itself would clear the source before it is read.
    if (&other == this)
        return;
    m_items.clear();
    for (const auto& s : other.m_items)
    {
        m_items.push_back(std::make_unique<CSpar>());
        m_items.back()->CopyFrom(*s);
    }
}

void CSpars::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

int CSpars::FindIndexById(int id) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<size_t>(i)]->Id == id)
            return i;
    return -1;
}

CSpar* CSpars::GetById(int id) const
{
    return GetAt(FindIndexById(id));
}

void CSpars::SetAllModified()
{
    for (const auto& s : m_items)
        s->Modified = 1;
}

void CSpars::ClearModifiedFlags()
{
    for (const auto& s : m_items)
        s->Modified = 0;
}

void CSpars::LoadIni(CIniFile& ini)
{
    m_items.clear();
    // A stored count never sizes anything by itself.
    const int n = std::min(ini.GetInt("Spars", "Num", 0), inilists::kMaxFileItems);
    for (int i = 0; i < n; ++i)
        AddNew()->LoadIni(ini, i);
}

void CSpars::SaveIni(CIniFile& ini) const
{
    ini.WriteInt("Spars", "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->SaveIni(ini, i);
}

// The search goes on from every spar, including one already matched by an earlier one, so a spar
// can stand in two couples: x positions of 30, -30 and 30 with otherwise equal settings give (0,
// 1) and (1, 2).
void CSpars::CollectMirroredCouples(std::vector<std::pair<int, int>>* out, int formerIndex) const
{
    out->clear();
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        const CSpar& p = *m_items[static_cast<size_t>(i)];
        if (!Holds(p, formerIndex))
            continue;
        for (int j = i + 1; j < GetSize(); ++j)
        {
            const CSpar& q = *m_items[static_cast<size_t>(j)];
            if (Holds(q, formerIndex) && q.IndOrdinataFrom == p.IndOrdinataFrom &&
                q.IndOrdinataTo == p.IndOrdinataTo && Mirrored(p, q))
            {
                out->push_back({i, j});
                break;
            }
        }
    }
}

// Flattens the couples into one list, two entries each; the example of (0, 1) and (1, 2) becomes
// 0, 1, 1, 2, so an index may appear twice.
void CSpars::FindMirroredCouples(std::vector<int>* out, int formerIndex) const
{
    std::vector<std::pair<int, int>> pairs;
    CollectMirroredCouples(&pairs, formerIndex);
    out->clear();
    for (const auto& [a, b] : pairs)
    {
        out->push_back(a);
        out->push_back(b);
    }
}

COrdinate& SparFormerList(CProgetto& project)
{
    return project.DenseFormers.GetSize() > 0 ? project.DenseFormers : project.Formers;
}

// Prepares real, dense and angled formers before the first spar is built, since each spar changes
// outlines that the next one meets.
BOOL CSpars::ApplyAll(CProgetto& project, BOOL showProgress, BOOL onlyModified)
{
    std::unique_ptr<CModelProgress> progress;
    if (showProgress)
    {
        CModelProgressRequest request;
        request.text = "Applying spars.....";
        progress = MakeModelProgress(request);
    }
    for (int i = 0; i < project.Formers.GetSize(); ++i)
    {
        COrdinata* f = project.Formers.GetAt(i);
        if (!onlyModified)
            f->CurvesSpars.DeleteContents();
        else
            for (int k = f->CurvesSpars.GetSize() - 1; k >= 0; --k)
                if (!GetById(std::abs(f->CurvesSpars.GetAt(k)->links[kOwnerTag])))
                    f->CurvesSpars.RemoveAt(k);
        // The outline before spars: the side-slot stage, or the boxes' result without it.
        if (f->CurvesSideSlots.GetSize() == 0)
        {
            f->CurvesSideSlots.Copy(f->CurvesBoxes);
            f->CurvesSideSlots.RecalcExtents(FALSE);
        }
        f->CurvesSparSlots.Copy(f->CurvesSideSlots);
        f->CurvesSparSlots.RecalcExtents(FALSE);
    }
    COrdinate& dense = SparFormerList(project);
    // When both names mean the same list, clearing it here would wipe the outlines just prepared.
    if (&dense != &project.Formers)
        for (int i = 0; i < dense.GetSize(); ++i)
        {
            COrdinata* d = dense.GetAt(i);
            d->CurvesSpars.DeleteContents();
            d->CurvesSparSlots.DeleteContents();
            // Intermediate sections keep an empty outline; only real formers get theirs, matched
            // by Id because positions differ between the two lists.
            if (d->Densified)
                continue;
            if (COrdinata* real = project.Formers.GetById(d->GetId()))
                d->CurvesSparSlots.Copy(real->CurvesSparSlots);
        }
    for (int i = 0; i < project.FormersAngled.GetSize(); ++i)
    {
        COrdinataAngled* a = project.FormersAngled.GetAt(i);
        a->CurvesSparSlots.Copy(a->CurvesBoxes);
        a->CurvesSparSlots.RecalcExtents(FALSE);
    }
    BOOL ok = TRUE;
    for (int i = 0; i < GetSize(); ++i)
    {
        if (progress)
            progress->Step(i + 1, GetSize() + 1);
        CSpar* spar = m_items[static_cast<size_t>(i)].get();
        // A spar that fails turns the result to FALSE, but the remaining ones are still built.
        if ((!onlyModified || spar->Modified) && !BuildSpar(project, *spar))
            ok = FALSE;
    }
    for (int i = 0; i < project.FormersAngled.GetSize(); ++i)
        project.FormersAngled.GetAt(i)->CurvesSparSlots.SetRegionColorAndTransparencyAll(40, 0);
    return ok;
}
