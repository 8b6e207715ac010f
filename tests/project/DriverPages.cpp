/*
 * Runs all pages of the project and writes the finished parts: formers, angled formers, the two
 * sides and the two jigs. Each set goes through WriteParts, which prints one line and accepts an
 * empty set. The page build must come first, since the lists written afterwards are read from the
 * project it has worked on.
 */
#include "DriverPages.h"

#include "DriverFiles.h"

#include "drawing/CadObject.h"
#include "project/Progetto.h"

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

// One line and one file set; true when there was nothing to write or it was written.
bool WriteParts(const std::vector<const CCadObject*>& parts, const std::string& what, const std::string& name)
{
    // An empty set makes no files and is no failure.
    if (parts.empty())
    {
        std::printf("%s: no parts\n", what.c_str());
        return true;
    }
    const bool written = WriteEntityFiles(parts, name, true);
    std::printf("%s: %zu part%s -> %s.tn1, .dxf, .png%s\n", what.c_str(), parts.size(),
                parts.size() == 1 ? "" : "s", name.c_str(), written ? "" : " (not written)");
    return written;
}
} // namespace

bool WritePipelineParts(CProgetto& p, const std::string& outFolder)
{
    const bool built = p.ApplyAllPages();
    std::printf("pages: %s\n", built ? "every page built" : "stopped before the last page");
    for (INT_PTR i = 0; i < p.FormerMessages.GetSize(); ++i)
        std::printf("  %s\n", p.FormerMessages.GetAt(i).GetString());
    // The result starts from the page build, so a stopped build returns false even when every file
    // is written. The parts present are written all the same.
    bool ok = built;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
        ok =
            WriteParts(PartsOf(p.Formers.GetAt(i)->CurvesSplit), FormatString("former %d", i + 1).GetString(),
                       outFolder + FormatString("part_former_%02d", i + 1).GetString()) &&
            ok;
    for (int i = 0; i < p.FormersAngled.GetSize(); ++i)
        ok = WriteParts(PartsOf(p.FormersAngled.GetAt(i)->CurvesSplit),
                        FormatString("angled former %d", i + 1).GetString(),
                        outFolder + FormatString("part_angled_%02d", i + 1).GetString()) &&
             ok;
    for (int side = 0; side < 2; ++side)
    {
        std::printf("side %d: panel area %.1f mm2\n", side, p.LateralSidesArea[side]);
        ok = WriteParts(PartsOf(p.LateralSidesFinal[side]), FormatString("side %d", side).GetString(),
                        outFolder + FormatString("part_side_%d", side).GetString()) &&
             ok;
    }
    for (int jig = 0; jig < 2; ++jig)
    {
        // The list holds pointers only, so the formers' jig elements can be added to it without
        // changing JigCurves.
        std::vector<const CCadObject*> parts = PartsOf(p.JigCurves[jig]);
        for (int i = 0; i < p.Formers.GetSize(); ++i)
        {
            // Jig 0 takes the first element of each former and jig 1 the second.
            const CCadObject& e =
                jig == 0 ? p.Formers.GetAt(i)->JigElement0 : p.Formers.GetAt(i)->JigElement1;
            // Empty elements are left out, also from the printed count: 4 jig curves and 5
            // formers, one with an empty element, make 8 parts.
            if (e.type != CAD_OBJ_EMPTY)
                parts.push_back(&e);
        }
        ok = WriteParts(parts, FormatString("jig %d", jig).GetString(),
                        outFolder + FormatString("part_jig_%d", jig).GetString()) &&
             ok;
    }
    return ok;
}
