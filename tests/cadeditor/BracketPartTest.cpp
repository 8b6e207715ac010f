// A bracket finished in the editor from nothing with the modify and dimension commands: an
// outline with filleted corners, a slot trimmed out of two circles and two lines, a hole,
// and its radius, diameter and linear dimensions; saved, reopened, exported to DXF and read
// back by python3-ezdxf.
#include "DxfPeers.h"
#include "EditingFixture.h"
#include "cadeditor/DocCad.h"
#include "core/Segment.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QProcess>

#include <map>
#include <string>
#include <vector>

namespace
{
class BracketPartTest : public EditingFixture
{
protected:
    void SetUp() override { Open({}); }
    void TearDown() override { SetSaveFileChooserHandler({}); }
    void Run(const std::vector<const char*>& lines)
    {
        for (const char* l : lines)
            view->InterpretaComandoUtente(l);
    }
    std::map<int, int> Kinds(CGVKCurves* c) const
    {
        std::map<int, int> kinds;
        for (CCadObject* o : *c)
            if (!o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                ++kinds[o->GetType()];
        return kinds;
    }
    static std::string Script()
    {
        const char* source = std::getenv("HOLLAM_SOURCE_DIR");
        return std::string(source ? source : "") + "/tests/support/ezdxf_audit.py";
    }
    // The length of the outline: every object but the dimensions and the hole.
    double OutlineLength() const
    {
        double total = 0;
        for (CCadObject* o : *curves)
            if (!o->IsErased() && (o->GetType() == CAD_OBJ_LINE || o->GetType() == CAD_OBJ_ARC))
                total += o->GetLength();
        return total;
    }
};

TEST_F(BracketPartTest, DrawnTrimmedFilletedDimensionedSavedAndExported)
{
    Run({// The outline, its four corners rounded at radius 5.
         "LINE 0,0 80,0 80,50 0,50 C", "FILLET R 5 40,0 80,25", "FILLET 80,25 40,50", "FILLET 40,50 0,25",
         "FILLET 0,25 40,0",
         // The slot: two lines across two circles, trimmed to the slot's outline.
         "CIRCLE 20,25 5", "CIRCLE 50,25 5", "LINE 10,21 60,21", "", "LINE 10,29 60,29", "", "TRIM", "",
         "12,21", "57,21", "12,29", "57,29", "25,25", "20,30", "20,20", "45,25", "50,30", "50,20", "",
         // The mounting hole and the dimensions.
         "CIRCLE 68,40 3", "DIMDIAMETER 65,40 52,34", "DIMRADIUS 78.5355339,48.5355339 90,55",
         "DIMLINEAR 0,25 80,25 40,-10"});
    EXPECT_EQ(view->m_nCommand, 0);
    const std::map<int, int> kinds = Kinds(curves);
    // 4 sides and 4 fillets; 2 slot sides and 2 slot ends; the hole; three dimensions.
    EXPECT_EQ(kinds, (std::map<int, int>{{CAD_OBJ_LINE, 6},
                                         {CAD_OBJ_ARC, 6},
                                         {CAD_OBJ_CIRCLE, 1},
                                         {CAD_OBJ_DIM_LINEAR, 1},
                                         {CAD_OBJ_DIM_RADIAL, 2}}))
        << pane->GetText().GetString();
    // The outline: 2 (80 - 10) + 2 (50 - 10) + 2 pi 5; the slot: 2 x 36 + its two ends,
    // each the circle's part outside its crossings 4 above and below the centre.
    const double pi = 3.14159265358979323846;
    const double end = 5 * 2 * std::asin(4.0 / 5.0);
    EXPECT_NEAR(OutlineLength(), 2 * 70 + 2 * 40 + 2 * pi * 5 + 2 * 36 + 2 * end, 1e-6);

    // Saved and reopened alike.
    TempDir dir;
    const CString path = dir.file("bracket.tn1").c_str();
    ASSERT_TRUE(view->GetDocument()->OnSaveDocument(path));
    auto doc = NewDocument();
    CString open = path;
    ASSERT_TRUE(doc->OnOpenDocument(open));
    EXPECT_EQ(Kinds(doc->GetDrawing()->GetCurves()), kinds);

    // Exported to DXF: ezdxf audits it without an error and finds the lines and the hole.
    const std::string out = dir.file("bracket.dxf");
    SetSaveFileChooserHandler(
        [&](CString* chosen, const CString&)
        {
            *chosen = out.c_str();
            return true;
        });
    EXPECT_TRUE(view->OnCommand(ID_CAD_EXPORT_DXF));
    const dxfpeers::EzdxfResult ez = dxfpeers::ReadWithEzdxf(out, Script());
    ASSERT_TRUE(ez.ran) << ez.output;
    EXPECT_EQ(ez.errors, 0) << ez.output;
    auto n = [&](const char* k) { return ez.kinds.count(k) ? ez.kinds.at(k) : 0; };
    EXPECT_EQ(n("LINE"), 6) << ez.output;
    EXPECT_EQ(n("CIRCLE"), 1) << ez.output;
    EXPECT_EQ(n("ARC") + n("POLYLINE") + n("LWPOLYLINE"), 6) << ez.output;
    EXPECT_EQ(n("DIMENSION") + n("INSERT"), 3) << ez.output;
    // ezdxf measures the exported curves as we do: the outline, the slot and the hole.
    QProcess measure;
    const std::string lengths =
        Script().substr(0, Script().size() - std::string("support/ezdxf_audit.py").size()) +
        "cadeditor/ezdxf_lengths.py";
    measure.start(QStringLiteral("/usr/bin/python3"),
                  {QString::fromStdString(lengths), QString::fromStdString(out)});
    ASSERT_TRUE(measure.waitForFinished(60000));
    const QString report =
        QString::fromUtf8(measure.readAllStandardOutput() + measure.readAllStandardError());
    ASSERT_EQ(measure.exitCode(), 0) << report.toStdString();
    double measured = 0;
    std::vector<double> box;
    for (const QString& line : report.split('\n', Qt::SkipEmptyParts))
    {
        const QStringList parts = line.split(' ');
        if (parts.size() == 3 && parts[0] == QLatin1String("length"))
            measured += parts[2].toDouble();
        else if (parts.size() == 5 && parts[0] == QLatin1String("bbox"))
            for (int i = 1; i < 5; ++i)
                box.push_back(parts[i].toDouble());
    }
    // Within what the file's numbers carry (the arcs' bulges to about 1e-7 each).
    EXPECT_NEAR(measured, OutlineLength() + 2 * pi * 3, 2e-5) << report.toStdString();
    ASSERT_EQ(box.size(), 4u) << report.toStdString();
    EXPECT_NEAR(box[0], 0, 1e-6);
    EXPECT_NEAR(box[1], 0, 1e-6);
    EXPECT_NEAR(box[2], 80, 1e-6);
    EXPECT_NEAR(box[3], 50, 1e-6);

    // What the user sees.
    view->ZoomExtents();
    view->Redraw(false);
    QApplication::processEvents();
    EXPECT_TRUE(
        view->viewport()->grab().save(QString::fromStdString(ArtifactsFolder() + "cad_bracket.png"), "PNG"));
}
} // namespace
