// The lightening holes of the lateral side panels: the side's hole list cut out of the split
// panels, and the automatic row of holes between formers.
#include "project/Progetto.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr UINT kMsgDeleteSideHoles = 64515;
// Construction lines reach this far beyond the shapes they cross.
constexpr double kLineReach = 10.0;
// A piece at or below this thickness counts as having none assigned yet.
constexpr double kSmallThickness = 0.0000001;

// The crossings of the vertical line with the panel, sorted upwards.
std::vector<VERTEX> Crossings(CCadObject* panel, CCadObject* line)
{
    CVertexList hits;
    panel->Intersect(line, &hits, FALSE);
    std::vector<VERTEX> out;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        out.push_back(*hits.GetAt(i));
    std::sort(out.begin(), out.end(), [](const VERTEX& a, const VERTEX& b) { return a.y < b.y; });
    return out;
}
} // namespace

// Rebuilds the side's final panels from copies of the split ones, so LateralSidesSplit stays uncut
// and a rerun does not pile up pieces. CreateLateralSidesStep3 must have filled that list before.
// The hole solids are made only when there are none; existing ones are kept.
void CProgetto::ApplySideLightening(int side, bool showProgress)
{
    if (side != 0 && side != 1)
        return;
    CGVKCurves& holed = LateralSidesFinal[side];
    holed.DeleteContents();
    for (CCadObject* p : LateralSidesSplit[side])
        holed.AddCopy(p, nullptr, kKeepLayer);
    GetSideAlleggs(side).ApplyTo(&holed, GetSideFillColour(side), showProgress ? TRUE : FALSE);
    holed.RecalcExtents(FALSE);
    if (SideHoleSolids[side].solids.GetSize() == 0)
        MakeSideHoleSolids(side, showProgress);
    PreprocessLateralSides3DStep3(side, showProgress);
    AssignPanelThickness(side, &holed);
}

// Gives a thickness to the pieces that have none, taken from the first former in the list at or
// beyond the piece's left edge. With formers at 0, 100 and 200, a piece starting at 60 takes the
// value of the one at 100. A piece starting beyond them all is left without.
void CProgetto::AssignPanelThickness(int side, CGVKCurves* container)
{
    if (!container || (side != 0 && side != 1))
        return;
    for (CCadObject* piece : *container)
    {
        if (GetPanelThickness(*piece) > kSmallThickness)
            continue;
        CRectD e;
        piece->GetExtents(&e);
        // The pieces lie in the developed plane: the formers are compared by their
        // developed positions.
        for (int i = 0; i < Formers.GetSize(); ++i)
            if (GetFormerDevelopedPosition(i) >= e.left)
            {
                SetPanelThickness(piece, Formers.GetAt(i)->SpessoreCoperturaParteMM[2 + side]);
                break;
            }
    }
}

// Counts the valid holes that reach into the span between two formers, and also deletes them when
// remove is set. The span is drawn in by 1 at both ends: for formers at 100 and 200 it is 101 to
// 199, so a hole from 95 to 101 stays out and one from 95 to 102 is counted.
int CProgetto::CountSideLighteningHoles(int side, int fromFormer, int toFormer, bool remove)
{
    if ((side != 0 && side != 1) || !Formers.GetAt(fromFormer) || !Formers.GetAt(toFormer))
        return 0;
    const double start = GetFormerDevelopedPosition(fromFormer) + 1;
    const double end = GetFormerDevelopedPosition(toFormer) - 1;
    CAlleggs& holes = GetSideAlleggs(side);
    int count = 0;
    for (int i = 0; i < holes.GetSize(); ++i)
    {
        CAllegg* hole = holes.GetAt(i);
        if (!hole->valid)
            continue;
        CRectD e;
        hole->shape.GetExtents(&e);
        if (e.right > start && e.left < end)
        {
            ++count;
            // Marked here, dropped together afterwards.
            if (remove)
                hole->valid = 0;
        }
    }
    if (remove)
        holes.RemoveInvalid();
    return count;
}

// Fills the bays from fromFormer to toFormer with holes, replacing those already there once the
// user agrees. The arguments are checked before the question, so a refused call deletes nothing. A
// false result can also mean that the list became full on the way; the holes placed until then
// remain.
bool CProgetto::CreateSideLighteningHoles(int side, int fromFormer, int toFormer, double spacing)
{
    if (side != 0 && side != 1)
        return false;
    if (!(0 <= fromFormer && fromFormer < toFormer && toFormer < Formers.GetSize()))
        return false;
    // No list of more formers is ever stored.
    if (toFormer - fromFormer >= inilists::kMaxFileItems)
        return false;
    if (LateralSides[side].GetSize() == 0 || !std::isfinite(spacing))
        return false;
    const int found = CountSideLighteningHoles(side, fromFormer, toFormer, false);
    if (found > 0)
    {
        const CString text = FormatString(LoadResString(kMsgDeleteSideHoles).GetString(), found);
        if (AfxMessageBox(text.GetString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        CountSideLighteningHoles(side, fromFormer, toFormer, true);
    }
    CAlleggs& holes = GetSideAlleggs(side);
    // The web type carries on from the nearest hole before the span. PlaceSideHolesBetween
    // switches it between 1 and 2 through the pointer for each panel it fills, so a skipped bay
    // does not disturb the alternation.
    int web = holes.GetWebTypeNearestBefore(GetFormerDevelopedPosition(fromFormer) + 1);
    bool room = true;
    for (int i = fromFormer; i < toFormer && room; ++i)
        room = PlaceSideHolesBetween(side, GetFormerDevelopedPosition(i), GetFormerDevelopedPosition(i + 1),
                                     spacing, &web, i);
    holes.RemoveInvalid();
    return room;
}

// Places the holes of one bay, in each panel that spans it. True also covers a bay where nothing
// fits; false means the list is full, which ends the caller's loop.
bool CProgetto::PlaceSideHolesBetween(int side, double x0, double x1, double spacing, int* webType,
                                      int former)
{
    if ((side != 0 && side != 1) || !webType)
        return true;
    const COrdinata* f = Formers.GetAt(former);
    // Half the spacing plus half the former's thickness is left free at both ends. For a bay from
    // 0 to 100, spacing 10 and thickness 4, the inset is 7 and the hole runs from 7 to 93.
    const double inset = (spacing + (f ? f->SpessoreMM : 0.0)) / 2;
    const double left = x0 + inset, right = x1 - inset;
    // Written as a negation so that a NaN position ends here too.
    if (!(right - left >= spacing))
        return true;
    CGVKCurves& panels = LateralSides[side];
    panels.RecalcExtents(FALSE);
    CRectD extents;
    panels.GetExtents(&extents, FALSE);
    CCadObject leftLine, rightLine;
    leftLine.SetLine(MakeVertex(left, extents.bottom - kLineReach),
                     MakeVertex(left, extents.top + kLineReach), CAD_OBJ_LINE);
    rightLine.SetLine(MakeVertex(right, extents.bottom - kLineReach),
                      MakeVertex(right, extents.top + kLineReach), CAD_OBJ_LINE);
    CAlleggs& holes = GetSideAlleggs(side);
    for (CCadObject* panel : panels)
    {
        CRectD e;
        panel->GetExtents(&e);
        if (e.left > left || e.right < right)
            continue;
        const std::vector<VERTEX> l = Crossings(panel, &leftLine);
        const std::vector<VERTEX> r = Crossings(panel, &rightLine);
        // Corners are matched by index between the two lines, so both need the same even number of
        // crossings. A line that only touches a corner can give an odd number, and the panel is
        // then skipped.
        if (l.size() != r.size() || l.size() < 2 || l.size() % 2 != 0)
            continue;
        *webType = *webType == 1 ? 2 : 1;
        // Sorted upwards, crossings 0 and 1 bound the first strip of material, 2 and 3 the next;
        // the gap between 1 and 2 is an opening. A strip from 0 to 50 with spacing 10 gets a hole
        // from 10 to 40.
        for (size_t k = 0; k + 1 < l.size(); k += 2)
        {
            // The file holds no more holes than this.
            if (holes.GetSize() >= inilists::kMaxFileItems)
                return false;
            holes.AddQuadHole(MakeVertex(l[k].x, l[k].y + spacing), MakeVertex(r[k].x, r[k].y + spacing),
                              MakeVertex(r[k + 1].x, r[k + 1].y - spacing),
                              MakeVertex(l[k + 1].x, l[k + 1].y - spacing), spacing, *webType, kAlleggHole,
                              0);
        }
    }
    return true;
}
