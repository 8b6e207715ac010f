// Exploded texts from loaded glyph outlines: the outlines replayed for a later use are those
// the outline loader gives, and texts exploded from them are the same entities.
#include "drawgeom/GlyphOutlineCache.h"
#include "core/Glyph.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing/GlyphContainerTarget.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/DC.h"
#include "styles/TextStyle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Saves the container into memory and returns a copy of the bytes, because the buffer belongs to
// the file object, which ends with this function. Comparing the bytes checks everything that Save
// writes, not just chosen coordinates.
std::vector<BYTE> ContainerBytes(CGVKCurves* c)
{
    CMemFile f(1024);
    c->Save(&f, FALSE, FALSE);
    const BYTE* data = f.GetData();
    return {data, data + f.GetLength()};
}

// Fields not set here are zero. The negative height asks GDI for a character height of 1000 units
// rather than a cell height, and weight 0 leaves the weight to the font mapper.
LOGFONT Font(const char* face, LONG weight, BYTE italic)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = -1000;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfOutPrecision = 4;
    lf.lfPitchAndFamily = 0x10;
    // Copies at most one character less than the array holds; the last byte stays zero from the
    // memset, so even a long name is terminated.
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

// For 28 pairs of face and character, loads the outline directly with CGlyph and compares it with
// what LoadGlyphOutlines puts into a container on its first and second use.
TEST(GlyphOutlineCache, ReplaysWhatTheLoaderGives)
{
    struct Face
    {
        const char* name;
        LONG weight;
        BYTE italic;
    };
    // Three entries share the name Arial and differ in weight or italic, so outlines kept by name
    // alone would be mixed up and fail here.
    const Face faces[] = {{"Arial", 0, 0}, {"Arial", 900, 0}, {"Arial", 0, 1}, {"Times New Roman", 900, 1}};
    const unsigned codes[] = {'A', 'g', '8', '@', 0xE9, ' ', 0x4E2D};
    // Starts empty, so that the first use of each glyph really loads it and does not find it left
    // by another test.
    ClearGlyphOutlineCache();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    int withOutline = 0;
    for (const Face& face : faces)
        for (unsigned code : codes)
        {
            const LOGFONT lf = Font(face.name, face.weight, face.italic);
            CGVKCurves direct;
            CGlyph glyph;
            glyph.m_dScale = 1.0;
            // When Create fails, the direct container stays empty, and the cached one then has to
            // be empty as well.
            if (glyph.Create(static_cast<int>(code), &dc, &lf))
            {
                CContainerGlyphTarget target(&direct);
                glyph.ToPolylines(target, 0.0, 0.0);
            }
            // Adds 1 when the glyph gave at least one contour. A space counts for nothing.
            withOutline += direct.GetSize() > 0;
            // The first use loads, the second replays; a use in between of another face
            // must not be taken for it.
            for (int use = 0; use < 2; ++use)
            {
                // A new container for each use, since the comparison takes in the whole content.
                CGVKCurves cached;
                LoadGlyphOutlines(&cached, code, &dc, &lf);
                EXPECT_EQ(ContainerBytes(&cached), ContainerBytes(&direct))
                    << face.name << " " << face.weight << " " << int(face.italic) << " U+" << std::hex << code
                    << " use " << use;
            }
        }
    // Guards against a pass in which empty containers are compared with empty ones. Four
    // characters in four faces would make 16, so a fifth one has to give an outline somewhere too.
    EXPECT_GT(withOutline, 16) << "the fonts give outlines at all";
}

// The regions kept for a glyph against those made the way the text explosion made them for
// every use: outer contours largest first as regions of the output, inner contours as holes.
TEST(GlyphOutlineCache, KeptRegionsAreThoseMadeForEveryUse)
{
    // The characters range from no contour (the space) through a single hole (o) and two holes (B,
    // 8) to several separate outer contours (%, i).
    const unsigned codes[] = {'o', 'B', '8', '%', 0xC5, 'i', ' '};
    ClearGlyphOutlineCache();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (LONG weight : {0, 900})
        for (unsigned code : codes)
        {
            const LOGFONT lf = Font("Arial", weight, 0);
            // Both sides start from the same kind of container, with a Labels layer, so a
            // difference in the saved bytes comes from the regions.
            auto output = []
            {
                auto out = std::make_unique<CGVKCurves>();
                out->GetLayers()->Add(CCadLayer("Labels"), TRUE);
                return out;
            };
            // As made before, for every use.
            std::unique_ptr<CGVKCurves> before = output();
            // The loader's contours go into g; the inner ones are then moved to h, which leaves
            // the outer ones in g.
            CGVKCurves g(before.get()), h(before.get());
            CGlyph glyph;
            glyph.m_dScale = 1.0;
            if (glyph.Create(static_cast<int>(code), &dc, &lf))
            {
                CContainerGlyphTarget target(&g);
                glyph.ToPolylines(target, 0.0, 0.0);
            }
            g.RecalcExtents(FALSE);
            // Taken while g still holds inner and outer contours; the check of the outline height
            // below needs this state, not the later one.
            const CRectD all = g.extents;
            // The sign of the area tells the inner contours (negative) from the outer ones. The
            // index advances only when nothing was removed: after RemoveAt(1) the former entry 2
            // stands at 1 and has to be looked at next.
            for (int i = 0; i < g.GetSize();)
                if (CCadObject::ContourArea(g.GetAt(i)->curve.get(), FALSE) < 0)
                {
                    h.AddCopy(g.GetAt(i), nullptr, kCurrentLayer);
                    g.RemoveAt(i);
                }
                else
                    ++i;
            g.SortCurvesByArea(TRUE);
            h.SortCurvesByArea(TRUE);
            g.RecalcExtents(FALSE);
            for (CCadObject* outline : g)
            {
                CCadObject* r = before->AddNew();
                // A contour that cannot become a region is dropped together with the entity just
                // added for it, and no holes are tried on it.
                if (!r->SetRegionFrom(*outline, FALSE, FALSE, FALSE))
                {
                    before->RemoveLast();
                    continue;
                }
                // A hole goes to the first region that accepts it and leaves h at once, so no
                // later region can take it a second time.
                for (int i = 0; i < h.GetSize();)
                    if (r->AddRegionHole(*h.GetAt(i), TRUE, FALSE, FALSE))
                        h.RemoveAt(i);
                    else
                        ++i;
            }
            // From the kept regions, twice.
            for (int use = 0; use < 2; ++use)
            {
                const std::shared_ptr<const CGlyphRegions> kept = GlyphRegions(code, &dc, &lf);
                std::unique_ptr<CGVKCurves> after = output();
                for (const std::unique_ptr<CCadObject>& region : kept->regions)
                {
                    CCadObject* r = after->AddNew();
                    r->SetCurve(region->curve.get(), TRUE, CAD_OBJ_REGION);
                    // The kept region is const and is needed again for the second use, so the
                    // output gets a clone of its data.
                    r->data = region->data->Clone();
                    r->flags |= CADOBJ_MODIFIED;
                }
                EXPECT_EQ(ContainerBytes(after.get()), ContainerBytes(before.get()))
                    << weight << " U+" << std::hex << code << " use " << use;
                // A space has no contours and so no extents to compare. For the others the right
                // edge is checked against the outer contours, and the height against the extents
                // taken before the split.
                if (g.GetSize() > 0)
                {
                    EXPECT_EQ(kept->contourRight, g.extents.right);
                    EXPECT_EQ(kept->outlineExtents.Height(), all.Height());
                }
            }
        }
}

// Explodes one text twice, first with an empty cache and then with the outlines just loaded, and
// expects the same bytes. The cases vary style, width, slant, rotation and mirroring, which have
// to act on replayed outlines as they do on fresh ones.
TEST(GlyphOutlineCache, ExplodedTextsAreTheSameFromLoadedOutlines)
{
    struct Case
    {
        const char* what;
        int fontStyle;
        double widthFactor, oblique, rotation;
        bool backwards, upsideDown;
    };
    const Case cases[] = {
        {"plain", 0, 1.0, 0.0, 0.0, false, false},
        {"bold, wide, turned", 1, 1.6, 0.0, 0.7, false, false},
        {"italic, oblique", 2, 1.0, 0.25, 0.0, false, false},
        {"backwards, upside down", 3, 0.8, 0.1, -1.2, true, true},
    };
    for (const Case& c : cases)
    {
        CTextStyle style;
        style.fontName = "Arial";
        style.height = 7.5;
        style.fontStyle = c.fontStyle;
        style.widthFactor = c.widthFactor;
        style.obliqueAngle = c.oblique;
        style.backwards = c.backwards;
        style.upsideDown = c.upsideDown;
        CCadObject text;
        text.SetText("F-12 Bgo", VERTEX{30, -4, 1, 0, 0}, c.rotation, 40, 2, 7.5, style);
        // Cleared for each case; otherwise the first explosion could already use outlines loaded
        // by the case before.
        ClearGlyphOutlineCache();
        CGVKCurves first, again;
        ASSERT_TRUE(text.Explode(&first, nullptr, 1)) << c.what;
        ASSERT_TRUE(text.Explode(&again, nullptr, 1)) << c.what;
        // The text has seven characters besides the space, so at least seven entities are
        // expected.
        EXPECT_GT(first.GetSize(), 6) << c.what;
        EXPECT_EQ(ContainerBytes(&again), ContainerBytes(&first)) << c.what;
    }
}
} // namespace
