/*
 * Writes each wing and rudder fairing of a project to drawing and STL files, then both kinds
 * together in a side view and a top view. WriteWingFairings walks the two lists and hands each
 * fairing to WriteOne, which gathers its root curves into one entity file and its solids into one
 * STL with a wireframe picture. Nothing here builds a fairing, so the solids and curves are taken
 * as they stand at the call. A failed file turns the result false, but the files after it are
 * still tried.
 */
#include "DriverWingFairings.h"

#include "DriverFiles.h"
#include "WireframePicture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QImage>

#include <cstdio>
#include <vector>

namespace
{
// The vector holds the list's own pointers, not copies, so it is good only while c lives and keeps
// its entities.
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

// Copies the entities into out, so the fairings can be added to the view without touching the
// project's own curves.
void AddOutlines(const CProgetto& p, bool side, CGVKCurves* out)
{
    for (const CGVKCurves* c : side ? std::vector<const CGVKCurves*>{&p.SideUpperCurves, &p.SideLowerCurves}
                                    : std::vector<const CGVKCurves*>{&p.TopRightCurves, &p.TopLeftCurves})
        for (CCadObject* o : *c)
            out->AddCopy(o, nullptr, kCurrentLayer);
}

// The section outline, its region and the inner outline at the root; the surfaces, the
// sheeting and the stub (or the imported wing) as one STL file with a wireframe.
bool WriteOne(CWingFairingBase& f, const std::string& tag, const std::string& outFolder)
{
    // The facet counts look at the first solid of each list only; a null first entry prints as 0.
    std::printf("%s \"%s\": kind %d, %s, sheeting %.2f mm, %d outer / %d sheeting facets\n", tag.c_str(),
                f.Nome.GetString(), f.TipoProfilo, f.IsBuilt() ? "built" : "not built", f.SpessoreCoperturaMM,
                f.OuterSurface.GetAt(0) ? f.OuterSurface.GetAt(0)->facets.GetSize() : 0,
                f.Sheeting.GetAt(0) ? f.Sheeting.GetAt(0)->facets.GetSize() : 0);
    CGVKCurves section;
    for (const CCadObject* o : {&f.SectionRegion, &f.SectionOutline, &f.RootInnerOutline})
        if (o->GetType() != CAD_OBJ_EMPTY)
            section.AddCopy(o, nullptr, kCurrentLayer);
    bool ok = Write(section, tag + " section", outFolder + tag + "_section");
    CStlFile stl;
    // The order of these appends fixes the index of each solid, and with it the colour
    // WireColor(i) gives it in the picture.
    stl.solids.Append(f.OuterSurface);
    stl.solids.Append(f.InnerSurface);
    stl.solids.Append(f.Sheeting);
    stl.solids.Append(f.WingSolids.solids);
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    const std::string base = outFolder + tag + "_surfaces";
    // The chain stops at the first failure: without solids no STL is tried, and without a saved
    // STL no picture is drawn.
    const bool written = stl.solids.GetSize() > 0 && stl.SaveBinary((base + ".stl").c_str()) != 0 &&
                         SavePicture(RenderWireframes(meshes, 900, 600), base + ".png");
    std::printf("%s surfaces: %d solids -> %s.stl, .png%s\n", tag.c_str(), stl.solids.GetSize(), base.c_str(),
                written ? "" : " (not written)");
    // A fairing without solids is no failure, although the line printed above then says "not
    // written".
    return ok && (written || stl.solids.GetSize() == 0);
}
} // namespace

bool WriteWingFairings(CProgetto& p, const std::string& outFolder)
{
    const int wings = p.WingFairings.GetSize(), rudders = p.WingFairingsVert.GetSize();
    if (wings + rudders == 0)
    {
        std::printf("wing fairings: none\n");
        return true;
    }
    std::printf("wing fairings: %d, rudder fairings: %d\n", wings, rudders);
    bool ok = true;
    // WriteOne stands before "&& ok" so that it runs even after an earlier fairing failed. Tags
    // count from 1: index 0 becomes fairing_01.
    for (int i = 0; i < wings; ++i)
        ok = WriteOne(*p.WingFairings.GetAt(i), FormatString("fairing_%02d", i + 1).GetString(), outFolder) &&
             ok;
    for (int i = 0; i < rudders; ++i)
        ok = WriteOne(*p.WingFairingsVert.GetAt(i), FormatString("rudder_fairing_%02d", i + 1).GetString(),
                      outFolder) &&
             ok;
    CGVKCurves side, top;
    AddOutlines(p, true, &side);
    AddOutlines(p, false, &top);
    p.WingFairings.AddSideViewEntities(p, &side, -1, true, false);
    p.WingFairingsVert.AddSideViewEntities(p, &side, -1, true, false);
    p.WingFairings.AddTopViewEntities(p, &top, -1, false);
    p.WingFairingsVert.AddTopViewEntities(p, &top, -1, false, true);
    ok = Write(side, "fairings side view", outFolder + "fairings_side") && ok;
    ok = Write(top, "fairings top view", outFolder + "fairings_top") && ok;
    return ok;
}
