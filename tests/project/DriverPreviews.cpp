/*
 * Turns a built project into 3D files, each mesh document going out as a binary STL and a
 * wireframe PNG under one base name. The dense formers come first, then the side and upper meshes,
 * then the sides with holes, the preview scenes and the molds. The steps share state through the
 * project: the side meshes made at the start feed the hole pass, and each preview is read from
 * Preview3D right after its build. A file that cannot be written makes the result false, but the
 * remaining files are still tried.
 */
#include "DriverPreviews.h"

#include "DenseFormers.h"
#include "DriverFiles.h"
#include "WireframePicture.h"

#include "drawing/CadObject.h"
#include "project/Allegg.h"
#include "project/MoldSettings.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <cstdio>
#include <functional>
#include <string>

namespace
{
// Sums the facets over the solids for the printed lines; a document without solids gives 0.
int FacetCount(const CStlFile& stl)
{
    int n = 0;
    for (const auto& s : stl.solids)
        n += s->facets.GetSize();
    return n;
}

// Makes one wire mesh per solid and picks its colour by the solid's index, so that neighbouring
// layers of a scene can be told apart.
bool SaveWireframes(CStlFile& stl, const std::string& path)
{
    std::vector<CWireMesh> meshes;
    for (int i = 0; i < stl.solids.GetSize(); ++i)
        meshes.push_back({stl.solids.GetAt(i), WireColor(i)});
    return SavePicture(RenderWireframes(meshes, 900, 600), path);
}

// The file pair of a mesh document; false when one cannot be written.
bool WriteMesh(CStlFile& stl, const std::string& base)
{
    // The picture is tried only after the STL file has been written, so a failed STL leaves no new
    // picture either.
    return stl.SaveBinary((base + ".stl").c_str()) != 0 && SaveWireframes(stl, base + ".png");
}

// Each side's base mesh and its mesh with the lightening holes cut ("side_mesh_<s>_base" and
// "side_mesh_<s>_holes", .stl and .png). A project without holes on a side gets two of
// 80 x 20 mm in the developed plane, at 30 % and 50 % of its length and mid height of the mesh.
bool WriteSideMeshesWithHoles(CProgetto& p, const std::string& outFolder)
{
    // Nothing here resets the two flags or removes the holes added below, so the previews and
    // molds made later work on the project in that state.
    p.USA_STL_PER_PREVIEW_FIANCATE = 1;
    p.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    bool ok = true;
    for (int side = 0; side < 2; ++side)
    {
        CStlFile& base = p.SideBaseMesh[side];
        // A side without a base mesh is passed over without a line and does not count as a
        // failure.
        if (base.solids.GetSize() == 0)
            continue;
        CAlleggs& holes = side == 0 ? p.SidesAlleggs : p.SidesAlleggsInt;
        // Taken before holes are added, because the list is no longer empty afterwards and the
        // printed line has to tell the two cases apart.
        const bool added = holes.GetSize() == 0;
        if (added)
        {
            CBox3D b;
            base.solids.GetBounds(&b);
            // The bounds' Z range gives the height: a mesh from -30 to 50 has mid = 10, so the
            // holes reach from 0 to 20.
            const double mid = (b.minZ + b.maxZ) / 2;
            for (double at : {0.3, 0.5})
            {
                CAllegg* h = holes.AddNew();
                h->valid = 1;
                // x is the hole's left edge, not its centre. A length of 1000 mm gives holes at
                // 300..380 and 500..580; they stay apart for lengths above 400 mm.
                const double x = at * p.LunghezzaMM;
                CCadObject outline;
                outline.BeginPolyline(x, mid - 10);
                outline.AppendPoint(x + 80, mid - 10);
                outline.AppendPoint(x + 80, mid + 10);
                outline.AppendPoint(x, mid + 10);
                // The fifth point repeats the first and closes the rectangle.
                outline.AppendPoint(x, mid - 10);
                h->regions.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            }
        }
        // Hole solids from an earlier run are dropped before new ones are made, as the hole list
        // may just have grown.
        p.SideHoleSolids[side].solids.RemoveAll();
        p.MakeSideHoleSolids(side, false);
        // The caller has already run these three steps for the side; they run again so that the
        // step 3 mesh written below takes in the hole solids just made.
        p.PreprocessLateralSides3D(side, false);
        p.PreprocessLateralSides3DStep2(side, false);
        p.PreprocessLateralSides3DStep3(side, false);
        // Adds up all solids of a document, so that the printed base and holed volumes can be
        // compared.
        const auto volume = [](const CStlFile& f)
        {
            double v = 0;
            for (const auto& s : f.solids)
                v += s->GetVolume(0);
            return v;
        };
        const std::string name = outFolder + "side_mesh_" + std::to_string(side);
        CStlFile& holed = p.SideMeshStep3[side];
        const bool written = WriteMesh(base, name + "_base") && WriteMesh(holed, name + "_holes");
        std::printf("side mesh %d: %d solids, volume %.3f; %d hole solids%s, %d solids, volume %.3f -> "
                    "%s_base, %s_holes%s\n",
                    side, base.solids.GetSize(), volume(base), p.SideHoleSolids[side].solids.GetSize(),
                    added ? " (added by the driver)" : "", holed.solids.GetSize(), volume(holed),
                    name.c_str(), name.c_str(), written ? "" : " (not written)");
        ok = ok && written;
    }
    return ok;
}
} // namespace

// Dense formers already in the project are kept and used. When some cannot be computed, a line
// says so and the run goes on with those there are.
bool WritePreviewsAndMolds(CProgetto& p, const std::string& outFolder)
{
    // The sheeting previews and meshes are built from the dense formers.
    if (p.DenseFormers.GetSize() == 0 && !BuildDenseFormers(p))
        std::printf("dense formers: some could not be computed\n");
    // The meshes the sheeting previews show when "USA_STL_PER_PREVIEW_FIANCATE" is set.
    p.MakeSideMeshes();
    p.BuildUpperSideMeshes();
    // Index 0 is the outer side and 1 the inner one, as the line printed below names them.
    for (int side = 0; side < 2; ++side)
    {
        p.PreprocessLateralSides3D(side, false);
        p.PreprocessLateralSides3DStep2(side, false);
        p.PreprocessLateralSides3DStep3(side, false);
    }
    p.PreprocessUpperSides3D(false);
    std::printf("side meshes: %d outer and %d inner solids, upper %d\n", p.SideBaseMesh[0].solids.GetSize(),
                p.SideBaseMesh[1].solids.GetSize(), p.UpperBaseMesh.solids.GetSize());
    bool ok = WriteSideMeshesWithHoles(p, outFolder);

    int shown = 0;
    // A counter takes the place of the preview dialog. It refers to the local variable shown, so
    // it must be taken out again before this function returns.
    CProgetto::SetPreviewDialog([&shown](CSceneData3D&) { ++shown; });
    struct Preview
    {
        const char* name;
        std::function<void()> build;
    };
    const Preview previews[] = {
        {"external_shape", [&] { p.Create3DPreviewExternalShape(nullptr, nullptr, -1); }},
        {"sheetings", [&] { p.Create3DPreviewSheetings(nullptr); }},
        {"with_decks", [&] { p.Create3DPreviewWithDecks(nullptr, -1, -1, -1); }},
        {"jig0", [&] { p.Create3DPreviewJig(nullptr, 0); }},
    };
    for (const Preview& v : previews)
    {
        // The count before the build tells whether this preview reached the dialog: 2 before and 3
        // after prints "shown". The scene is written either way, and "not shown" does not change
        // the result.
        const int before = shown;
        v.build();
        // A new document for each preview keeps the layers of the one before out of its files.
        CStlFile stl;
        AppendSceneAsStlSolids(p.Preview3D, &stl);
        const std::string base = outFolder + "preview_" + v.name;
        const bool written = WriteMesh(stl, base);
        std::printf("preview %s: %s, %d layer solids, %d facets -> %s.stl, .png%s\n", v.name,
                    shown > before ? "shown" : "not shown", stl.solids.GetSize(), FacetCount(stl),
                    base.c_str(), written ? "" : " (not written)");
        ok = ok && written;
    }
    CProgetto::SetPreviewDialog({});

    // The block stands 20 mm round the fuselage and 20 mm behind its widest half.
    double halfWidth = 0, height = 0;
    // The largest values over all formers, which need not come from the same former. Without
    // formers both stay 0.
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        halfWidth = std::max(halfWidth, p.Formers.GetAt(i)->HalfWidthMM);
        height = std::max(height, p.Formers.GetAt(i)->HeightMM);
    }
    struct Mold
    {
        const char* name;
        int kind;
        int halfKind;
    };
    // Kind 0 is the full mold and 1 a half mold, whose form halfKind picks.
    const Mold molds[] = {{"full", 0, 0},
                          {"half_open_shell", 1, 0},
                          {"half_closed_shell", 1, 1},
                          {"half_over_block", 1, 2},
                          {"half_into_block", 1, 3}};
    for (const Mold& m : molds)
    {
        CMoldSettings s;
        s.kind = m.kind;
        s.halfKind = m.halfKind;
        // Only the closed shell goes without extrusion; the full mold and the other halves get 5
        // mm.
        s.extrusionMM = m.halfKind == 1 ? 0.0 : 5.0;
        // The fuselage's height goes into the block's width and its half width into the block's
        // height. A length of 1000, height of 100 and half width of 42 give a block of 1040 x 140
        // x 62 mm.
        s.blockLengthMM = p.LunghezzaMM + 40;
        s.blockWidthMM = height + 40;
        s.blockHeightMM = halfWidth + 20;
        CStlFile stl;
        // A mold that cannot be made is reported and passed over without making the result false.
        // The check for solids also makes GetAt(0) below valid.
        if (!p.CreateMoldCustom(&stl, 50, 200, s) || stl.solids.GetSize() == 0)
        {
            std::printf("mold %s: not made (the formers cannot be recomputed or shaped)\n", m.name);
            continue;
        }
        const std::string base = outFolder + "mold_" + m.name;
        const bool written = WriteMesh(stl, base);
        std::printf("mold %s: %d facets, volume %.0f mm3 -> %s.stl, .png%s\n", m.name, FacetCount(stl),
                    stl.solids.GetAt(0)->GetVolume(1), base.c_str(), written ? "" : " (not written)");
        ok = ok && written;
    }
    return ok;
}
