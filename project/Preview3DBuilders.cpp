// The 3D preview builders of the project and the jig spars.
#include "project/Preview3DBuilders.h"

#include "project/Progetto.h"

#include "core/ModelProgress.h"
#include "core/ScopedTolerance.h"
#include "core/Transform3D.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadObject.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace
{
using Options = CPreviewCustomization;
constexpr const char* kProgressText = "3D Preview creation....";

// The steps of one builder, each an element adder or a former list's objects.
using Step = std::function<void(const Options* options, CSceneData3D* scene)>;

// What a member of the builder family empties, which switches its own record sets and how
// many progress steps its window counts.
struct Family
{
    // An initializer_list does not own its numbers. They last here because each family is a
    // namespace-scope constant braced in place; a family built in a function and returned would
    // refer to a dead array.
    std::initializer_list<int> layers;
    void (*own)(Options& o);
    int steps;
};

void SetSwitches(Options& o, std::initializer_list<Options::Switch> on, int value)
{
    for (Options::Switch s : on)
        o.Switches[s] = value;
}

void ThreeSheetingsOff(Options& o)
{
    SetSwitches(o, {Options::kUpperSheetings, Options::kLowerSheetings, Options::kSideSheetings}, 0);
}

// Goes by position in the Switch enumeration, so reordering or inserting a switch there changes
// what the families that use this turn on.
void FirstSwitches(Options& o, int count)
{
    for (int i = 0; i < count; ++i)
        o.Switches[i] = 1;
}

const Family kSheetings{{1, 2},
                        [](Options& o)
                        {
                            FirstSwitches(o, 5);
                            o.SwitchOffSheetings3D = 0;
                        },
                        4};
const Family kFormersSpars{{1, 2, 3, 4}, [](Options& o) { FirstSwitches(o, 8); }, 11};
const Family kWithDecks{
    {1, 2, 3, 4, 12, 13}, [](Options& o) { FirstSwitches(o, Options::kSwitchCount); }, 14};
const Family kJig{{1, 2, 3, 12, 13, 14, 15},
                  [](Options& o)
                  {
                      SetSwitches(o, {Options::kFormers, Options::kReferenceLines, Options::kSpars}, 1);
                      ThreeSheetingsOff(o);
                  },
                  10};
const Family kWingItem{{1, 2, 3, 4},
                       [](Options& o)
                       {
                           FirstSwitches(o, 6);
                           o.SwitchOffSheetings3D = 0;
                       },
                       9};
const Family kAngled{{1, 2, 3}, [](Options&) {}, 5};
void DeckSwitches(Options& o)
{
    SetSwitches(o,
                {Options::kFormers, Options::kReferenceLines, Options::kWingSlotsFairingsCanopy,
                 Options::kBoxes, Options::kSpars, Options::kVerticalDecks, Options::kHorizontalDecks},
                1);
    ThreeSheetingsOff(o);
}
const Family kDecks{{1, 2, 3, 4, 12, 13}, DeckSwitches, 13};
const Family kDecksVert{{1, 2, 3, 4, 12, 13}, DeckSwitches, 12};
// Shared by the box, side-slot and kSidesAllegg families: a switch changed here changes all three
// previews.
void BoxSwitches(Options& o)
{
    SetSwitches(
        o, {Options::kFormers, Options::kReferenceLines, Options::kWingSlotsFairingsCanopy, Options::kBoxes},
        1);
    ThreeSheetingsOff(o);
}
const Family kBoxItem{{1, 2, 3, 4}, BoxSwitches, 10};
const Family kSideSlots{{1, 2, 3, 4}, BoxSwitches, 8};
const Family kSidesAllegg{{1, 2, 3, 4}, BoxSwitches, 8};

// Step 1 of every builder: the family's layers; "Sheetings" only while the meshes are in use,
// so that the plain preview keeps its sheetings.
void ClearLayers(CProgetto& p, std::initializer_list<int> layers)
{
    for (int layer : layers)
        if (layer != 2 || p.USA_STL_PER_PREVIEW_FIANCATE)
            p.Clear3DLayer(layer);
}

// Bounds, the progress closed and the preview shown.
void Finish(CProgetto& p, CModelProgressCounter& progress)
{
    // The bounds are taken from the finished scene, so anything that moves geometry, such as the
    // jig's half turn, has to come before this call.
    p.Preview3D.ComputeBounds();
    progress.Next();
    // The wait cursor's end counts as a step of its own.
    progress.Next();
    progress.Close();
    p.Show3DPreviewDialog();
}

// The common path of most builders: empty the layers, choose the options, run the steps in list
// order, finish. The layers are emptied before the former count is checked, so a project with
// fewer than two formers ends with them empty and no dialog. The caller's options replace the
// family's own set as a whole; the two are not merged.
void RunFamily(CProgetto& p, const Options* caller, const Family& family, const std::vector<Step>& steps)
{
    ClearLayers(p, family.layers);
    if (p.Formers.GetSize() < 2)
        return;
    Options own;
    family.own(own);
    const Options* options = caller ? caller : &own;
    CModelProgressCounter progress(kProgressText, family.steps);
    for (const Step& step : steps)
    {
        step(options, &p.Preview3D);
        progress.Next();
    }
    Finish(p, progress);
}

// ---- the steps of the family ----

Step S(CProgetto& p)
{
    // Making a Step draws nothing: the lambda holds a reference to the project and copies of the
    // numbers, and the work happens when the builder calls it. The project must therefore outlive
    // the step. The makers below work the same way.
    return [&p](const Options* o, CSceneData3D* s) { p.Spars.Add3D(o, s); };
}

Step F(CProgetto& p, int stage)
{
    return [&p, stage](const Options* o, CSceneData3D* s) { p.Formers.PutFormerStage3D(o, s, stage); };
}

Step A(CProgetto& p, int stage, int highlighted, int visible)
{
    return [&p, stage, highlighted, visible](const Options* o, CSceneData3D* s)
    { p.FormersAngled.PutStage3D(o, s, stage, highlighted, visible); };
}

// The wing slots, rudder slots, wing fairings and rudder fairings, in that order, on the dense
// formers; the adder of the given kind (0 to 3) gets the highlighted index, the others -1.
Step W(CProgetto& p, int kind, int highlighted, int flag)
{
    return [&p, kind, highlighted, flag](const Options* o, CSceneData3D* s)
    {
        // With kind 1 and highlighted 4 the four adders get -1, 4, -1, -1. A kind outside 0 to 3
        // highlights nothing here.
        const auto h = [&](int k) { return k == kind ? highlighted : -1; };
        p.WingSlots.Add3D(o, &p.DenseFormers, s, h(0), flag);
        p.WingSlotsVert.Add3D(o, &p.DenseFormers, s, h(1), flag);
        p.WingFairings.Add3D(o, &p.DenseFormers, s, h(2), flag);
        p.WingFairingsVert.Add3D(o, &p.DenseFormers, s, h(3), flag);
    };
}

Step W(CProgetto& p, int highlighted, int flag)
{
    return W(p, -1, highlighted, flag);
}

Step C(CProgetto& p, int highlighted, int flag)
{
    return [&p, highlighted, flag](const Options* o, CSceneData3D* s)
    { p.CanopySlots.Add3D(o, s, highlighted, 1, flag); };
}

Step B(CProgetto& p, int highlighted, int second, int flag)
{
    return [&p, highlighted, second, flag](const Options* o, CSceneData3D* s)
    { p.Boxes.Add3D(o, s, highlighted, second, flag); };
}

Step DV(CProgetto& p, int highlighted, int flag)
{
    return [&p, highlighted, flag](const Options* o, CSceneData3D* s)
    { p.DecksVert.Add3D(o, s, highlighted, flag); };
}

Step DH(CProgetto& p, int highlighted, int flag)
{
    return [&p, highlighted, flag](const Options* o, CSceneData3D* s)
    { p.Decks.Add3D(o, s, highlighted, flag); };
}

// The sheeting bodies always come from the dense formers.
Step Sh(CProgetto& p, int stage, int selected, int firstBay, int endBay)
{
    return [&p, stage, selected, firstBay, endBay](const Options* o, CSceneData3D* s)
    { p.DenseFormers.AddSheetings3D(o, s, stage, selected, firstBay, endBay); };
}

// The jig top/down seen from below: every triangle corner and polyline point of every group
// turned by pi about the x axis.
void TurnUpsideDown(CSceneData3D& scene)
{
    // A half turn keeps x and negates y and z: (1, 2, 3) becomes (1, -2, -3). Being a rotation and
    // not a mirror, it keeps the winding of the triangles.
    CTransform3D t;
    t.RotateX(std::numbers::pi, false);
    const auto turn = [&t](CPointList3D& points)
    {
        for (const auto& v : points)
            t.TransformPoint(v->x, v->y, v->z);
    };
    for (int g = 0; g < scene.groups.GetSize(); ++g)
    {
        CGroup3D* group = scene.groups.GetAt(g);
        for (const auto& part : group->parts)
        {
            part->facets.Transform(t);
            turn(part->lineStarts);
            turn(part->lineEnds);
        }
        for (const auto& line : group->polylines)
            turn(line->vertices);
        for (const auto& solid : group->solids)
        {
            // A solid drawing a mesh of the project gets its own copy: the project's mesh
            // stays as it is.
            if (solid->facetsInUse && solid->facetsInUse != &solid->ownFacets)
            {
                // The copy must be made while facetsInUse still names the project's mesh; only
                // then is the pointer dropped and the count taken from the copy.
                solid->ownFacets.Copy(solid->FacetsInUse());
                solid->facetsInUse = nullptr;
                solid->facetCountInUse = solid->ownFacets.GetSize();
            }
            solid->ownFacets.Transform(t);
            turn(solid->edgeStarts);
            turn(solid->edgeEnds);
        }
    }
}

VERTEX Vx(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

void MirrorAboutXAxis(CCadObject& o)
{
    // Only the direction of the two points matters: they span the x axis, so (3, 5) goes to (3,
    // -5).
    o.Mirror(Vx(0, 0), Vx(100, 0));
}
} // namespace

// Turns a position in the project's formers into one in the dense list. The dense list holds extra
// formers, so positions differ and the shared Id is the link; -1 when there is no former at the
// index.
int DenseFormerIndex(const CProgetto& p, int index)
{
    const COrdinata* f = p.Formers.GetAt(index);
    return f ? p.DenseFormers.FindIndexById(f->Id) : -1;
}

// Finds the former that owns a drawing object by comparing addresses: first its shape, then its
// outline parts, then the curves of each stage. A copy of a part is therefore not found, however
// equal it looks, and gives -1 like a null part.
int FormerIdOfPart(const CProgetto& p, const CCadObject* part)
{
    if (!part)
        return -1;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        if (part == &f->Shape)
            return f->Id;
        for (const CCadObject& o : f->OutlinePart)
            if (part == &o)
                return f->Id;
        // The stages are walked from 0 until one has no curve list, so that null is what ends the
        // loop.
        for (int stage = 0; CGVKCurves* curves = f->GetStageCurves(stage); ++stage)
            for (CCadObject* o : *curves)
                if (o == part)
                    return f->Id;
    }
    return -1;
}

// Recomputes the project's formers, then draws from a temporary dense list of its own instead of
// DenseFormers, with a step of 0.05 where the sheeting pipeline uses 0.025. If that list cannot be
// built, it returns with the layers emptied and no dialog.
void CProgetto::Create3DPreviewExternalShape(const CPreviewCustomization* options,
                                             const CCadObject* highlighted, int sheeting)
{
    Clear3DLayersFrom(1);
    if (Formers.GetSize() < 2)
        return;
    const Options own;
    const Options* o = options ? options : &own;
    // Found before the recomputation may replace the former's pieces.
    const int highlightId = FormerIdOfPart(*this, highlighted);
    // Held in an optional so that reset() can end the tolerance before the dialog opens; an early
    // return ends it through the destructor.
    std::optional<CScopedTolerance> tolerance(std::in_place, 0.02);
    CreaCurveRenderedOutlines(true);
    Formers.Recompute(-1, TRUE);

    const int collect = CollectFormerMessages;
    CollectFormerMessages = 0;
    auto dense = std::make_unique<COrdinate>();
    dense->CopyFrom(Formers);
    dense->Owner = this;
    dense->Densify(0.05, 0);
    BOOL ok = dense->Recompute(-1, TRUE);
    if (ok)
        ok = dense->CreateShapes(FALSE);
    // Put back before the result is tested, so a failed build restores it too.
    CollectFormerMessages = collect;
    if (!ok)
        return;

    CModelProgressCounter progress(kProgressText, 4);
    // The Id is passed because the dense list holds copies, in which neither the address nor the
    // position of the clicked part's former would be found.
    dense->PutFormers3D(o, &Preview3D, highlightId);
    progress.Next();
    dense->AddExternalSheetings3D(o, &Preview3D, sheeting);
    progress.Next();
    Preview3D.ComputeBounds();
    progress.Next();
    tolerance.reset();
    progress.Next();
    progress.Close();
    // The list is gone before the dialog opens, so nothing the adders leave in the scene may point
    // into it.
    dense.reset();
    Show3DPreviewDialog();
}

void CProgetto::Create3DPreviewSheetings(const CPreviewCustomization* options)
{
    RunFamily(*this, options, kSheetings, {F(*this, 0), Sh(*this, 0, -1, -1, -1)});
}

void CProgetto::Create3DPreviewFormersSpars(const CPreviewCustomization* options)
{
    RunFamily(*this, options, kFormersSpars,
              {S(*this), F(*this, 3), A(*this, 2, -1, 1), S(*this), W(*this, -1, 0), C(*this, -1, 0),
               B(*this, -1, -1, 1), Sh(*this, 4, -1, -1, -1)});
}

void CProgetto::Create3DPreviewWithDecks(const CPreviewCustomization* options, int sheeting, int firstFormer,
                                         int secondFormer)
{
    // Taken before the layers change; the dense list is not touched by the builder.
    const int i = DenseFormerIndex(*this, firstFormer);
    // An index without a former becomes -1, the value the other builders pass for both bays.
    const int k = DenseFormerIndex(*this, secondFormer);
    RunFamily(*this, options, kWithDecks,
              {S(*this), F(*this, 5), A(*this, 4, -1, 1), W(*this, -1, 0), C(*this, -1, 0),
               B(*this, -1, -1, 1), DV(*this, -1, 1), DH(*this, -1, 1), S(*this),
               Sh(*this, 4, sheeting, i, k)});
}

// Follows RunFamily's path by hand, because the jig has to be built before the steps run and the
// top/down scene turned between the last step and Finish. Any jig value other than 1 means the
// building jig.
void CProgetto::Create3DPreviewJig(const CPreviewCustomization* options, int jig)
{
    const int j = jig == 1 ? 1 : 0;
    ClearLayers(*this, kJig.layers);
    if (Formers.GetSize() < 2)
        return;
    Options own;
    kJig.own(own);
    const Options* o = options ? options : &own;
    // A failure is only reported: the steps still run and the preview still opens.
    if (!BuildJig(j, true))
        AfxMessageBox("The Building Jig is not available for this Project", MB_ICONINFORMATION);
    const Step jigParts = [this, j](const Options*, CSceneData3D* s)
    {
        AddJigSpars3D(s, j);
        Formers.AddJigElements3D(s, ScalettoThicknessVertMM[j], j);
    };
    const std::vector<Step> steps = {S(*this),         F(*this, 5),      A(*this, 3, -1, 0),
                                     jigParts,         S(*this),         B(*this, -1, -1, 0),
                                     DV(*this, -1, 1), DH(*this, -1, 0), Sh(*this, 4, -1, -1, -1)};
    CModelProgressCounter progress(kProgressText, kJig.steps);
    for (const Step& step : steps)
    {
        step(o, &Preview3D);
        progress.Next();
    }
    if (j == 1)
        TurnUpsideDown(Preview3D);
    Finish(*this, progress);
}

// Kinds 0 to 3 highlight within W and kind 4 within the canopy slots. With kind 4 and highlighted
// 2, W matches no adder and C gets 2; with kind 0, C gets -1.
void CProgetto::Create3DPreviewWingItem(const CPreviewCustomization* options, int kind, int highlighted)
{
    RunFamily(*this, options, kWingItem,
              {F(*this, 2), A(*this, 1, -1, 1), W(*this, kind, highlighted, 1),
               C(*this, kind == 4 ? highlighted : -1, 1), Sh(*this, 1, -1, -1, -1)});
}

void CProgetto::Create3DPreviewAngled(const CPreviewCustomization* options, int highlighted)
{
    RunFamily(*this, options, kAngled, {F(*this, 1), A(*this, 0, highlighted, 1), Sh(*this, 1, -1, -1, -1)});
}

void CProgetto::Create3DPreviewDecks(const CPreviewCustomization* options, int highlighted)
{
    RunFamily(*this, options, kDecks,
              {S(*this), F(*this, 4), A(*this, 3, -1, 1), S(*this), W(*this, -1, 0), C(*this, -1, 0),
               B(*this, -1, -1, 1), DV(*this, -1, 1), DH(*this, highlighted, 1), Sh(*this, 4, -1, -1, -1)});
}

void CProgetto::Create3DPreviewDecksVert(const CPreviewCustomization* options, int highlighted)
{
    RunFamily(*this, options, kDecksVert,
              {S(*this), F(*this, 4), A(*this, 3, -1, 1), S(*this), W(*this, -1, 0), C(*this, -1, 0),
               B(*this, -1, -1, 1), DV(*this, highlighted, 1), Sh(*this, 4, -1, -1, -1)});
}

void CProgetto::Create3DPreviewBoxItem(const CPreviewCustomization* options, int highlighted, int second)
{
    RunFamily(*this, options, kBoxItem,
              {F(*this, 7), A(*this, 6, -1, 1), W(*this, -1, 0), C(*this, -1, 0),
               B(*this, highlighted, second, 1), Sh(*this, 1, -1, -1, -1)});
}

// The row is highlighted through the angled formers' step. Create3DPreviewSidesAllegg runs the
// same steps with no row and with sheeting stage 4 in place of 2.
void CProgetto::Create3DPreviewSideSlots(const CPreviewCustomization* options, int row)
{
    RunFamily(*this, options, kSideSlots,
              {F(*this, 8), A(*this, 2, row, 1), W(*this, -1, 0), C(*this, -1, 0), B(*this, -1, -1, 1),
               Sh(*this, 2, -1, -1, -1)});
}

void CProgetto::Create3DPreviewSidesAllegg(const CPreviewCustomization* options)
{
    RunFamily(*this, options, kSidesAllegg,
              {F(*this, 8), A(*this, 2, -1, 1), W(*this, -1, 0), C(*this, -1, 0), B(*this, -1, -1, 1),
               Sh(*this, 4, -1, -1, -1)});
}

// Makes four bodies from each jig curve that is not erased: a side and its mirror image, extruded
// along axis 0, and two verticals along axis 1. It works on clones, so the jig curves stay where
// they are. BuildJig comes first in the preview, as the curves are read from JigCurves.
void CProgetto::AddJigSpars3D(CSceneData3D* scene, int jig)
{
    if (!scene)
        return;
    const int j = jig == 1 ? 1 : 0;
    const double T = ScalettoThicknessSparsMM[j];
    // Signed thickness: the offsets of the top/down jig run the opposite way.
    const double s = j == 0 ? T : -T;
    const double M = (JigPoint2.y + JigPoint3.y) / 2;
    const COrdinata* first = Formers.GetAt(0);
    // With a first former 3 mm thick and a jig thickness of 4 mm this is -(1.5 + 4) = -5.5.
    // Without formers the half thickness counts as 0.
    const double Z0 = -((first ? first->SpessoreMM / 2 : 0.0) + ScalettoThicknessVertMM[j]);
    const double W = -Scaletto_FWMM[j] / 2;
    // An existing group is reused and added to, so layer 15 must be emptied before each build or
    // the spars pile up; Create3DPreviewJig does that.
    CPolylineList3D* target = &scene->groups.FindOrAdd(Get3DLayerName(15), true)->polylines;

    CExtrusionParams p;
    p.target = target;
    p.thickness = T;
    p.capColor = RGB(0, 192, 0);
    p.wallColor = RGB(0, 128, 0);
    p.bottomCap = p.topCap = TRUE;
    p.tag = 1;
    const auto extrude = [&p](CCadObject& o, int axis, double z, const char* name, int n)
    {
        p.axis = axis;
        p.z = z;
        p.name.Format(name, n);
        o.ExtrudeToTriangles(p);
    };

    int n = 0;
    for (CCadObject* part : JigCurves[j])
    {
        if (part->IsErased())
            continue;
        ++n;
        const int segment = part->links[1];
        // Compared with 0 and not with 1, because the remainder of a negative odd number is -1.
        const bool odd = segment % 2 != 0;
        double zs = M - s / 2;
        if (JigSplitSpars)
            zs = odd ? M + s : M - 2 * s;
        // With T 3 and M 100, the building jig gives 98.5 unsplit, 103 for odd and 94 for even
        // segments. For the top/down jig, s is -3 and this shift leads to 98.5, 94 and 103: odd
        // and even change places.
        if (j == 1)
            zs += s;
        std::unique_ptr<CCadObject> side = part->Clone();
        side->Move(Z0, W);
        extrude(*side, 0, zs, "Side left #%i", n);
        // The side was moved by minus half the width first, so mirroring puts its partner at plus
        // half: a width of 60 gives offsets of -30 and 30.
        MirrorAboutXAxis(*side);
        extrude(*side, 0, zs, "Side right #%i", n);

        double zv = -T / 2;
        // With T 3 the start is -1.5 unsplit, -6 for odd and 3 for even segments.
        if (JigSplitSpars)
            zv = odd ? -2 * T : T;
        const double yv = j == 0 ? JigPoint3.y + JigGapMM : JigPoint3.y - JigGapMM;
        std::unique_ptr<CCadObject> vertical = part->Clone();
        // Mirrored before the move; afterwards the mirror would also flip the offset yv.
        if (j == 1)
            MirrorAboutXAxis(*vertical);
        vertical->Move(Z0, yv);
        extrude(*vertical, 1, zv, "Vertical left #%i", n);
        // The curve already stands at yv, so -yv cancels that offset. For the building jig with yv
        // 20, base 200 and a width of 10, the move is 170 and the offset ends at 190; the top/down
        // jig adds its width to the base instead.
        vertical->Move(0, j == 0 ? JigBaseMM - yv - Scaletto_SWMM[0] : JigBaseMM - yv + Scaletto_SWMM[1]);
        extrude(*vertical, 1, zv, "Vertical right #%i", n);
    }
}
