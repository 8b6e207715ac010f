// The weight and size dialog on the box projects: items per kind, weights on volume and
// area bases, the report texts in grams and ounces, the checked totals, the thin threshold,
// the materials, and every item's area against GEOS's area of the same outlines.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/CheckTreeCtrl.h"
#include "core/DialUnitaMisura.h"
#include "core/GeosContext.h"
#include "drawing/CadObject.h"
#include "elements/MaterialsDB.h"
#include "elements/SheetingPiece.h"
#include "partdialogs/DialSheetingParts.h"
#include "partdialogs/DialWeight.h"
#include "project/Progetto.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
class DialWeightTest : public AnsweredBoxProjectTest
{
protected:
    void SetUp() override
    {
        AnsweredBoxProjectTest::SetUp();
        project = LoadBox();
        ASSERT_TRUE(project);
        project->TipoCopertura = 1;
        project->Formers.CreateShapes(FALSE);
        project->Formers.ApplySheeting(FALSE);
        for (int s = 0; s < CProgetto::kDefaultMaterials; ++s)
        {
            project->MatDef[s].Id = 100 + s;
            project->MatDef[s].Nome = "Balsa";
            project->MatDef[s].TipoPeso = CMaterial::kWeightPerVolume;
            project->MatDef[s].Peso = 150.0;
        }
    }
    void TearDown() override
    {
        project.reset();
        AnsweredBoxProjectTest::TearDown();
    }
    std::string Text(CDialWeight& d, int id) { return d.GetDlgItemAs<QLabel>(id)->text().toStdString(); }
    QTreeWidgetItem* Root(CDialWeight& d, const char* name)
    {
        for (int r = 0; r < d.GetTree()->topLevelItemCount(); ++r)
            if (d.GetTree()->topLevelItem(r)->text(0).startsWith(name))
                return d.GetTree()->topLevelItem(r);
        return nullptr;
    }
    std::unique_ptr<CProgetto> project;
};

double GeosArea(const CGVKCurves& regions)
{
    double total = 0.0;
    for (CCadObject* o : regions)
    {
        CGeosGeometryPtr g(o->CreateGeosGeometry(FALSE));
        double a = 0.0;
        if (g && GEOSArea_r(GeosContext(), g.Get(), &a) == 1)
            total += a;
    }
    return total;
}

TEST_F(DialWeightTest, FormersWeighByVolumeAndTheReportAddsThemUp)
{
    CDialWeight d(project.get());
    RunModal(d,
             [&]
             {
                 QTreeWidgetItem* formers = Root(d, "Formers");
                 ASSERT_NE(formers, nullptr);
                 ASSERT_EQ(formers->childCount(), 5);
                 EXPECT_EQ(formers->text(0).toStdString(), "Formers - #100 Balsa (Not in DB)");
                 double total = 0.0;
                 for (int c = 0; c < 5; ++c)
                 {
                     CWeightPart* p = d.PartOf(formers->child(c));
                     ASSERT_NE(p, nullptr);
                     // Volume dm3 = 3 mm x area dm2 / 100; weight = 150 g/dm3 x volume.
                     EXPECT_NEAR(p->Volume, 3.0 * p->Area * 0.01, 1e-12);
                     EXPECT_NEAR(p->Weight, 150.0 * p->Volume, 1e-12);
                     EXPECT_GT(p->Weight, 0.0);
                     total += p->Count * p->Weight;
                     const std::string label = formers->child(c)->text(0).toStdString();
                     EXPECT_EQ(
                         label.rfind(std::string("Former #") + std::to_string(c + 1) + " - Default - ", 0),
                         0u)
                         << label;
                     EXPECT_NE(label.find(" gr x 1"), std::string::npos) << label;
                 }
                 EXPECT_NEAR(d.GetTotal(), total, 1e-9);
                 EXPECT_EQ(Text(d, CDialWeight::IDC_TOTAL),
                           FormatString("Full Fuselage Weight = %.6lf gr", total).GetString());
                 d.GetTree()->CheckAll(FALSE);
                 d.ComputeCheckedTotals();
                 EXPECT_EQ(Text(d, CDialWeight::IDC_CHECKED), "Checked parts Weight = 0.000000 gr");
                 d.GetTree()->SetCheck(formers->child(0), TRUE);
                 d.ComputeCheckedTotals();
                 const double w0 = d.PartOf(formers->child(0))->Weight;
                 EXPECT_EQ(Text(d, CDialWeight::IDC_CHECKED),
                           FormatString("Checked parts Weight = %.6lf gr", w0).GetString());
             });
}

TEST_F(DialWeightTest, InchModeReportsOunces)
{
    CDialUnitaMisura unit;
    unit.SetUnitCode(CDialUnitaMisura::kInches);
    unit.SaveUnit();
    CDialWeight d(project.get());
    RunModal(d,
             [&]
             {
                 EXPECT_EQ(
                     Text(d, CDialWeight::IDC_TOTAL),
                     FormatString("Full Fuselage Weight = %.6lf oz", d.GetTotal() * 0.035274).GetString());
                 const std::string label = Root(d, "Formers")->child(0)->text(0).toStdString();
                 EXPECT_NE(label.find(" oz x 1"), std::string::npos) << label;
             });
    unit.SetUnitCode(CDialUnitaMisura::kMillimetres);
    unit.SaveUnit();
}

TEST_F(DialWeightTest, SheetingPartsBySideAndThinThreshold)
{
    CDialWeight d(project.get());
    CSheetingPieces& parts = d.GetSheetingParts().GetParts();
    parts.Build(*project, 1.0);
    CDialSheetingParts& sides = d.GetSheetingParts();
    RunModal(sides, [] {});
    ASSERT_EQ(parts.GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        parts.GetAt(i)->Enabled = 1;
    // 0.10 mm thin skins go to the thin kinds, the 3 mm parts to the sides.
    RunModal(d,
             [&]
             {
                 struct Case
                 {
                     const char* root;
                     const char* prefix;
                 };
                 for (const Case c : {Case{"Upper sides", "US-1"}, Case{"Lower sides", "LS-2"},
                                      Case{"Thin Upper sides", "US-3"}, Case{"Thin Lower sides", "LS-4"}})
                 {
                     QTreeWidgetItem* root = Root(d, c.root);
                     ASSERT_NE(root, nullptr) << c.root;
                     ASSERT_GE(root->childCount(), 1) << c.root;
                     EXPECT_TRUE(root->child(0)->text(0).startsWith(c.prefix)) << c.root;
                 }
                 // The side kinds built again (as after the parts dialog) replace their items.
                 const int before = Root(d, "Upper sides")->childCount();
                 parts.GetAt(1)->Enabled = 0;
                 d.AddSheetingPartItems();
                 d.ComputeTotals();
                 EXPECT_EQ(Root(d, "Upper sides")->childCount(), before);
                 EXPECT_EQ(Root(d, "Lower sides")->childCount(), 0);
                 // Every item's area against GEOS on the same outlines.
                 for (int r = 0; r < d.GetTree()->topLevelItemCount(); ++r)
                 {
                     QTreeWidgetItem* root = d.GetTree()->topLevelItem(r);
                     for (int k = 0; k < root->childCount(); ++k)
                     {
                         CWeightPart* p = d.PartOf(root->child(k));
                         const double geos = GeosArea(p->Regions) * 0.0001;
                         ASSERT_GT(geos, 0.0) << p->Nome.GetString();
                         EXPECT_NEAR(p->Area, geos, 1e-9 * geos) << p->Nome.GetString();
                     }
                 }
             });
}

TEST_F(DialWeightTest, MaterialApplyDefaultAndNotInDb)
{
    CDialWeight d(project.get());
    RunModal(d,
             [&]
             {
                 CMaterialsDB& db = d.GetDatabase();
                 ASSERT_GT(db.GetSize(), 0) << "the installation's material database";
                 const CMaterial& first = *db.GetAt(0);
                 QTreeWidgetItem* former = Root(d, "Formers")->child(1);
                 d.GetTree()->setCurrentItem(former);
                 QComboBox* combo = d.GetMaterialCombo();
                 ASSERT_GT(combo->count(), 1);
                 EXPECT_EQ(combo->itemData(0).toInt(), -1);
                 combo->setCurrentIndex(combo->findData(first.Id));
                 d.OnApplyMaterial();
                 EXPECT_EQ(project->Formers.GetAt(1)->Material.Id, first.Id);
                 EXPECT_EQ(d.m_bModified, 1);
                 CWeightPart* p = d.PartOf(former);
                 if (first.TipoPeso == CMaterial::kWeightPerArea)
                     EXPECT_NEAR(p->Weight, first.Peso * p->Area, 1e-9);
                 else
                     EXPECT_NEAR(p->Weight, first.Peso * p->Volume, 1e-9);
                 // Back to the default record.
                 d.GetTree()->setCurrentItem(former);
                 combo->setCurrentIndex(0);
                 d.OnApplyMaterial();
                 EXPECT_EQ(project->Formers.GetAt(1)->Material.Id, CMaterial::kPlaceholderId);
                 EXPECT_EQ(std::string(d.GetMaterialLabel(project->MatDef[0]).GetString()),
                           "#100 Balsa (Not in DB)");
             });
}
TEST_F(DialWeightTest, HostileMaterialValuesGiveFiniteTotals)
{
    struct Case
    {
        double value;
        const char* name;
    };
    const Case cases[] = {{std::numeric_limits<double>::quiet_NaN(), "%s%n%s"},
                          {std::numeric_limits<double>::infinity(), "Inf"},
                          {-std::numeric_limits<double>::infinity(), "MinusInf"}};
    for (const Case& c : cases)
    {
        project->MatDef[0].Peso = c.value;
        project->MatDef[0].Nome = c.name;
        CDialWeight d(project.get());
        RunModal(d,
                 [&]
                 {
                     EXPECT_TRUE(std::isfinite(d.GetTotal())) << c.name;
                     EXPECT_EQ(Text(d, CDialWeight::IDC_TOTAL), "Full Fuselage Weight = 0.000000 gr");
                     EXPECT_EQ(Root(d, "Formers")->text(0).toStdString(),
                               std::string("Formers - #100 ") + c.name + " (Not in DB)");
                 });
    }
}

TEST_F(DialWeightTest, PictureOnTheAngledBox)
{
    auto angled = OpenBox("box_angled");
    ASSERT_TRUE(angled);
    ASSERT_TRUE(ComputeFormers(*angled));
    angled->TipoCopertura = 1;
    angled->Formers.CreateShapes(FALSE);
    angled->Formers.ApplySheeting(FALSE);
    CDialWeight d(angled.get());
    RunModal(d,
             [&]
             {
                 d.resize(900, 640);
                 d.GetTree()->ExpandAll(TRUE);
                 d.GetTree()->setCurrentItem(Root(d, "Formers")->child(2));
                 QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                 EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog601.png"));
             });
}
} // namespace
