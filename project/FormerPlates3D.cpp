// The formers in the 3D preview: plates, stage pieces and the jig's vertical elements.
#include "project/Ordinate.h"

#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "elements/SceneData3D.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

namespace
{
constexpr double kSmall = 1e-7;
constexpr COLORREF kCapEven = RGB(192, 255, 0);
constexpr COLORREF kCapOdd = RGB(255, 192, 0);
constexpr COLORREF kWall = RGB(255, 128, 0);
constexpr COLORREF kWallHighlighted = RGB(0, 0, 0);
constexpr COLORREF kJigCapEven = RGB(0, 255, 0);
constexpr COLORREF kJigCapOdd = RGB(0, 192, 128);
constexpr COLORREF kJigWall = RGB(0, 64, 0);

// A plate of the preview: the far face with the walls, or the near face alone.
struct Plate
{
    double z = 0;
    double thickness = 0;
    COLORREF cap = 0, wall = 0;
    CString name;
    int visible = 1;
};

void Extrude(CCadObject& o, CPolylineList3D* target, const Plate& plate, bool nearFace)
{
    if (o.IsErased())
        return;
    CExtrusionParams p;
    p.target = target;
    p.z = plate.z;
    p.thickness = nearFace ? 0.0 : plate.thickness;
    p.axis = 3;
    p.capColor = plate.cap;
    p.wallColor = plate.wall;
    p.bottomCap = nearFace ? TRUE : FALSE;
    p.topCap = nearFace ? FALSE : TRUE;
    p.name = plate.name;
    p.tag = plate.visible;
    const int before = target->GetSize();
    o.ExtrudeToTriangles(p);
    for (int i = before; i < target->GetSize(); ++i)
        target->GetAt(i)->visible = plate.visible;
}

// A former of no height or width (or of undefined ones) has no plate.
bool HasSize(const COrdinata& f)
{
    return f.HalfWidthMM >= kSmall && f.HeightMM >= kSmall;
}

int FormerNumber(const COrdinata& f, int index)
{
    return f.SourceIndex >= 0 ? f.SourceIndex + 1 : index + 1;
}

int FormersVisible(const CPreviewCustomization* options)
{
    const CPreviewCustomization defaults;
    return (options ? options : &defaults)->Shows(CPreviewCustomization::kFormers) ? 1 : 0;
}

Plate FormerPlate(const COrdinata& f, int index, int visible)
{
    Plate plate;
    plate.thickness = f.SpessoreMM;
    plate.cap = index % 2 ? kCapOdd : kCapEven;
    plate.wall = kWall;
    plate.name.Format("Former N.%i", FormerNumber(f, index));
    plate.visible = visible;
    return plate;
}
} // namespace

void COrdinate::PutFormers3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlightId)
{
    if (!scene)
        return;
    CPolylineList3D* target = &scene->groups.FindOrAdd("Formers", true)->polylines;
    const int visible = FormersVisible(options);
    const int n = GetSize();
    const auto plate = [&](int i, bool nearFace)
    {
        COrdinata* f = GetAt(i);
        if (f->Densified || !HasSize(*f))
            return;
        Plate p = FormerPlate(*f, i, visible);
        p.z = f->PosMM - f->SpessoreMM / 2;
        if (f->Id == highlightId)
            p.wall = kWallHighlighted;
        Extrude(f->Shape, target, p, nearFace);
    };
    for (int i = 0; i < n; ++i)
        plate(i, false);
    for (int i = n - 1; i >= 0; --i)
        plate(i, true);
}

void COrdinate::PutFormerStage3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage)
{
    if (!scene)
        return;
    CPolylineList3D* target = &scene->groups.FindOrAdd("Formers", true)->polylines;
    const int visible = FormersVisible(options);
    const int n = GetSize();
    const auto pieces = [&](int i, bool nearFace)
    {
        COrdinata* f = GetAt(i);
        CGVKCurves* curves = f->GetStageCurves(stage);
        if (f->Densified || !curves || !HasSize(*f))
            return;
        Plate p = FormerPlate(*f, i, visible);
        p.z = GetPlacementX(i) - f->SpessoreMM / 2;
        for (CCadObject* o : *curves)
            Extrude(*o, target, p, nearFace);
    };
    for (int i = 0; i < n; ++i)
        pieces(i, false);
    for (int i = n - 1; i >= 0; --i)
        pieces(i, true);
}

void COrdinate::AddJigElements3D(CSceneData3D* scene, double plyThickness, int jig)
{
    if (!scene)
        return;
    const int j = jig == 1 ? 1 : 0;
    CPolylineList3D* target = &scene->groups.FindOrAdd("Jig - vertical", true)->polylines;
    const double T = plyThickness;
    const double jigThickness = Owner ? Owner->ScalettoThicknessVertMM[j] : T;
    const int n = GetSize();
    const auto element = [&](int i, bool nearFace)
    {
        COrdinata* f = GetAt(i);
        CCadObject& e = j == 0 ? f->JigElement0 : f->JigElement1;
        if (f->Densified || e.type != CAD_OBJ_REGION)
            return;
        const double t = f->SpessoreMM;
        double z = f->PosMM;
        if (i == 0)
            z += t / 2;
        else if (i == n - 1)
            z -= t / 2;
        const int shape = f->ShapeScaletto_Local[j];
        if (shape == 5 || shape == 6)
            z += (jigThickness + t) / 2;
        Plate p;
        p.z = z - t / 2 - T;
        p.thickness = T;
        p.cap = i % 2 ? kJigCapOdd : kJigCapEven;
        p.wall = kJigWall;
        p.name.Format("Element #%i", i + 1);
        Extrude(e, target, p, nearFace);
    };
    for (int i = 0; i < n; ++i)
        element(i, false);
    for (int i = n - 1; i >= 0; --i)
        element(i, true);
}
