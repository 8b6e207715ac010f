/*
 * Draws each former together with the slot sections that fall on it, then the slots of both kinds
 * in a side and a top view, and gathers the slot solids into one STL file with a wireframe
 * picture. WriteWingSlots reads slots and formers as already computed and asks each slot for its
 * section at a former through CutsForFormer. Sections and outlines are collected in local lists,
 * which Write turns into files. A failed file turns the result false without stopping the later
 * ones; with no slots at all the function returns true before writing anything.
 */
#include "DriverWingSlots.h"

#include "DriverFiles.h"
#include "WireframePicture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QImage>

#include <cstdio>
#include <vector>

namespace
{
// Borrows the pointers from c for the length of the call to WriteEntityFiles; ownership does not
// move.
std::vector<const CCadObject*> PartsOf(const CGVKCurves& c)
{
    std::vector<const CCadObject*> parts;
    for (CCadObject* o : c)
        parts.push_back(o);
    return parts;
}

bool Write(const CGVKCurves& c, const std::string& what, const std::string& name)
{
    const bool written = WriteEntityFiles(PartsOf(c), name, false);
    std::printf("%s: %d entities -> %s.tn1, .png%s\n", what.c_str(), c.GetSize(), name.c_str(),
                written ? "" : " (not written)");
    return written;
}

// The outlines of the side (or top) view, for the slots to stand in.
void AddOutlines(const CProgetto& p, bool side, CGVKCurves* out)
{
    // Both arms of the conditional need the same type, hence the spelled-out vectors. The chosen
    // temporary lives until the loop ends.
    for (const CGVKCurves* c : side ? std::vector<const CGVKCurves*>{&p.SideUpperCurves, &p.SideLowerCurves}
                                    : std::vector<const CGVKCurves*>{&p.TopRightCurves, &p.TopLeftCurves})
        for (CCadObject* o : *c)
            out->AddCopy(o, nullptr, kCurrentLayer);
}
} // namespace

bool WriteWingSlots(CProgetto& p, const std::string& outFolder)
{
    const int wings = p.WingSlots.GetSize(), rudders = p.WingSlotsVert.GetSize();
    if (wings + rudders == 0)
    {
        std::printf("wing slots: none\n");
        return true;
    }
    int computed = 0;
    for (const CWingSlot* s : p.WingSlots)
        computed += s->IsComputed();
    for (const CWingSlotVert* s : p.WingSlotsVert)
        computed += s->IsComputed();
    std::printf("wing slots: %d, rudder slots: %d, computed: %d\n", wings, rudders, computed);
    bool ok = true;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CGVKCurves c;
        // The copy puts the former's pieces at the front of c, and the slot sections are appended
        // behind them. The colouring loop below depends on that order.
        c.Copy(f->CurvesRudderSlots);
        int sections = 0;
        for (const CWingSlot* s : p.WingSlots)
        {
            // A slot's sections are counted by how much the list grew: from 3 entities to 5 means
            // two sections.
            const int before = c.GetSize();
            s->CutsForFormer(*f, &c);
            sections += c.GetSize() - before;
        }
        for (const CWingSlotVert* s : p.WingSlotsVert)
        {
            const int before = c.GetSize();
            s->CutsForFormer(*f, &c);
            sections += c.GetSize() - before;
        }
        // Starts behind the former's own pieces. With 3 pieces and 2 sections only indices 3 and 4
        // are recoloured, so the sections stand out and the pieces keep their look.
        for (int k = f->CurvesRudderSlots.GetSize(); k < c.GetSize(); ++k)
        {
            c.GetAt(k)->SetRegionFillColor(1);
            c.GetAt(k)->SetRegionTransparency(50);
        }
        std::printf("former %d at %.1f mm: %d pieces after the slots, %d slot sections\n", i + 1, f->PosMM,
                    f->CurvesRudderSlots.GetSize(), sections);
        // Write is called before ok is looked at, so a failed former does not keep the next ones
        // from being written.
        ok = Write(c, FormatString("former %d slots", i + 1).GetString(),
                   outFolder + FormatString("slots_former_%02d", i + 1).GetString()) &&
             ok;
    }
    CGVKCurves side, top;
    AddOutlines(p, true, &side);
    AddOutlines(p, false, &top);
    p.WingSlots.AddSideViewEntities(p, &side, -1, true, false);
    p.WingSlotsVert.AddSideViewEntities(p, &side, -1, true, false);
    p.WingSlots.AddTopViewEntities(p, &top, -1, true, false);
    p.WingSlotsVert.AddTopViewEntities(p, &top, -1, true, false);
    ok = Write(side, "slots side view", outFolder + "slots_side") && ok;
    ok = Write(top, "slots top view", outFolder + "slots_top") && ok;

    CStlFile stl;
    for (const CWingSlot* s : p.WingSlots)
        stl.solids.Append(s->Solids.solids);
    for (const CWingSlotVert* s : p.WingSlotsVert)
        stl.solids.Append(s->Solids.solids);
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    const std::string base = outFolder + "slots_solids";
    // The STL is tried even when no slot has a solid, and the picture only once the STL is saved.
    // A failure of either makes the whole result false.
    const bool written = stl.SaveBinary((base + ".stl").c_str()) != 0 &&
                         SavePicture(RenderWireframes(meshes, 900, 600), base + ".png");
    std::printf("slot solids: %d -> %s.stl, .png%s\n", stl.solids.GetSize(), base.c_str(),
                written ? "" : " (not written)");
    return ok && written;
}
