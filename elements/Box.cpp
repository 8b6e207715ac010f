// The box record: its settings section and its panels' sections, copies, the drawing of
// boxes into the side and top views, and the list.
#include "elements/Box.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "elements/Boxes.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"

#include <algorithm>

namespace
{
constexpr UINT kSideNames[6] = {64170, 64171, 64172, 64173, 64550, 64551};

VERTEX Point(double x, double y)
{
    VERTEX v = MakeVertex(x, y);
    v.flag = 1;
    return v;
}

double Read(CIniFile& ini, const CString& s, const char* key, double def)
{
    return inilists::SaneDouble(ini, s, key, def);
}

void AddMarker(CGVKCurves& out, double x, double y)
{
    CCadObject* p = out.AddNew();
    CCadPointParams point;
    point.x = x;
    point.y = y;
    point.size = 5.0;
    p->SetPointObject(point);
    p->color = 5;
}

// Only a region is drawn. The selection colour goes on the copy put in out, not on the stored
// outline, so the box keeps its own colour for the next drawing.
void AddOutline(CGVKCurves& out, const CCadObject& outline, BOOL selected)
{
    if (outline.type != CAD_OBJ_REGION)
        return;
    const int i = out.AddCopy(&outline, nullptr, kCurrentLayer);
    if (selected)
        if (CCadObject* o = out.GetAt(i))
            o->SetRegionFillColor(1);
}
} // namespace

// Panel 0 of box 2 is stored under "Box_#2~BoxSide_#0", so the panels of different boxes do not
// share a section.
CString CBoxSide::GetIniSection(const CString& boxSection, int index)
{
    CString s;
    s.Format("%s~BoxSide_#%i", boxSection.GetString(), index);
    return s;
}

// Reads the panel's settings only. Its name, corners and drawings are not read here; the name
// comes from the CBox constructor and the rest from CBox::Process.
void CBoxSide::LoadIni(CIniFile& ini, const CString& boxSection, int index)
{
    const CString s = GetIniSection(boxSection, index);
    ENABLED = ini.GetInt(s, "ENABLED", 1);
    Alleggs.LoadIni(ini, s, "Alleggs");
    SplitLines.LoadIni(ini, s, "SplitLines");
}

void CBoxSide::SaveIni(CIniFile& ini, const CString& boxSection, int index) const
{
    const CString s = GetIniSection(boxSection, index);
    ini.WriteInt(s, "ENABLED", ENABLED);
    Alleggs.SaveIni(ini, s, "Alleggs");
    SplitLines.SaveIni(ini, s, "SplitLines");
}

void CBoxSide::CopyFrom(const CBoxSide& o)
{
    if (&o == this)
        return;
    Nome = o.Nome;
    ENABLED = o.ENABLED;
    Alleggs.CopyFrom(o.Alleggs);
    SplitLines.CopyFrom(o.SplitLines);
    SlopeAngle = o.SlopeAngle;
    RefPoint = o.RefPoint;
    SideType = o.SideType;
    std::copy(std::begin(o.Corners3D), std::end(o.Corners3D), Corners3D);
    std::copy(std::begin(o.Flat), std::end(o.Flat), Flat);
    FlatAngle = o.FlatAngle;
    FlatCentre = o.FlatCentre;
    Panel.Copy(o.Panel);
    PanelCut.Copy(o.PanelCut);
    Pieces.Copy(o.Pieces);
}

// The place of a panel in Sides is its Kind, so Sides[kFront] is the front; the tables of the
// geometry rely on this. Each panel needs Box set, since Develop reads the box's angles through
// it.
CBox::CBox()
{
    PFrontPosMM = Point(0, 0);
    PRearPosMM = Point(0, 0);
    for (int i = 0; i < 6; ++i)
    {
        Sides[i].Box = this;
        Sides[i].SideType = i;
        Sides[i].Nome = LoadResString(kSideNames[i]);
    }
}

CString CBox::GetIniSection(int index)
{
    CString s;
    s.Format("Box_#%i", index);
    return s;
}

// A missing number takes the value a new box starts with. The corners, outlines and panels are not
// read and stay as they were until Process runs. A new setting needs its line here, in SaveIni and
// in CopyFrom.
void CBox::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetIniSection(index);
    Nome = ini.GetString(s, "Nome", "Box");
    IdOrdinataFrom = ini.GetInt(s, "IdOrdinataFrom", 1);
    IdOrdinataTo = ini.GetInt(s, "IdOrdinataTo", 2);
    IndOrdinataFrom = ini.GetInt(s, "IndOrdinataFrom", 0);
    IndOrdinataTo = ini.GetInt(s, "IndOrdinataTo", 1);
    // In both face centres x is the place across the fuselage and y the height; ComputeCorners
    // puts them into y and z of the corners, whose x is the station.
    PFrontPosMM = Point(Read(ini, s, "PFrontPosMM_x", 0), Read(ini, s, "PFrontPosMM_y", 0));
    PRearPosMM = Point(Read(ini, s, "PRearPosMM_x", 0), Read(ini, s, "PRearPosMM_y", 0));
    FrontWidthMM = Read(ini, s, "FrontWidthMM", 10.0);
    FrontHeightMM = Read(ini, s, "FrontHeightMM", 10.0);
    RearWidthMM = Read(ini, s, "RearWidthMM", 10.0);
    RearHeightMM = Read(ini, s, "RearHeightMM", 10.0);
    SpessoreMM = Read(ini, s, "SpessoreMM", 3.0);
    DownAngle = Read(ini, s, "DownAngle", 0);
    RightAngle = Read(ini, s, "RightAngle", 0);
    ADD_MATERIAL_FRONT = ini.GetInt(s, "ADD_MATERIAL_FRONT", 1);
    LenMaterialFrontMM = Read(ini, s, "LenMaterialFrontMM", 10.0);
    ADD_MATERIAL_REAR = ini.GetInt(s, "ADD_MATERIAL_REAR", 1);
    LenMaterialRearMM = Read(ini, s, "LenMaterialRearMM", 10.0);
    APPLY_TO_FORMERS = ini.GetInt(s, "APPLY_TO_FORMERS", 1);
    APPLY_TO_SHAPED_SPARS = ini.GetInt(s, "APPLY_TO_SHAPED_SPARS", 1);
    APPLY_TO_DECKS = ini.GetInt(s, "APPLY_TO_DECKS", 1);
    for (int i = 0; i < 6; ++i)
        Sides[i].LoadIni(ini, s, i);
    // Reset comes first, so that the material is read onto a fresh state and not onto what this
    // box held before.
    Material.Reset();
    Material.LoadIni(ini, 0, s);
}

void CBox::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetIniSection(index);
    ini.WriteString(s, "Nome", Nome);
    ini.WriteInt(s, "IdOrdinataFrom", IdOrdinataFrom);
    ini.WriteInt(s, "IdOrdinataTo", IdOrdinataTo);
    ini.WriteInt(s, "IndOrdinataFrom", IndOrdinataFrom);
    ini.WriteInt(s, "IndOrdinataTo", IndOrdinataTo);
    ini.WriteDouble(s, "PFrontPosMM_x", PFrontPosMM.x);
    ini.WriteDouble(s, "PFrontPosMM_y", PFrontPosMM.y);
    ini.WriteDouble(s, "PRearPosMM_x", PRearPosMM.x);
    ini.WriteDouble(s, "PRearPosMM_y", PRearPosMM.y);
    ini.WriteDouble(s, "FrontWidthMM", FrontWidthMM);
    ini.WriteDouble(s, "FrontHeightMM", FrontHeightMM);
    ini.WriteDouble(s, "RearWidthMM", RearWidthMM);
    ini.WriteDouble(s, "RearHeightMM", RearHeightMM);
    ini.WriteDouble(s, "SpessoreMM", SpessoreMM);
    ini.WriteDouble(s, "DownAngle", DownAngle);
    ini.WriteDouble(s, "RightAngle", RightAngle);
    ini.WriteInt(s, "ADD_MATERIAL_FRONT", ADD_MATERIAL_FRONT);
    ini.WriteDouble(s, "LenMaterialFrontMM", LenMaterialFrontMM);
    ini.WriteInt(s, "ADD_MATERIAL_REAR", ADD_MATERIAL_REAR);
    ini.WriteDouble(s, "LenMaterialRearMM", LenMaterialRearMM);
    ini.WriteInt(s, "APPLY_TO_FORMERS", APPLY_TO_FORMERS);
    ini.WriteInt(s, "APPLY_TO_SHAPED_SPARS", APPLY_TO_SHAPED_SPARS);
    ini.WriteInt(s, "APPLY_TO_DECKS", APPLY_TO_DECKS);
    for (int i = 0; i < 6; ++i)
        Sides[i].SaveIni(ini, s, i);
    Material.SaveIni(ini, 0, s);
}

// Copies settings and computed geometry alike, so the copy can be drawn without being processed
// first.
void CBox::CopyFrom(const CBox& o)
{
    if (&o == this)
        return;
    Nome = o.Nome;
    IdOrdinataFrom = o.IdOrdinataFrom;
    IdOrdinataTo = o.IdOrdinataTo;
    IndOrdinataFrom = o.IndOrdinataFrom;
    IndOrdinataTo = o.IndOrdinataTo;
    PFrontPosMM = o.PFrontPosMM;
    PRearPosMM = o.PRearPosMM;
    FrontWidthMM = o.FrontWidthMM;
    FrontHeightMM = o.FrontHeightMM;
    RearWidthMM = o.RearWidthMM;
    RearHeightMM = o.RearHeightMM;
    SpessoreMM = o.SpessoreMM;
    DownAngle = o.DownAngle;
    RightAngle = o.RightAngle;
    ADD_MATERIAL_FRONT = o.ADD_MATERIAL_FRONT;
    LenMaterialFrontMM = o.LenMaterialFrontMM;
    ADD_MATERIAL_REAR = o.ADD_MATERIAL_REAR;
    LenMaterialRearMM = o.LenMaterialRearMM;
    APPLY_TO_FORMERS = o.APPLY_TO_FORMERS;
    APPLY_TO_SHAPED_SPARS = o.APPLY_TO_SHAPED_SPARS;
    APPLY_TO_DECKS = o.APPLY_TO_DECKS;
    for (int i = 0; i < 6; ++i)
    {
        Sides[i].CopyFrom(o.Sides[i]);
        // CBoxSide::CopyFrom leaves the back pointer alone; setting it here keeps the panels on
        // this box and not on the source.
        Sides[i].Box = this;
    }
    Material.CopyFrom(o.Material);
    FrontX = o.FrontX;
    RearX = o.RearX;
    std::copy(std::begin(o.Corners), std::end(o.Corners), Corners);
    WorkRightAngle = o.WorkRightAngle;
    WorkDownAngle = o.WorkDownAngle;
    SideOutline.Copy(o.SideOutline);
    TopOutline.Copy(o.TopOutline);
}

// The side view plots station against height, so the markers take y of the face centres. FrontX
// and RearX include the added material: the markers sit at the ends of the box, not on the
// formers, and a new box has them at 0 until ComputeCorners has run.
void CBox::AddSideViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const
{
    AddOutline(out, SideOutline, selected);
    if (markers)
    {
        AddMarker(out, FrontX, PFrontPosMM.y);
        AddMarker(out, RearX, PRearPosMM.y);
    }
}

// The top view plots station against the place across, hence x of the face centres here where the
// side view takes y.
void CBox::AddTopViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const
{
    AddOutline(out, TopOutline, selected);
    if (markers)
    {
        AddMarker(out, FrontX, PFrontPosMM.x);
        AddMarker(out, RearX, PRearPosMM.x);
    }
}

// ---- the list ----

void CBoxes::LoadIni(CIniFile& ini)
{
    RemoveAll();
    // A stored count never sizes anything by itself.
    const int n = std::min(ini.GetInt("Boxes", "Num", 0), inilists::kMaxFileItems);
    // A missing, zero or negative count leaves the list empty.
    for (int i = 0; i < n; ++i)
        AddNew()->LoadIni(ini, i);
}

// Boxes are numbered by their place in the list, without gaps, as LoadIni reads them. Sections
// left from a longer list are not removed here, but LoadIni stops at Num and does not reach them.
void CBoxes::SaveIni(CIniFile& ini) const
{
    ini.WriteInt("Boxes", "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->SaveIni(ini, i);
}

CBox* CBoxes::AddNew()
{
    return Add(std::make_unique<CBox>());
}

// CBox has no copy constructor, so a new box is filled by CopyFrom before the list takes it.
CBox* CBoxes::AddCopy(const CBox& src)
{
    auto box = std::make_unique<CBox>();
    box->CopyFrom(src);
    return Add(std::move(box));
}

// An index outside the list, such as -1, highlights no box.
void CBoxes::AddSideViewEntities(CGVKCurves& out, int selectedIndex, BOOL markers) const
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->AddSideViewEntities(out, i == selectedIndex, markers);
}

void CBoxes::AddTopViewEntities(CGVKCurves& out, int selectedIndex, BOOL markers) const
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->AddTopViewEntities(out, i == selectedIndex, markers);
}

// A box that fails does not stop the ones after it; the result is FALSE if at least one failed and
// TRUE for an empty list.
BOOL CBoxes::Apply(BOOL showProgress)
{
    std::unique_ptr<CModelProgress> progress;
    if (showProgress)
    {
        CModelProgressRequest request;
        request.text = LoadResString(64556);
        progress = MakeModelProgress(request);
    }
    BOOL ok = TRUE;
    for (int i = 0; i < GetSize(); ++i)
    {
        // The step is shown before the box is processed, so three boxes give 0, 1 and 2 of 3. Each
        // box is told to show no progress of its own.
        if (progress)
            progress->Step(i, GetSize());
        if (!GetAt(i)->Process(Owner, FALSE))
            ok = FALSE;
    }
    return ok;
}
