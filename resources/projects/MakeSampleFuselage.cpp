// hollam_make_sample_fuselage <base project folder> <archive>: the installation's sample
// fuselage, built on the base project's settings by the program's own model and written by
// its own save and export: a rounded nose, a tail tapering to a point, seven formers, four
// spars, a level and an upright deck, a wing slot with its fairing, a canopy slot and the
// building jig on the two side spars.
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/VertexList.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"
#include "project/ProjectArchive.h"

#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct Outline
{
    const char* layer;
    double points[5][2];
    double startTangent[2], endTangent[2];
};

// Side view: the nose at (0, 400), the tail point raised to (1000, 420). Top view: the
// right half, mirrored for the left.
constexpr Outline kOutlines[] = {
    {kLayerSideUpper, {{0, 400}, {90, 462}, {300, 478}, {650, 462}, {1000, 420}}, {0, 90}, {100, -8}},
    {kLayerSideLower, {{0, 400}, {90, 352}, {300, 340}, {650, 368}, {1000, 420}}, {0, -70}, {100, 8}},
    {kLayerTopRight, {{0, 0}, {90, 50}, {300, 62}, {650, 42}, {1000, 0}}, {0, 70}, {100, -6}},
};

void AddPoint(CGVKCurves* c, short layer, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = 5.0;
    CCadObject* o = c->AddNew();
    o->SetPointObject(p);
    o->SetLayer(layer);
}

short Layer(CGVKCurves* c, const char* name)
{
    BOOL found = FALSE;
    const int index = c->GetLayers()->FindByName(name, &found);
    return found ? static_cast<short>(index) : -1;
}

bool ReplaceOutlines(CProgetto& p)
{
    if (!p.OutlineDrawing || !p.OutlineDrawing->curves)
        return false;
    CGVKCurves* c = p.OutlineDrawing->curves.get();
    for (const char* name : {kLayerSideUpper, kLayerSideLower, kLayerTopRight, kLayerTopLeft})
        c->DeleteLayerEntities(name);
    for (const Outline& o : kOutlines)
    {
        const short layer = Layer(c, o.layer);
        if (layer < 0)
            return false;
        AddPoint(c, layer, o.points[0][0], o.points[0][1]);
        AddPoint(c, layer, o.points[4][0], o.points[4][1]);
        CVertexList points;
        for (const auto& v : o.points)
            points.AddVertex(v[0], v[1], 1);
        CCadObject* s = c->AddNew();
        s->SetSplineFromPoints(&points, {o.startTangent[0], o.startTangent[1]},
                               {o.endTangent[0], o.endTangent[1]});
        s->SetLayer(layer);
    }
    return c->MirrorTopOutline() != FALSE;
}

void Span(CProgetto& p, int from, int to, int* idFrom, int* idTo, int* indFrom, int* indTo)
{
    *indFrom = from;
    *indTo = to;
    *idFrom = p.Formers.GetAt(from)->GetId();
    *idTo = p.Formers.GetAt(to)->GetId();
}

void AddElements(CProgetto& p)
{
    const int last = p.Formers.GetSize() - 1;
    // A spar along the upper outline, a keel plate shaped to the lower one, and two free
    // spars low at the sides for the jig.
    for (int k = 0; k < 4; ++k)
    {
        CSpar* s = p.Spars.AddNew();
        Span(p, 1, last - 1, &s->IdOrdinataFrom, &s->IdOrdinataTo, &s->IndOrdinataFrom, &s->IndOrdinataTo);
        s->WidthMM = 8;
        s->HeightMM = 5;
        s->PosPerc = 0.5;
        s->TipoPosizionamento = k == 0 ? 1 : k == 1 ? CSpar::kLowerShaped : CSpar::kFree;
        s->FixedHeightMM = 15;
        s->PosXMM_From = s->PosXMM_To = k == 2 ? -22 : 22;
        s->PosYMM_From = s->PosYMM_To = -15;
    }
    p.m_ScalettoRefSparIdA[0] = p.Spars.GetAt(2)->GetId();
    p.m_ScalettoRefSparIdB[0] = p.Spars.GetAt(3)->GetId();

    // A level deck behind the wing and an upright one beside the centre plane over it.
    CDeck* deck = p.Decks.AddNew();
    Span(p, 3, 5, &deck->IdOrdinataFrom, &deck->IdOrdinataTo, &deck->IndOrdinataFrom, &deck->IndOrdinataTo);
    deck->PosYMM = 0;
    deck->TipoSplit = 7;
    CDeckVert* upright = p.DecksVert.AddNew();
    Span(p, 3, 5, &upright->IdOrdinataFrom, &upright->IdOrdinataTo, &upright->IndOrdinataFrom,
         &upright->IndOrdinataTo);
    upright->PosXMM = 15;
    upright->TipoSplit = 7;

    // The wing: a flat slot of chord 200 and its fairing at the side.
    CWingSlot* wing = p.WingSlots.AddNew();
    wing->PosNasoMM = CPoint3D(220, 0, 0);
    wing->CordaMM = 200;
    wing->SpessRettMM = 10;
    CWingFairing* fairing = p.WingFairings.AddNew();
    fairing->Nome = "Wing root";
    fairing->TipoProfilo = CWingFairingBase::kRect;
    fairing->CordaMM = 200;
    fairing->SpessRettMM = 12;
    fairing->PosNasoMM = CPoint3D(220, 75, 0);
    fairing->SpessoreCoperturaMM = 2;
    fairing->YCentinaInternaMM = 20;

    // The canopy over the front formers.
    CCanopySlot* canopy = p.CanopySlots.AddNew();
    canopy->PFrontMM.x = 150;
    canopy->PFrontMM.y = 50;
    canopy->PRearMM.x = 400;
    canopy->PRearMM.y = 62;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <base project folder> <archive>\n", argv[0]);
        return 2;
    }
    // Texts are measured with the application's fonts.
    QGuiApplication app(argc, argv);
    const fs::path base = fs::absolute(argv[1]);
    const fs::path scratch = fs::temp_directory_path() / ("hollam_sample_" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch / "base");
    fs::create_directories(scratch / "work");
    fs::create_directories(scratch / "out");
    fs::copy(base, scratch / "base" / "Sample fuselage", fs::copy_options::recursive, ec);
    if (ec)
    {
        std::fprintf(stderr, "%s: %s\n", base.c_str(), ec.message().c_str());
        return 1;
    }
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    InstallGeosContext();
    InstallGeosEntityGeometryBuilder();
    GeoToleranceScope tolerance(1e-6, 10000.0);
    g_strProjectWorkFolder = (scratch / "work").string().c_str();
    g_strProjectWorkFolder += "/";
    g_strUserDataFolder = g_strProjectWorkFolder;
    int rc = 1;
    {
        CProgetto p(CString(((scratch / "base").string() + "/").c_str()), "Sample fuselage", 1);
        p.Descrizione = "Sample fuselage<BR>rounded nose, tapered tail, spars, decks, wing, canopy and jig";
        p.Formers.CreateInitialFormers(7, 60, 150, 0);
        CString why;
        if (!ReplaceOutlines(p))
            std::fprintf(stderr, "the outline drawing has no outline layers\n");
        else if (!p.ApplyAllPages())
            std::fprintf(stderr, "the sample's formers could not be built\n");
        else
        {
            AddElements(p);
            p.ArchiveFolder = CString(((scratch / "out").string() + "/").c_str());
            if (!p.ApplyAllPages())
                std::fprintf(stderr, "the sample's elements could not be built\n");
            else if (!p.SaveProject(false, &why))
                std::fprintf(stderr, "%s\n", why.GetString());
            else if (!WriteProjectArchive(
                         CString(((scratch / "out" / "Sample fuselage").string() + "/").c_str()), argv[2],
                         ArchiveLimits(), &why))
                std::fprintf(stderr, "%s\n", why.GetString());
            else
                rc = 0;
        }
    }
    fs::remove_all(scratch, ec);
    return rc;
}
