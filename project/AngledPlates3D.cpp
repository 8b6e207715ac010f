// The angled formers in the 3D preview: each stage piece extruded as a plate about the former's
// position and turned about the lateral axis through its reference point.
#include "project/OrdinataAngled.h"

#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "elements/SceneData3D.h"
#include "project/PreviewCustomization.h"

#include <cmath>

namespace
{
constexpr const char* kAngledGroup = "Angled Formers";
constexpr COLORREF kHighlightColor = RGB(255, 0, 0);
constexpr COLORREF kPlateColor = RGB(192, 255, 0);

bool Drawable(const COrdinataAngled& f)
{
    return std::isfinite(f.Angolo) && std::isfinite(f.PosMM) && std::isfinite(f.SpessoreMM);
}

// Turns the triangle sets from index first on by a about the lateral axis at x = pos.
void TurnFrom(CPolylineList3D* list, int first, double pos, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    for (int i = first; i < list->GetSize(); ++i)
        for (const auto& v : list->GetAt(i)->vertices)
        {
            const double d = v->x - pos;
            const double z = v->z;
            v->x = pos + d * c - z * s;
            v->z = z * c + d * s;
        }
}

// One walk's plates of one former: far faces with the walls, or the near faces alone.
void AddPlates(COrdinataAngled& f, CGVKCurves& pieces, CPolylineList3D* target, bool nearFaces, int index,
               int highlighted, int tag)
{
    CExtrusionParams p;
    p.target = target;
    p.z = f.PosMM - f.SpessoreMM / 2;
    p.thickness = nearFaces ? 0.0 : f.SpessoreMM;
    p.axis = 3;
    p.capColor = p.wallColor = index == highlighted ? kHighlightColor : kPlateColor;
    p.bottomCap = nearFaces ? TRUE : FALSE;
    p.topCap = nearFaces ? FALSE : TRUE;
    p.name.Format("Former N.%i", index + 1);
    p.tag = tag;
    const int before = target->GetSize();
    for (CCadObject* o : pieces)
        o->ExtrudeToTriangles(p);
    TurnFrom(target, before, f.PosMM, f.Angolo);
}
} // namespace

void COrdinateAngled::PutStage3D(const CPreviewCustomization* options, CSceneData3D* scene, int stage,
                                 int highlighted, int visible)
{
    if (!scene)
        return;
    // Added once per scene: the group is emptied when the formers change.
    if (const CGroup3D* existing = scene->groups.FindOrAdd(kAngledGroup, false))
        if (!existing->IsEmpty())
            return;
    CGroup3D* group = scene->groups.FindOrAdd(kAngledGroup, true);
    group->visible = visible;
    const int tag = options && options->DisplayMode == 1 ? 1 : 0;
    const int n = GetSize();
    for (int i = 0; i < n; ++i)
    {
        COrdinataAngled* f = GetAt(i);
        CGVKCurves* pieces = f->GetStageCurves(stage);
        if (pieces && Drawable(*f))
            AddPlates(*f, *pieces, &group->polylines, false, i, highlighted, tag);
    }
    for (int i = n - 1; i >= 0; --i)
    {
        COrdinataAngled* f = GetAt(i);
        CGVKCurves* pieces = f->GetStageCurves(stage);
        if (pieces && Drawable(*f))
            AddPlates(*f, *pieces, &group->polylines, true, i, highlighted, tag);
    }
}
