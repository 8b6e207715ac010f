/*
 * Collects the curves a laser is to cut or engrave into a drawing of their own and saves them as
 * DXF. BuildExportDrawing chooses the toolpaths; for each, ExportToolpath copies the curves of its
 * objects, marks them as outer contour, hole or engraving, and drops the kinds not wanted. The
 * mark travels in links[0] of the curve. The result stays in m_export, which BuildPreview and
 * SaveDxf read, so the drawing has to be built again after a change of settings before either of
 * them is used. SaveTn1 instead saves the preview drawing it is given.
 */
#include "dxf/LaserExportBuilder.h"

#include "drawgeom/CadDC.h"
#include "drawgeom/EntityTrim.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfExport.h"
#include "geokernel/GeoCurve.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/ToolpathExportContext.h"

#include <cmath>

namespace
{
// Distance below which a path curve starts where its contour starts.
constexpr double kSameStart = 1e-7;
// Start points closer than this (|dx| + |dy|, drawing units) to the outer contour lie on it.
constexpr double kOnOuterContour = 0.5;

// Curves made for a toolpath carry its id, negated, as their layer: those of toolpath 3 have layer
// -3.
bool TaggedFor(const CCadObject& curve, const CToolpath& t)
{
    return curve.layer == -t.Id;
}

// True only if both ends are known. The start may already have been filled in when the end fails,
// so the points are not to be used after false.
bool EndPoints(CCadObject& obj, GeoPoint* start, GeoPoint* end)
{
    return obj.GetEndPoint(0, start) && obj.GetEndPoint(1, end);
}

// The drawing unit of the project, so that the saved drawings measure as it does.
void TakeUnit(const CGVKCurves& from, CGVKCurves* to)
{
    to->unitName = from.unitName;
    to->unitAbbreviation = from.unitAbbreviation;
    to->unitFactor = from.unitFactor;
    to->scaleDrawing = from.scaleDrawing;
}

bool HasTagged(const CGVKCurves* list, const CToolpath& t)
{
    return CamCurvesHave(list, t.Id);
}

// The last contour curve of the object cut by t.
CCadObject* LastTagged(const CGVKCurves* list, const CToolpath& t)
{
    return LastCamCurveOf(list, t.Id);
}
} // namespace

// The CAM drawing and the toolpath list are borrowed and must outlive the builder. An empty export
// drawing is made at once, so the other methods have one to work on before the first build.
CLaserExportBuilder::CLaserExportBuilder(const CCamDrawing* cam, const std::vector<CToolpath>* toolpaths,
                                         int selectedId)
    : m_cam(cam), m_toolpaths(toolpaths), m_selectedId(selectedId), m_export(std::make_unique<CCadDrawing>())
{
    m_export->curves = std::make_unique<CGVKCurves>();
}

CLaserExportBuilder::~CLaserExportBuilder() = default;

bool CLaserExportBuilder::HasCurves() const
{
    return m_export && m_export->GetCurves() && m_export->GetCurves()->GetSize() > 0;
}

// Meaningful only for curves that went through SetExportKind, which stores the kind there.
int CLaserExportBuilder::ExportKindOf(const CCadObject& obj)
{
    return obj.links[0];
}

// Starts from a new drawing each time, so pointers to the earlier one are no longer valid. Without
// a CAM drawing or a list the result is empty.
void CLaserExportBuilder::BuildExportDrawing()
{
    m_export = std::make_unique<CCadDrawing>();
    m_export->curves = std::make_unique<CGVKCurves>();
    CGVKCurves* e = m_export->GetCurves();
    const CGVKCurves* c = m_cam ? m_cam->GetCurves() : nullptr;
    if (!e || !c || !m_toolpaths)
        return;
    TakeUnit(*c, e);

    const std::vector<CToolpath>& list = *m_toolpaths;
    if (settings.Quali == LASER_SELECTED_TOOLPATH)
    {
        // The toolpath selected in the CAM view; the first of the list when none is.
        int k = 0;
        // A negative m_selectedId means no selection. The selected toolpath is exported even if it
        // is not enabled.
        for (size_t i = 0; i < list.size(); ++i)
            if (m_selectedId >= 0 && list[i].Id == m_selectedId)
                k = static_cast<int>(i);
        if (!list.empty())
            ExportToolpath(list[static_cast<size_t>(k)], *c, e, k);
        return;
    }
    for (size_t k = 0; k < list.size(); ++k)
    {
        if (settings.Quali == LASER_ENABLED_TOOLPATHS && !list[k].Enabled)
            continue;
        // The index is the place in the full list, so skipped toolpaths leave gaps in the names:
        // with the second of three disabled, the layers are JOB_1 and JOB_3.
        ExportToolpath(list[k], *c, e, static_cast<int>(k));
    }
}

// Adds the curves of one toolpath to e and returns how many remain after the unwanted kinds are
// dropped. Curves already in e from earlier toolpaths are not touched.
int CLaserExportBuilder::ExportToolpath(const CToolpath& t, const CGVKCurves& c, CGVKCurves* e, int k)
{
    const int startCount = e->GetSize();
    int jobLayer = 0;
    if (settings.UsaLivelli && e->GetLayers())
    {
        const int added = e->GetLayers()->Add(CCadLayer(FormatString("JOB_%i", k + 1)), FALSE);
        // If the layer could not be added, the curves stay on layer 0.
        if (added >= 0)
            jobLayer = added;
    }
    for (const std::int32_t id : t.ObjectIds)
    {
        CCadObject* obj = c.FindById(id);
        if (!obj || obj->IsErased() || !obj->cam)
            continue;
        const CCadObjectCam& cam = *obj->cam;
        // Curves from this position on belong to the current object, so the marking below leaves
        // those of earlier objects alone.
        const int mark = e->GetSize();
        if (t.Type == TOOLPATH_PROFILING && (settings.EsportaContorni || settings.EsportaIsole))
        {
            if (HasTagged(cam.CurvesB.get(), t))
            {
                AddPathCurves(t, *obj, e);
                // Pieces that start on the outer contour (the last contour of this toolpath)
                // are outer contours, the others holes.
                CCadObject* outer = LastTagged(cam.CurvesA.get(), t);
                GeoCurve* outerCurve = outer ? outer->GetGeometry(0) : nullptr;
                for (int i = mark; i < e->GetSize(); ++i)
                {
                    CCadObject* piece = e->GetAt(i);
                    GeoPoint s, foot;
                    GeoParam p{0, 0, 0};
                    bool onOuter = false;
                    // A start at (10, 5) with its nearest contour point at (10.2, 5.1) gives 0.2 +
                    // 0.1 = 0.3, below 0.5, so the piece is outer. Without an outer curve or a
                    // located point it counts as a hole.
                    if (outerCurve && piece->GetEndPoint(0, &s) &&
                        GeoCurveLocatePoint(outerCurve, s, &p, &foot))
                        onOuter = std::fabs(s.x - foot.x) + std::fabs(s.y - foot.y) < kOnOuterContour;
                    SetExportKind(piece, onOuter ? LASER_KIND_OUTER : LASER_KIND_HOLE);
                }
            }
            else if (cam.CurvesA)
            {
                // With no path curves the contours themselves are exported, and their order
                // decides: of three copies the first two are holes and the last is the outer
                // contour.
                AddTaggedCurves(t, *cam.CurvesA, e);
                for (int i = mark; i < e->GetSize(); ++i)
                    SetExportKind(e->GetAt(i), i == e->GetSize() - 1 ? LASER_KIND_OUTER : LASER_KIND_HOLE);
            }
        }
        else if (t.Type == TOOLPATH_ALONG_VECTOR && settings.EsportaEngraving && cam.CurvesA)
        {
            AddTaggedCurves(t, *cam.CurvesA, e);
            for (int i = mark; i < e->GetSize(); ++i)
                SetExportKind(e->GetAt(i), LASER_KIND_ENGRAVING);
        }
    }
    // Unwanted kinds are removed only now, because the marking above needs the complete set of
    // curves to tell outer contours from holes.
    for (int i = startCount; i < e->GetSize(); ++i)
    {
        CCadObject* o = e->GetAt(i);
        o->Select(FALSE, 0);
        o->SetLayer(static_cast<std::int16_t>(jobLayer));
        const int kind = ExportKindOf(*o);
        if ((kind == LASER_KIND_OUTER && !settings.EsportaContorni) ||
            (kind == LASER_KIND_HOLE && !settings.EsportaIsole))
        {
            // The next curve moves into the freed place, so the index steps back to avoid skipping
            // it.
            e->RemoveAt(i);
            --i;
        }
    }
    return e->GetSize() - startCount;
}

// Goes through the contours of the toolpath and adds the cut pieces of each, so that pieces of one
// contour stay together. One context serves the whole object.
void CLaserExportBuilder::AddPathCurves(const CToolpath& t, CCadObject& obj, CGVKCurves* e)
{
    const CCadObjectCam* cam = obj.cam.get();
    if (!cam || !cam->CurvesA || !cam->CurvesB)
        return;
    CToolpathExportContext context;
    context.target = e;
    for (CCadObject* contour : *cam->CurvesA)
    {
        GeoPoint cs, ce;
        if (!TaggedFor(*contour, t) || !EndPoints(*contour, &cs, &ce))
            continue;
        bool first = true;
        for (CCadObject* piece : *cam->CurvesB)
        {
            GeoPoint ps, pe;
            // A piece belongs to the contour that has the same colour; the tag alone just tells
            // the toolpath.
            if (!TaggedFor(*piece, t) || piece->color != contour->color || !EndPoints(*piece, &ps, &pe))
                continue;
            // Checked for the first piece of a contour only. With the contour starting at (0, 0)
            // and the piece at (3, 4), the distance is 5 and the stretch before the piece is
            // added.
            if (first && std::hypot(ps.x - cs.x, ps.y - cs.y) > kSameStart)
            {
                // The cut begins inside the contour: its head, from the contour's start up
                // to there, goes first.
                GeoCurve* curve = contour->GetGeometry(0);
                GeoParam at{0, 0, 0};
                GeoPoint foot;
                if (curve && GeoCurveLocatePoint(curve, ps, &at, &foot))
                {
                    GeoCurvePtr head(SplitCurveHead(curve, at));
                    if (head)
                    {
                        // The temporary object takes over the split curve and gets the contour's
                        // layer and colour, so the head is exported with the same attributes as
                        // its contour.
                        CCadObject temp;
                        temp.layer = contour->layer;
                        temp.color = contour->color;
                        temp.SetCurve(head.release(), FALSE, CAD_OBJ_POLYLINE);
                        ExportToolpathCurve(temp, &context);
                    }
                }
            }
            first = false;
            ExportToolpathCurve(*piece, &context);
        }
    }
}

int CLaserExportBuilder::AddTaggedCurves(const CToolpath& t, const CGVKCurves& list, CGVKCurves* e)
{
    int added = 0;
    for (const CCadObject* o : list)
    {
        if (!TaggedFor(*o, t))
            continue;
        // The copy keeps its negative tag as layer for now; ExportToolpath replaces it with the
        // job layer at the end.
        e->AddCopy(o, nullptr, kKeepLayer);
        ++added;
    }
    return added;
}

void CLaserExportBuilder::SetExportKind(CCadObject* obj, int kind) const
{
    obj->SetColor(static_cast<short>(settings.ColorOf(kind)));
    const int lineweight = settings.LineweightOf(kind);
    // A negative lineweight means the setting has none, and the curve keeps its own.
    if (lineweight >= 0)
        obj->lineweight = static_cast<std::int16_t>(lineweight);
    obj->links[0] = kind;
}

void CLaserExportBuilder::BuildPreview(CCadDrawing* preview) const
{
    if (!preview)
        return;
    if (!preview->curves)
        preview->curves = std::make_unique<CGVKCurves>();
    CGVKCurves* p = preview->GetCurves();
    p->DeleteContents();
    const CGVKCurves* c = m_cam ? m_cam->GetCurves() : nullptr;
    if (c)
    {
        TakeUnit(*c, p);
        int material = -1;
        // The material is the first region that is not erased. Without one, neither the material
        // nor the elements are shown, as the elements are those that come after it in the list.
        for (int i = 0; i < c->GetSize() && material < 0; ++i)
        {
            const CCadObject* o = c->GetAt(i);
            if (o->GetType() == CAD_OBJ_REGION && !o->IsErased())
                material = i;
        }
        if (material >= 0)
        {
            if (settings.ShowMaterial)
                p->AddCopy(c->GetAt(material), nullptr, kCurrentLayer);
            if (settings.ShowElements)
                for (int i = material + 1; i < c->GetSize(); ++i)
                    if (!c->GetAt(i)->IsErased())
                        p->AddCopy(c->GetAt(i), nullptr, kCurrentLayer);
        }
    }
    // Added last, so the export curves come after the material and elements in the list.
    if (m_export)
        p->Append(m_export->GetCurves(), FALSE, nullptr, FALSE);
}

BOOL CLaserExportBuilder::SaveDxf(const CString& path, const char* arrowBlocks) const
{
    if (path.IsEmpty() || !m_export || !m_export->GetCurves())
        return FALSE;
    CCadDC dc;
    return ExportToDxf(m_export->GetCurves(), path.GetString(), &dc, arrowBlocks);
}

// Writes the preview as it stands, including the material and elements shown in it, so
// BuildPreview has to fill it first.
BOOL CLaserExportBuilder::SaveTn1(CCadDrawing* preview, const CString& path)
{
    if (path.IsEmpty() || !preview)
        return FALSE;
    return preview->SaveFile(path.GetString(), TRUE);
}
