/*
 * Rebuilds the dense formers, runs every cutting step over the whole list of angled formers, and
 * only then goes through the formers one by one to measure and write the curves each stage holds.
 * A failed step is merely printed and the run goes on, a failed dense list ends it, and a failed
 * file makes the result false. MeasurePieces supplies the figures of the printed line,
 * WriteEntityFiles the files.
 */
#include "DriverAngled.h"

#include "DenseFormers.h"
#include "DriverFiles.h"

#include "core/RectD.h"
#include "elements/Spars.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <numbers>
#include <vector>

namespace
{
// The count and the area take in regions alone, while width and height span the entities of every
// type.
struct Measure
{
    int regions = 0;
    double area = 0, width = 0, height = 0;
};

Measure MeasurePieces(const CGVKCurves& c)
{
    Measure m;
    CRectD box;
    // The first extents replace the box instead of being joined to it, so the default rectangle
    // never enters the union. An empty list leaves all figures at zero.
    bool first = true;
    for (CCadObject* o : c)
    {
        if (o->type == CAD_OBJ_REGION)
        {
            ++m.regions;
            // Absolute areas add up even if two regions have opposite signs.
            m.area += std::fabs(o->GetArea());
        }
        CRectD e;
        o->GetExtents(&e);
        if (first)
            box = e;
        else
            box.UnionRect(box, e);
        first = false;
    }
    if (!first)
    {
        m.width = std::fabs(box.Width());
        m.height = std::fabs(box.Height());
    }
    return m;
}
} // namespace

bool WriteAngledStages(CProgetto& p, const std::string& outFolder)
{
    COrdinateAngled& list = p.FormersAngled;
    // This return comes before the dense formers are rebuilt, so a project without angled formers
    // keeps its dense list as it was.
    if (list.GetSize() == 0)
        return true;
    if (!BuildDenseFormers(p))
    {
        std::fprintf(stderr, "the dense formers cannot be built: no angled formers\n");
        return false;
    }
    std::printf("dense formers: %d\n", p.DenseFormers.GetSize());
    struct Step
    {
        const char* name;
        std::function<BOOL()> run;
    };
    // The steps run in the order of this table, and the lambdas hold list and p by reference. The
    // spars are applied through the project's own list, the others through the angled formers.
    const Step steps[] = {
        {"construction", [&] { return list.ApplySheeting(FALSE); }},
        {"wing slots", [&] { return list.ApplyWingSlots(FALSE); }},
        {"rudder slots", [&] { return list.ApplyRudderSlots(FALSE); }},
        {"wing fairings", [&] { return list.ApplyWingFairings(FALSE); }},
        {"vertical wing fairings", [&] { return list.ApplyWingFairingsVert(FALSE); }},
        {"canopy slots", [&] { return list.ApplyCanopySlots(FALSE); }},
        {"boxes", [&] { return list.ApplyBoxSlots(FALSE); }},
        {"spars", [&] { return p.Spars.ApplyAll(p, FALSE); }},
        {"vertical decks", [&] { return list.ApplyDeckSlots(FALSE); }},
        {"horizontal decks", [&] { return list.ApplyDeckSlotsHoriz(FALSE); }},
        {"lightening holes", [&] { return list.ApplyLighteningHoles(FALSE); }},
        {"splits", [&] { return list.ApplySplits(FALSE); }},
    };
    // A failed step does not touch the result: later steps still run and the stages are still
    // written.
    for (const Step& s : steps)
        if (!s.run())
            std::printf("angled step %s: failed on some angled formers, which keep what it made\n", s.name);

    // The stages in the numbering of GetStageCurves.
    static const char* const kStageNames[] = {"former cuts", "canopy slots", "spar slots", "deck slots",
                                              "lightening",  "split",        "boxes"};
    bool ok = true;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinataAngled* a = list.GetAt(i);
        // A plane that cuts no outline is reported and skipped without counting as a failure.
        if (a->CurvesFormerCuts.GetSize() == 0)
        {
            std::printf("angled former %d: no outline\n", i + 1);
            continue;
        }
        const std::string base = outFolder + FormatString("angled_%02d", i + 1).GetString();
        // s indexes the names and selects the curves, so kStageNames must follow GetStageCurves.
        // That is not the order of the steps: the boxes are stage 6 here, although their step runs
        // before the spars.
        for (int s = 0; s < static_cast<int>(std::size(kStageNames)); ++s)
        {
            CGVKCurves* c = a->GetStageCurves(s);
            if (!c)
                continue;
            const Measure m = MeasurePieces(*c);
            const std::string name = base + FormatString("_stage%d", s).GetString();
            std::printf("angled former %d at %.1f mm, %.1f deg, stage %d (%s): ", i + 1, a->PosMM,
                        a->Angolo * 180 / std::numbers::pi, s, kStageNames[s]);
            // An empty stage gets its line but no files.
            if (c->GetSize() == 0)
            {
                std::printf("empty\n");
                continue;
            }
            std::vector<const CCadObject*> parts;
            for (CCadObject* o : *c)
                parts.push_back(o);
            const bool written = WriteEntityFiles(parts, name, false);
            const int n = c->GetSize();
            std::printf("%d entit%s, %d region%s, area %.2f, %.2f x %.2f mm -> %s.tn1, .png%s\n", n,
                        n == 1 ? "y" : "ies", m.regions, m.regions == 1 ? "" : "s", m.area, m.width, m.height,
                        name.c_str(), written ? "" : " (not written)");
            // The file is written before ok is consulted, so one failure does not stop the stages
            // after it.
            ok = ok && written;
        }
    }
    return ok;
}
