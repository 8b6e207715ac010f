#include "DriverStages.h"

#include "FormerFixture.h"

#include "core/RectD.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "dxf/DxfExport.h"
#include "elements/Spars.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The picture through a temporary file renamed over the path.
bool SavePicture(const QImage& img, const std::string& path)
{
    const std::string tmp = path + ".tmp";
    if (img.isNull() || !img.save(QString::fromStdString(tmp), "PNG"))
    {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec)
        fs::remove(tmp, ec);
    return !ec;
}

// The entities as "<name>.tn1" (read back to show that it opens), "<name>.dxf" and
// "<name>.png"; false when one of them cannot be written.
bool WriteParts(const std::vector<const CCadObject*>& parts, const std::string& name)
{
    CCadDrawing d;
    d.SetCurves("", std::make_unique<CGVKCurves>());
    CRectD frame;
    bool first = true;
    for (const CCadObject* o : parts)
    {
        CCadObject* copy = d.curves->GetAt(d.curves->AddCopy(o, nullptr, kCurrentLayer));
        CRectD e;
        copy->GetExtents(&e);
        if (first)
            frame = e;
        else
            frame.UnionRect(frame, e);
        first = false;
    }
    const double margin = 0.15 * std::max(frame.Width(), frame.Height()) + 5;
    frame.InflateRect(margin, margin);
    // Square, so that the parts keep their proportions.
    const double side = std::max(frame.Width(), frame.Height());
    const VERTEX c = frame.CenterPoint();
    frame.SetRect(c.x - side / 2, c.y - side / 2, c.x + side / 2, c.y + side / 2);

    CCadDrawing back;
    const bool tn1 = d.SaveFile((name + ".tn1").c_str(), FALSE) &&
                     back.LoadFile((name + ".tn1").c_str(), TRUE, 0) && back.curves &&
                     back.curves->GetSize() == d.curves->GetSize();
    CCadDC dc;
    const bool dxf = ExportToDxf(d.curves.get(), (name + ".dxf").c_str(), &dc) != FALSE;
    const bool png =
        SavePicture(RenderFormerDrawings({{d.curves.get(), 0, 0}}, frame, 400, 400), name + ".png");
    return tn1 && dxf && png;
}
} // namespace

bool WriteFormerStages(CProgetto& p, const std::string& outFolder)
{
    COrdinate& list = p.Formers;
    struct Stage
    {
        const char* name;
        std::function<BOOL()> run;
    };
    const Stage stages[] = {
        {"angled former crossings", [&] { return list.ApplyAngledCuts(FALSE); }},
        {"wing slots", [&] { return list.ApplyWingSlots(FALSE); }},
        {"rudder slots", [&] { return list.ApplyRudderSlots(FALSE); }},
        {"wing fairings", [&] { return list.ApplyWingFairings(FALSE); }},
        {"vertical wing fairings", [&] { return list.ApplyWingFairingsVert(FALSE); }},
        {"canopy slots", [&] { return list.ApplyCanopySlots(FALSE); }},
        {"boxes", [&] { return list.ApplyBoxSlots(FALSE); }},
        {"spars", [&] { return p.Spars.ApplyAll(p, FALSE); }},
        {"vertical decks", [&] { return list.ApplyDeckSlots(FALSE); }},
        {"horizontal decks", [&] { return list.ApplyDeckSlotsHoriz(FALSE); }},
        {"lightening holes", [&] { return list.ApplyLighteningHoles(FALSE); }},
        {"splits", [&] { return list.ApplySplits(FALSE); }},
    };
    for (const Stage& s : stages)
        if (!s.run())
            std::printf("stage %s: failed on some formers, which keep what it made\n", s.name);
    for (int jig = 0; jig < 2; ++jig)
        if (!p.BuildJig(jig, true))
            std::printf("jig %d: not built, the project lacks its two reference spars\n", jig);

    bool ok = true;
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinata* f = list.GetAt(i);
        const std::string base = outFolder + FormatString("former_%02d", i + 1).GetString();
        if (f->CurvesSplit.GetSize() == 0)
            std::printf("former %d: no parts\n", i + 1);
        else
        {
            std::vector<const CCadObject*> parts;
            for (CCadObject* o : f->CurvesSplit)
                parts.push_back(o);
            const bool written = WriteParts(parts, base + "_split");
            const int n = f->CurvesSplit.GetSize();
            std::printf("former %d: %d part%s -> %s_split.tn1, .dxf, .png%s\n", i + 1, n, n == 1 ? "" : "s",
                        base.c_str(), written ? "" : " (not written)");
            ok = ok && written;
        }
        for (int jig = 0; jig < 2; ++jig)
        {
            const CCadObject& e = jig == 0 ? f->JigElement0 : f->JigElement1;
            if (e.type == CAD_OBJ_EMPTY)
                continue;
            const std::string name = base + FormatString("_jig%d", jig).GetString();
            const bool written = WriteParts({&e}, name);
            std::printf("former %d: jig %d element -> %s.tn1, .dxf, .png%s\n", i + 1, jig, name.c_str(),
                        written ? "" : " (not written)");
            ok = ok && written;
        }
    }
    return ok;
}
