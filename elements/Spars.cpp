// The project's spars and the spar step over its formers.
#include "elements/Spars.h"

#include "core/ModelProgress.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
// The former's pieces before the spars: the side-slot stage as the lateral sides left it,
// or the boxes' result where that stage has not run.
void ResetBeforeSpars(COrdinata& f)
{
    if (f.CurvesSideSlots.GetSize() == 0)
    {
        f.CurvesSideSlots.Copy(f.CurvesBoxes);
        f.CurvesSideSlots.RecalcExtents(FALSE);
    }
    f.CurvesSparSlots.Copy(f.CurvesSideSlots);
    f.CurvesSparSlots.RecalcExtents(FALSE);
}

double Lerp(double t, double a, double b)
{
    return a + t * (b - a);
}

// The spar placed and cut into every former of its range.
BOOL BuildSpar(CProgetto& project, CSpar& spar)
{
    COrdinate& formers = project.Formers;
    spar.Sections.DeleteContents();
    spar.SectionFormerIds.clear();
    spar.SectionStations.clear();
    for (int i = 0; i < formers.GetSize(); ++i)
        formers.GetAt(i)->CurvesSpars.RemoveByOwnerTag(spar.GetId());
    const int first = spar.IndOrdinataFrom, last = spar.IndOrdinataTo;
    COrdinata* start = formers.GetAt(first);
    COrdinata* end = formers.GetAt(last);
    if (!start || !end || first > last)
        return FALSE;
    const double run = end->PosMM - start->PosMM;
    // The straight path's slopes seen from above and from the side.
    const double topSlope = run > 1e-7 ? std::atan2(spar.PosXMM_To - spar.PosXMM_From, run) : 0.0;
    const double sideSlope = run > 1e-7 ? std::atan2(spar.PosYMM_To - spar.PosYMM_From, run) : 0.0;
    BOOL ok = TRUE;
    for (int i = first; i <= last; ++i)
    {
        COrdinata* f = formers.GetAt(i);
        const double t = f->GetSparFraction(&formers, &spar);
        f->SparNoOpening = 0;
        f->SparContactPoint.x = Lerp(t, spar.PosXMM_From, spar.PosXMM_To);
        f->SparContactPoint.y = Lerp(t, spar.PosYMM_From, spar.PosYMM_To);
        f->SparTopSlope = topSlope;
        f->SparSideSlope = sideSlope;
        try
        {
            if (!f->PlaceSpar(&formers, &spar))
                ok = FALSE;
            else if (f->SparPlacementValid && !f->BuildSparSection(&formers, &spar))
                ok = FALSE;
        }
        catch (const std::exception&)
        {
            // This former keeps what was made; the others go on.
            ok = FALSE;
        }
    }
    return ok;
}
} // namespace

CSpar* CSpars::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

CSpar* CSpars::AddNew()
{
    int top = 0;
    for (const auto& s : m_items)
        top = std::max(top, s->Id);
    m_items.push_back(std::make_unique<CSpar>());
    m_items.back()->Id = top + 1;
    return m_items.back().get();
}

CSpar* CSpars::GetById(int id) const
{
    for (const auto& s : m_items)
        if (s->Id == id)
            return s.get();
    return nullptr;
}

BOOL CSpars::ApplyAll(CProgetto& project, BOOL showProgress)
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
        f->CurvesSpars.DeleteContents();
        ResetBeforeSpars(*f);
    }
    for (int i = 0; i < project.DenseFormers.GetSize(); ++i)
    {
        COrdinata* d = project.DenseFormers.GetAt(i);
        d->CurvesSpars.DeleteContents();
        d->CurvesSparSlots.DeleteContents();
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
        if (!BuildSpar(project, *spar))
            ok = FALSE;
        for (int k = 0; k < project.FormersAngled.GetSize(); ++k)
        {
            COrdinataAngled* a = project.FormersAngled.GetAt(k);
            a->ApplySparSlot(project, &project.Formers, spar);
            a->ApplyToShapedSpar(spar);
        }
    }
    for (int i = 0; i < project.FormersAngled.GetSize(); ++i)
        project.FormersAngled.GetAt(i)->CurvesSparSlots.SetRegionColorAndTransparencyAll(40, 0);
    if (!ok && showProgress)
        AfxMessageBox("Not all Formers in list can be checked or the Spar path is undefined!");
    return ok;
}
