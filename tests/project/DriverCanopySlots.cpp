/*
 * Draws all canopy slots together over a copy of the side view, then takes each valid slot alone:
 * its flat covers and jig parts, the same parts in place as solids, and its mold. Flat entities go
 * through WriteParts and solids through WriteMeshes, and both print a line and return whether the
 * files were written. For the parts in place the slot fills a preview scene, whose group is turned
 * into STL solids.
 */
#include "DriverCanopySlots.h"

#include "DriverFiles.h"
#include "WireframePicture.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <cstdio>
#include <vector>

namespace
{
bool WriteParts(const std::vector<const CCadObject*>& parts, const std::string& what, const std::string& name,
                bool dxf)
{
    const bool written = WriteEntityFiles(parts, name, dxf);
    std::printf("%s: %d entities -> %s.tn1%s, .png%s\n", what.c_str(), static_cast<int>(parts.size()),
                name.c_str(), dxf ? ", .dxf" : "", written ? "" : " (not written)");
    return written;
}

bool WriteMeshes(CStlFile& stl, const std::string& what, const std::string& base)
{
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    // The picture is attempted only after the STL file was saved, so "(not written)" can stand for
    // either of them.
    const bool written = stl.SaveBinary((base + ".stl").c_str()) != 0 &&
                         SavePicture(RenderWireframes(meshes, 900, 600), base + ".png");
    std::printf("%s: %d solids -> %s.stl, .png%s\n", what.c_str(), stl.solids.GetSize(), base.c_str(),
                written ? "" : " (not written)");
    return written;
}
} // namespace

bool WriteCanopySlots(CProgetto& p, const std::string& outFolder)
{
    const int n = p.CanopySlots.GetSize();
    if (n == 0)
    {
        std::printf("canopy slots: none\n");
        return true;
    }
    int valid = 0;
    for (const CCanopySlot* s : p.CanopySlots)
        valid += s->Valid;
    std::printf("canopy slots: %d, valid: %d\n", n, valid);
    bool ok = true;
    // The side curves are copied, so the slot entities are added to this list and not to the
    // project's own curves.
    CGVKCurves side;
    for (const CGVKCurves* c : {&p.SideUpperCurves, &p.SideLowerCurves})
        for (CCadObject* o : *c)
            side.AddCopy(o, nullptr, kCurrentLayer);
    p.CanopySlots.AddSideViewEntities(side, -1, TRUE, FALSE);
    std::vector<const CCadObject*> all;
    for (CCadObject* o : side)
        all.push_back(o);
    // The call stands left of && here and below, so each file is attempted even when an earlier
    // one failed.
    ok = WriteParts(all, "canopy slots side view", outFolder + "canopy_side", false) && ok;

    for (int i = 0; i < n; ++i)
    {
        CCanopySlot* s = p.CanopySlots.GetAt(i);
        // A skipped slot keeps its number: if the first of two is invalid, the files of the second
        // still begin with canopy2_.
        if (!s->Valid)
            continue;
        const std::string prefix = outFolder + FormatString("canopy%d_", i + 1).GetString();
        for (int k = 0; k < 3; ++k)
        {
            // A part counts as built only when it is a region. Otherwise a line says so and the
            // result stays as it was.
            if (s->CoversCut[k].GetType() == CAD_OBJ_REGION)
                ok = WriteParts({&s->CoversCut[k]}, CCanopySlot::GetPartName(k).GetString(),
                                prefix + CCanopySlot::GetPartCode(k).GetString(), true) &&
                     ok;
            else
                std::printf("%s: not built\n", CCanopySlot::GetPartName(k).GetString());
            if (s->JigParts[k].GetType() == CAD_OBJ_REGION)
                ok = WriteParts({&s->JigParts[k]}, CCanopySlot::GetJigPartName(k).GetString(),
                                prefix + CCanopySlot::GetJigPartCode(k).GetString(), true) &&
                     ok;
            else
                std::printf("%s: not built\n", CCanopySlot::GetJigPartName(k).GetString());
        }
        // Covers and jig back in place, as the preview puts them.
        CSceneData3D scene;
        s->AddToPreview3D(&scene, FALSE, TRUE, TRUE);
        CStlFile parts;
        // The group is looked up by layer name, so this must be the name under which
        // AddToPreview3D files the covers and the jig.
        CGroup3D* group = scene.groups.FindOrAdd(CProgetto::Get3DLayerName(8), false);
        if (group)
        {
            // Solids already in the group are dropped first, leaving only what is converted from
            // the rest of the group.
            group->solids.RemoveAll();
            AppendGroupAsStlSolid(*group, &parts);
        }
        ok = WriteMeshes(parts, "covers and jig in place", prefix + "parts") && ok;
        // A mold is optional, and its absence is printed but is no failure.
        if (s->MoldParts.solids.GetSize() > 0)
        {
            CStlFile mold;
            mold.solids.Copy(s->MoldParts.solids);
            ok = WriteMeshes(mold, "canopy mold", prefix + "mold") && ok;
        }
        else
            std::printf("canopy mold: none\n");
    }
    return ok;
}
