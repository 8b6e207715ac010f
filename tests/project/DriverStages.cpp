/*
 * Takes the formers through a fixed chain of cutting stages, builds the two jigs, and then writes
 * what the formers, spars, boxes and decks hold. The stages change the project itself, so the
 * files are written only after all of them have run. A stage or jig that fails is printed and the
 * run goes on; only a file that cannot be written makes the result false. Elements with nothing to
 * write get no file and do not count as failures.
 */
#include "DriverStages.h"

#include "DenseFormers.h"
#include "DriverFiles.h"

#include "elements/Boxes.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/Spars.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cstdio>
#include <functional>
#include <vector>

bool WriteFormerStages(CProgetto& p, const std::string& outFolder)
{
    COrdinate& list = p.Formers;
    struct Stage
    {
        const char* name;
        std::function<BOOL()> run;
    };
    // The order of the table is the order of the run. The splits follow the lightening holes, so a
    // split divides a former that already has its hole: the halves of a 74 x 94 piece together
    // have the area left beside the hole. The calls refer to list and p, which outlive the table.
    const Stage stages[] = {
        {"angled former crossings", [&] { return list.ApplyAngledCuts(FALSE); }},
        {"wing slots", [&] { return list.ApplyWingSlots(FALSE); }},
        {"rudder slots", [&] { return list.ApplyRudderSlots(FALSE); }},
        {"wing fairings", [&] { return list.ApplyWingFairings(FALSE); }},
        {"vertical wing fairings", [&] { return list.ApplyWingFairingsVert(FALSE); }},
        {"canopy slots", [&] { return list.ApplyCanopySlots(FALSE); }},
        {"box panels", [&] { return p.Boxes.Apply(FALSE); }},
        {"boxes", [&] { return list.ApplyBoxSlots(FALSE); }},
        {"spars", [&] { return p.Spars.ApplyAll(p, FALSE); }},
        {"vertical decks", [&] { return list.ApplyDeckSlots(FALSE); }},
        {"horizontal decks", [&] { return list.ApplyDeckSlotsHoriz(FALSE); }},
        {"lightening holes", [&] { return list.ApplyLighteningHoles(FALSE); }},
        {"splits", [&] { return list.ApplySplits(FALSE); }},
        {"vertical deck list", [&] { return p.DecksVert.ApplyAll(FALSE); }},
        {"horizontal deck list", [&] { return p.Decks.ApplyAll(FALSE); }},
    };
    // The decks walk the dense list, which the angled formers' stages build only when
    // there are angled formers.
    if (p.DenseFormers.GetSize() == 0 && (p.Decks.GetSize() > 0 || p.DecksVert.GetSize() > 0) &&
        !BuildDenseFormers(p))
        std::printf("dense formers: not built, the decks find no sections\n");
    // A failed stage does not end the chain; the later ones still run on what is there.
    for (const Stage& s : stages)
        if (!s.run())
            std::printf("stage %s: failed on some formers, which keep what it made\n", s.name);
    // A project may have one jig, both or none, so a jig that is not built gives a line and leaves
    // the result alone.
    for (int jig = 0; jig < 2; ++jig)
        if (!p.BuildJig(jig, true))
            std::printf("jig %d: not built, the project lacks its two reference spars\n", jig);

    bool ok = true;
    // Files and lines count from 1 while the list counts from 0: index 2 gives "former_03".
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinata* f = list.GetAt(i);
        const std::string base = outFolder + FormatString("former_%02d", i + 1).GetString();
        // A former without parts gets no split files, but its jig elements are still looked at
        // below.
        if (f->CurvesSplit.GetSize() == 0)
            std::printf("former %d: no parts\n", i + 1);
        else
        {
            // The vector only borrows the entities, which stay with the former, so CurvesSplit
            // must not change until the files are written.
            std::vector<const CCadObject*> parts;
            for (CCadObject* o : f->CurvesSplit)
                parts.push_back(o);
            const bool written = WriteEntityFiles(parts, base + "_split", true);
            const int n = f->CurvesSplit.GetSize();
            std::printf("former %d: %d part%s -> %s_split.tn1, .dxf, .png%s\n", i + 1, n, n == 1 ? "" : "s",
                        base.c_str(), written ? "" : " (not written)");
            ok = ok && written;
        }
        for (int jig = 0; jig < 2; ++jig)
        {
            const CCadObject& e = jig == 0 ? f->JigElement0 : f->JigElement1;
            // An element of the empty type means that this former has nothing for the jig; it is
            // passed over without a line.
            if (e.type == CAD_OBJ_EMPTY)
                continue;
            const std::string name = base + FormatString("_jig%d", jig).GetString();
            const bool written = WriteEntityFiles({&e}, name, true);
            std::printf("former %d: jig %d element -> %s.tn1, .dxf, .png%s\n", i + 1, jig, name.c_str(),
                        written ? "" : " (not written)");
            ok = ok && written;
        }
    }
    // The spars' sections and shaped plates, the boxes' panel pieces.
    for (int i = 0; i < p.Spars.GetSize(); ++i)
    {
        const CSpar* s = p.Spars.GetAt(i);
        std::vector<const CCadObject*> parts;
        // A shaped spar is written as its plate parts, any other as its sections. The file name,
        // the printed word and this loop all follow IsShaped, so they have to change together.
        for (CCadObject* o : s->IsShaped() ? s->ShapedParts : s->Sections)
            parts.push_back(o);
        const std::string name =
            outFolder +
            FormatString(s->IsShaped() ? "spar_%02d_plate" : "spar_%02d_sections", i + 1).GetString();
        // A spar with nothing built gets a line, unlike an empty box side below, which is passed
        // over silently.
        if (parts.empty())
        {
            std::printf("spar %d: nothing built\n", i + 1);
            continue;
        }
        const bool written = WriteEntityFiles(parts, name, true);
        std::printf("spar %d: %d %s -> %s.tn1, .dxf, .png%s\n", i + 1, static_cast<int>(parts.size()),
                    s->IsShaped() ? "plate parts" : "sections", name.c_str(),
                    written ? "" : " (not written)");
        ok = ok && written;
    }
    for (int i = 0; i < p.Boxes.GetSize(); ++i)
        for (const CBoxSide& side : p.Boxes.GetAt(i)->Sides)
        {
            std::vector<const CCadObject*> parts;
            for (CCadObject* o : side.Pieces)
                parts.push_back(o);
            if (parts.empty())
                continue;
            // The box number and the side's Nome make the file name, so the sides of one box need
            // different names to keep their files apart: a side "X" of the second box gives
            // "box_02_X".
            const std::string name =
                outFolder + FormatString("box_%02d_%s", i + 1, side.Nome.GetString()).GetString();
            const bool written = WriteEntityFiles(parts, name, true);
            std::printf("box %d %s: %d pieces -> %s.tn1, .dxf, .png%s\n", i + 1, side.Nome.GetString(),
                        static_cast<int>(parts.size()), name.c_str(), written ? "" : " (not written)");
            ok = ok && written;
        }
    // Each deck's six stages, its finished pieces also as DXF.
    const auto writeDeck = [&](const CDeckBase& d, const char* kind, int i)
    {
        // The order gives the stage number in the file name, from 1 for Outline to 6 for Parts.
        // The loop's limit of 6 and the tests for k == 5 below depend on this order and length.
        // Inside the lambda the name hides the table of cutting stages above.
        const CGVKCurves* stages[] = {&d.Outline,          &d.OutlineSlotted, &d.OutlineFormerSlots,
                                      &d.OutlineSparSlots, &d.OutlineHoles,   &d.Parts};
        for (int k = 0; k < 6; ++k)
        {
            std::vector<const CCadObject*> parts;
            for (CCadObject* o : *stages[k])
                parts.push_back(o);
            const std::string name =
                outFolder + FormatString("%s_%02d_stage%d", kind, i + 1, k + 1).GetString();
            if (parts.empty())
            {
                // The line for an empty stage shows where in the sequence a deck has no pieces;
                // the later stages are still written.
                std::printf("%s %d stage %d: empty\n", kind, i + 1, k + 1);
                continue;
            }
            // Only the last stage, the finished parts, asks for a DXF file as well.
            const bool written = WriteEntityFiles(parts, name, k == 5);
            std::printf("%s %d stage %d: %d pieces -> %s.tn1, .png%s%s\n", kind, i + 1, k + 1,
                        static_cast<int>(parts.size()), name.c_str(), k == 5 ? ", .dxf" : "",
                        written ? "" : " (not written)");
            // The lambda returns nothing; it reports a failed file through the function's own ok,
            // which it holds by reference.
            ok = ok && written;
        }
    };
    // Both kinds of deck go through the same code, and the prefix keeps their files apart:
    // "deckvert_01_stage6" and "deck_01_stage6".
    for (int i = 0; i < p.DecksVert.GetSize(); ++i)
        writeDeck(*p.DecksVert.GetAt(i), "deckvert", i);
    for (int i = 0; i < p.Decks.GetSize(); ++i)
        writeDeck(*p.Decks.GetAt(i), "deck", i);
    return ok;
}
