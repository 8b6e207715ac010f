/*
 * Writes the files of the wing fairings and then of the rudder fairings, both through WriteOne,
 * which works on their common base class. For a built fairing it lays out the flat ribs in one
 * drawing, marks the slots on each former concerned, and adds the two sheetings and the rib
 * solids. Write handles the flat drawings and treats an empty list as success, so a fairing
 * lacking some parts does not fail the run.
 */
#include "DriverFairingRibs.h"

#include "DriverFiles.h"
#include "WireframePicture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QImage>

#include <cstdio>
#include <vector>

namespace
{
std::vector<const CCadObject*> PartsOf(const CGVKCurves& c)
{
    std::vector<const CCadObject*> parts;
    for (CCadObject* o : c)
        parts.push_back(o);
    return parts;
}

bool Write(const CGVKCurves& c, const std::string& what, const std::string& name, bool dxf = true)
{
    if (c.GetSize() == 0)
    {
        std::printf("%s: none\n", what.c_str());
        return true;
    }
    const bool written = WriteEntityFiles(PartsOf(c), name, dxf);
    std::printf("%s: %d entities -> %s.tn1%s, .png%s\n", what.c_str(), c.GetSize(), name.c_str(),
                dxf ? ", .dxf" : "", written ? "" : " (not written)");
    return written;
}

// The tallest single entity, not the extent of the whole list: heights of 20 and 30 give 30
// wherever the two lie.
double Height(const CGVKCurves& c)
{
    double h = 0;
    for (CCadObject* o : c)
    {
        CRectD r;
        o->GetExtents(&r);
        h = std::max(h, std::fabs(r.top - r.bottom));
    }
    return h;
}

bool WriteOne(CProgetto& p, CWingFairingBase& f, const std::string& base, const std::string& what)
{
    std::printf("%s \"%s\": %s\n", what.c_str(), f.Nome.GetString(), f.IsBuilt() ? "built" : "not built");
    // An unbuilt fairing gets its line and no files, and does not count as a failure.
    if (!f.IsBuilt())
        return true;
    bool ok = true;
    // The ribs one below the other: external, internal, central.
    CGVKCurves ribs;
    // Distance of the current row below the first. With external ribs 20 high and internal ribs 30
    // high, the rows are moved by 0, -30 and -70. An empty group adds no gap.
    double shift = 0;
    for (const CGVKCurves* c : {&f.FlatExternalRibs, &f.FlatInternalRibs, &f.FlatCentralRibs})
    {
        for (CCadObject* o : *c)
        {
            // AddCopy returns the index of the copy, and it is the copy that moves, so the
            // fairing's own ribs stay in place.
            const int k = ribs.AddCopy(o, nullptr, kCurrentLayer);
            ribs.GetAt(k)->Move(0, -shift);
        }
        if (c->GetSize() > 0)
            shift += Height(*c) + 10;
    }
    ok = Write(ribs, what + " ribs", base + "_ribs") && ok;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* former = p.Formers.GetAt(i);
        CGVKCurves marks;
        // Slots are looked up by the former's id, while the file name takes its position in the
        // list, counted from 1.
        f.CollectFormerSlotRegions(&marks, former->Id);
        if (marks.GetSize() == 0)
            continue;
        // The marks are coloured before the former's shape joins the list, so the shape keeps its
        // own fill.
        for (CCadObject* o : marks)
        {
            o->SetRegionFillColor(1);
            o->SetRegionTransparency(50);
        }
        // Index 0 puts the shape ahead of the marks in the drawing.
        marks.InsertCopyAt(0, &former->Shape);
        ok = Write(marks, FormatString("%s former %d slots", what.c_str(), i + 1).GetString(),
                   base + FormatString("_former_%02d", i + 1).GetString()) &&
             ok;
    }
    ok = Write(f.SheetingUpper, what + " sheeting 1", base + "_sheeting_1") && ok;
    ok = Write(f.SheetingLower, what + " sheeting 2", base + "_sheeting_2") && ok;
    CStlFile stl;
    for (const CStlSolidList* l : {&f.ExternalRibs, &f.InternalRibs, &f.CentralRibs})
        stl.solids.Append(*l);
    // Without solids there is nothing more to write, and the result of the flat drawings stands.
    if (stl.solids.GetSize() == 0)
        return ok;
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    const bool written = stl.SaveBinary((base + "_rib_solids.stl").c_str()) != 0 &&
                         SavePicture(RenderWireframes(meshes, 900, 600), base + "_rib_solids.png");
    std::printf("%s rib solids: %d -> %s_rib_solids.stl, .png%s\n", what.c_str(), stl.solids.GetSize(),
                base.c_str(), written ? "" : " (not written)");
    return ok && written;
}
} // namespace

bool WriteFairingRibs(CProgetto& p, const std::string& outFolder)
{
    bool ok = true;
    int n = 0;
    // n rises for unbuilt fairings too, so a file number is the fairing's position in its list.
    // The rudder fairings start again at 1.
    for (CWingFairing* f : p.WingFairings)
        ok = WriteOne(p, *f, outFolder + FormatString("fairing_%02d", ++n).GetString(), "wing fairing") && ok;
    n = 0;
    for (CWingFairingVert* f : p.WingFairingsVert)
        ok = WriteOne(p, *f, outFolder + FormatString("rudder_fairing_%02d", ++n).GetString(),
                      "rudder fairing") &&
             ok;
    return ok;
}
