// G-code and 3D DXF output of the toolpaths of a CAM drawing.
#include "gcode/GCodeExport.h"

#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "gcode/PostProcessor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace
{
// Splices the name in for the first "%s" itself instead of using a format call, so a percent sign
// in a file or toolpath name stays plain text. A resource text without "%s" is shown as it is,
// without the name.
void ShowWithName(UINT id, const CString& name, UINT icon)
{
    CString text = LoadResString(id);
    const int p = text.Find("%s");
    if (p >= 0)
        text = text.Left(p) + name + text.Mid(p + 2);
    AfxMessageBox(text, MB_OK | icon);
}

// The moves go into a container of their own, which must carry the drawing's units before
// GenerateMoves fills it.
void TakeUnits(const CGVKCurves& from, CGVKCurves* to)
{
    to->SetUnit(from.unitName, from.unitAbbreviation, from.unitFactor);
}

bool ToolCanBeWritten(const CTool& t)
{
    // Written as !(v > 1e-7) so that NaN fails too, since every comparison with NaN is false;
    // isfinite then stops infinity.
    for (double v : {t.DD_par_mm, t.StepDown_mm, t.FeedRate, t.PlungRate})
        if (!(v > 1e-7) || !std::isfinite(v))
            return false;
    return true;
}
} // namespace

// which 1 keeps the enabled toolpaths, 2 only the one at list index selected, enabled or not, and
// other values keep all. An index outside the list gives an empty result. The pointers still
// belong to cam, so its list must not change while they are in use.
std::vector<const CToolpath*> ChosenToolpaths(const CCamDrawing& cam, int which, int selected)
{
    std::vector<const CToolpath*> out;
    for (int i = 0; i < cam.toolpaths.GetSize(); ++i)
    {
        const CToolpath* t = cam.toolpaths.GetAt(i);
        if (!t || (which == 1 && !t->Enabled) || (which == 2 && i != selected))
            continue;
        out.push_back(t);
    }
    return out;
}

BOOL WriteGCodeMoves(const CToolpath& toolpath, CGVKCurves* moves, CPostProcessor* post, BOOL toolChange,
                     BOOL preDrillPart, BOOL inches)
{
    // Set before the START or tool change block goes out, so that a use of these values there gets
    // this toolpath's and not the previous one's.
    post->SetToolpathVariables(ToDrawingUnits(toolpath.HomeX, inches), ToDrawingUnits(toolpath.HomeY, inches),
                               ToDrawingUnits(toolpath.HomeZ, inches), ToDrawingUnits(toolpath.SafeZ, inches),
                               toolpath.Name);
    const CTool& tool = preDrillPart ? toolpath.PreDrillTool : toolpath.MainTool;
    // A file always starts with its START block, whichever toolpath announces the first tool.
    if (toolChange && post->StartWritten())
        post->ChangeTool(tool);
    else
        post->StartProgram(tool);
    const double tolerance = ToDrawingUnits(toolpath.Tolerance, inches);
    if (!moves)
        return TRUE;
    for (CCadObject* o : moves->Pointers())
    {
        double z1, z2;
        BYTE rapid = 0;
        if (!o || o->IsErased() || !o->GetMoveZ(&z1, &z2, &rapid, nullptr))
            continue;
        // A point is a purely vertical move: only its end height is written, and X and Y stay
        // where the previous move left them.
        if (o->type == CAD_OBJ_POINT)
        {
            if (rapid == 1)
                post->RapidZ(z2, TRUE);
            else
                post->FeedZ(z2, TRUE);
            continue;
        }
        CSegmentRun run;
        if (!GetSegmentRun(o, &run))
            continue;
        if (o->type == CAD_OBJ_LINE)
        {
            // Only the end point is written; the start is taken to be where the previous move
            // ended. The order of entities in the container is therefore the path itself and must
            // be kept.
            const CSegment& s = run.back();
            if (rapid == 1)
                post->RapidXY(s.endX, s.endY, TRUE);
            else
                post->FeedXY(s.endX, s.endY, TRUE);
            continue;
        }
        // Polylines, and the arcs and circles a pass may be, are fed along their segments.
        for (size_t i = 0; i < run.size(); ++i)
        {
            const CSegment& s = run[i];
            // The sign of the sweep gives the direction: negative is -1, otherwise 1. The last
            // argument is TRUE on the first segment, and for a line also right after an arc: line,
            // line, arc, line pass TRUE, FALSE, FALSE, TRUE.
            if (s.isArc)
                post->ArcMove(s.centerX, s.centerY, s.radius, s.startAngle, s.sweep, s.sweep < 0 ? -1 : 1,
                              s.endX, s.endY, tolerance, i == 0);
            else
                post->FeedXY(s.endX, s.endY, i == 0 || run[i - 1].isArc);
        }
    }
    return TRUE;
}

// Writes up to two passes, pre-drilling first and then the main path, each generated into its own
// container. With index 0 and both passes, the first is sent with toolChange FALSE and the second
// with TRUE.
BOOL ExportGCode(const CToolpath& toolpath, CGVKCurves* container, CPostProcessor* post, double surfaceZ,
                 double zOffset, int index, BOOL preDrill, BOOL mainPath)
{
    BOOL toolChange = index > 0;
    const BOOL inches = container ? container->IsInches() : FALSE;
    if (toolpath.PreDrill && preDrill)
    {
        CGVKCurves moves;
        if (container)
            TakeUnits(*container, &moves);
        toolpath.GenerateMoves(container, &moves, surfaceZ, zOffset, index, TRUE, FALSE);
        WriteGCodeMoves(toolpath, &moves, post, toolChange, TRUE, inches);
        // The main path uses another tool than the pre-drilling, so it has to announce it even in
        // the first toolpath.
        toolChange = TRUE;
    }
    if (mainPath)
    {
        CGVKCurves moves;
        if (container)
            TakeUnits(*container, &moves);
        toolpath.GenerateMoves(container, &moves, surfaceZ, zOffset, index, FALSE, TRUE);
        WriteGCodeMoves(toolpath, &moves, post, toolChange, FALSE, inches);
    }
    return TRUE;
}

// An empty result means that every tool needed can be written, which is why an unnamed toolpath is
// reported as "?". The pre-drill tool counts only where that pass is both asked for and enabled in
// the toolpath.
CString FirstToolpathThatCannotCut(const std::vector<const CToolpath*>& toolpaths, BOOL preDrill,
                                   BOOL mainPath)
{
    for (const CToolpath* t : toolpaths)
    {
        if (mainPath && !ToolCanBeWritten(t->MainTool))
            return t->Name.IsEmpty() ? CString("?") : t->Name;
        if (preDrill && t->PreDrill && !ToolCanBeWritten(t->PreDrillTool))
            return t->Name.IsEmpty() ? CString("?") : t->Name;
    }
    return CString();
}

bool WriteToolpathsGCode(CCamDrawing* cam, CPostProcessor* post, const CString& path, int which, int selected,
                         BOOL preDrill, BOOL mainPath)
{
    const std::vector<const CToolpath*> chosen = ChosenToolpaths(*cam, which, selected);
    // Checked before CreateOutput, so a refused tool stops the export before any output is
    // created.
    const CString refused = FirstToolpathThatCannotCut(chosen, preDrill, mainPath);
    if (!refused.IsEmpty())
    {
        ShowWithName(64368, refused, MB_ICONERROR);
        return false;
    }
    if (!post->CreateOutput(path))
        return false;
    CRectD r;
    if (!cam->GetSheetRect(&r))
        r = CRectD();
    const double thickness = cam->settings.sheetThickness;
    // With zOrigin 1, Z zero lies on top of the sheet: a thickness of 3 gives material from -3 to
    // 0 and an offset of 3. Otherwise it runs from 0 to 3 with offset 0.
    const bool top = cam->settings.zOrigin == 1;
    post->SetMaterialVariables(r.left, r.bottom, r.right, r.top, top ? -thickness : 0.0,
                               top ? 0.0 : thickness);
    // Counts the chosen toolpaths, not their places in the list, so the first one written has
    // index 0 whatever was left out before it.
    int index = 0;
    for (const CToolpath* t : chosen)
        ExportGCode(*t, cam->GetCurves(), post, thickness, top ? thickness : 0.0, index++, preDrill,
                    mainPath);
    post->WriteEnd();
    if (!post->CloseOutput())
        return false;
    ShowWithName(64360, path, MB_ICONINFORMATION);
    return true;
}

namespace
{
// ok drops to false at the first failed write and is never set again, so the caller can check it
// once at the end. The struct does not close f.
struct DxfOut
{
    std::FILE* f;
    bool ok = true;
    void Pair(int code, const char* value)
    {
        if (std::fprintf(f, "%d\n%s\n", code, value) < 0)
            ok = false;
    }
    void Real(int code, double v)
    {
        // NaN and infinity would print as words that are no DXF numbers, so they become 0.
        if (std::fprintf(f, "%d\n%.6f\n", code, std::isfinite(v) ? v : 0.0) < 0)
            ok = false;
    }
    void Line(const char* layer, int colour, double x1, double y1, double z1, double x2, double y2, double z2)
    {
        Pair(0, "LINE");
        Pair(8, layer);
        Pair(62, std::to_string(colour < 1 || colour > 255 ? 7 : colour).c_str());
        Real(10, x1);
        Real(20, y1);
        Real(30, z1);
        Real(11, x2);
        Real(21, y2);
        Real(31, z2);
    }
};

// The layer name of a move entity: the move layer of its toolpath.
std::string MoveLayer(const CGVKCurves& moves, const CCadObject& o)
{
    CString name;
    moves.GetLayerName(&name, o.layer);
    std::string s = name.IsEmpty() ? std::string("0") : name.str();
    // A line break in the name would shift all the code and value pairs after it. The unsigned
    // cast keeps bytes from 128 up, which a signed char would make negative and so replace.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32)
            c = '_';
    return s;
}

bool WriteMovesAsDxf(const CGVKCurves& moves, const char* path)
{
    DxfOut out{std::fopen(path, "wb")};
    if (!out.f)
        return false;
    out.Pair(0, "SECTION");
    out.Pair(2, "ENTITIES");
    for (CCadObject* o : moves.Pointers())
    {
        double z1, z2;
        BYTE rapid = 0;
        if (!o || o->IsErased() || !o->GetMoveZ(&z1, &z2, &rapid, nullptr))
            continue;
        const std::string layer = MoveLayer(moves, *o);
        if (o->type == CAD_OBJ_POINT)
        {
            // A vertical move has no segment run; the centre of its extents gives the X and Y of a
            // line from z1 to z2.
            CRectD r;
            o->GetExtents(&r);
            const double x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            out.Line(layer.c_str(), o->color, x, y, z1, x, y, z2);
            continue;
        }
        CSegmentRun run;
        if (!GetSegmentRun(o, &run))
            continue;
        for (const CSegment& s : run)
        {
            // Arcs are drawn as n chords. With n = 4 they end at 1/4, 2/4 and 3/4 of the arc and
            // then at the stored end point, so no rounding gap opens before the next segment.
            const int n = s.isArc ? ArcChordCount(s.radius, s.sweep, 0.01) : 1;
            VERTEX p = MakeVertex(s.startX, s.startY);
            for (int i = 1; i <= n; ++i)
            {
                const VERTEX q =
                    i == n ? MakeVertex(s.endX, s.endY) : SegmentPointAt(s, static_cast<double>(i) / n);
                out.Line(layer.c_str(), o->color, p.x, p.y, z1, q.x, q.y, z2);
                p = q;
            }
        }
    }
    out.Pair(0, "ENDSEC");
    out.Pair(0, "EOF");
    // Buffered data may fail only when flushed, so the flush comes before the error check. fclose
    // stands first in the return so that the file is closed after a failure too.
    const bool flushed = std::fflush(out.f) == 0 && !std::ferror(out.f);
    return std::fclose(out.f) == 0 && flushed && out.ok;
}
} // namespace

// Unlike the G-code output, all chosen toolpaths gather in one container, which is written once.
bool WriteToolpathsDxf3D(CCamDrawing* cam, const CString& path, int which, int selected, BOOL preDrill,
                         BOOL mainPath)
{
    CGVKCurves* container = cam->GetCurves();
    CGVKCurves moves;
    if (container)
        TakeUnits(*container, &moves);
    const double thickness = cam->settings.sheetThickness;
    const double zOffset = cam->settings.zOrigin == 1 ? thickness : 0.0;
    int index = 0;
    for (const CToolpath* t : ChosenToolpaths(*cam, which, selected))
        t->GenerateMoves(container, &moves, thickness, zOffset, index++, preDrill, mainPath);
    const std::string p = path.str();
    const size_t slash = p.find_last_of('/');
    // The temporary file sits in the target's folder, as rename cannot cross file systems:
    // "/a/part.dxf" is written as "/a/.part.dxf.tmp~".
    const std::string temp = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + "." +
                             (slash == std::string::npos ? p : p.substr(slash + 1)) + ".tmp~";
    // The rename runs only after a complete write, so a failed export leaves an earlier file at
    // path untouched.
    const bool ok = WriteMovesAsDxf(moves, temp.c_str()) && std::rename(temp.c_str(), p.c_str()) == 0;
    if (!ok)
    {
        ::unlink(temp.c_str());
        ShowWithName(64354, path, MB_ICONINFORMATION);
        return false;
    }
    ShowWithName(64360, path, MB_ICONINFORMATION);
    return true;
}
