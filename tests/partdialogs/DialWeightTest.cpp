// The weight and size dialog on the box projects: items per kind, weights on volume and
// area bases, the report texts in grams and ounces, the checked totals, the thin threshold,
// the materials, and every item's area against GEOS's area of the same outlines.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/CheckTreeCtrl.h"
#include "controls/ChildCadViewer.h"
#include "core/DialUnitaMisura.h"
#include "core/GeosContext.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/MaterialsDB.h"
#include "elements/SheetingPiece.h"
#include "elements/Spar.h"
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
#include <vector>

namespace
{
// Each test here opens CDialWeight on a box project whose formers are already shaped and sheeted,
// and checks it from inside the lambda given to RunModal, while the dialog is filled. Tree roots
// stand for the kinds of part and their children for single parts; PartOf leads from a child to
// the CWeightPart holding area, volume, weight and count. Project data and the saved unit have to
// be set before the dialog is constructed. Expected values are worked out again in the tests from
// dm2, dm3 and grams, and areas also come from GEOS.
class DialWeightTest : public AnsweredBoxProjectTest
{
protected:
    void SetUp() override
    {
        AnsweredBoxProjectTest::SetUp();
        project = LoadBox();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use project
        // without checking it for null again.
        ASSERT_TRUE(project);
        project->TipoCopertura = 1;
        project->Formers.CreateShapes(FALSE);
        project->Formers.ApplySheeting(FALSE);
        // Each default record gets its own Id, 100 upwards, so a label such as "#100" tells which
        // slot a kind of part took its material from. With weight per volume and Peso 150, one dm3
        // weighs 150 g.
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
        // The project is released before the base fixture is torn down, the reverse of the order
        // in SetUp.
        project.reset();
        AnsweredBoxProjectTest::TearDown();
    }
    std::string Text(CDialWeight& d, int id) { return d.GetDlgItemAs<QLabel>(id)->text().toStdString(); }
    // Finds a kind by the start of its text, because the root's text goes on with the material
    // label after the name. Matching at the start also keeps "Lateral sides" apart from "Internal
    // lateral sides", and "Formers" from "Angled Formers". Gives null when the tree has no such
    // root, which one test relies on.
    QTreeWidgetItem* Root(CDialWeight& d, const char* name)
    {
        for (int r = 0; r < d.GetTree()->topLevelItemCount(); ++r)
            if (d.GetTree()->topLevelItem(r)->text(0).startsWith(name))
                return d.GetTree()->topLevelItem(r);
        return nullptr;
    }
    std::unique_ptr<CProgetto> project;
};

// Adds up the areas GEOS finds for the outlines, independently of the dialog's own area code. The
// result is in square drawing units, here mm2, so callers multiply by 0.0001 to get dm2. An
// outline that gives no geometry, or for which GEOS reports an error, adds nothing, and so shows
// up as a difference from the part's area.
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
                 // The count is asserted before the loop, which takes children 0 to 4 by index.
                 ASSERT_EQ(formers->childCount(), 5);
                 EXPECT_EQ(formers->text(0).toStdString(), "Formers - #100 Balsa (Not in DB)");
                 double total = 0.0;
                 for (int c = 0; c < 5; ++c)
                 {
                     CWeightPart* p = d.PartOf(formers->child(c));
                     ASSERT_NE(p, nullptr);
                     // Volume dm3 = 3 mm x area dm2 / 100; weight = 150 g/dm3 x volume.
                     EXPECT_NEAR(p->Volume, 3.0 * p->Area * 0.01, 1e-12);
                     // For example, a former of 2 dm2 at 3 mm has a volume of 0.06 dm3 and weighs
                     // 9 g.
                     EXPECT_NEAR(p->Weight, 150.0 * p->Volume, 1e-12);
                     EXPECT_GT(p->Weight, 0.0);
                     // Weight is that of a single piece, so the sum has to multiply it by Count,
                     // as the dialog's total does.
                     total += p->Count * p->Weight;
                     const std::string label = formers->child(c)->text(0).toStdString();
                     // rfind with start position 0 can match at the beginning of the label alone,
                     // which makes it a "starts with" test. Item numbers count from 1 while the
                     // child index counts from 0.
                     EXPECT_EQ(
                         label.rfind(std::string("Former #") + std::to_string(c + 1) + " - Default - ", 0),
                         0u)
                         << label;
                     EXPECT_NE(label.find(" gr x 1"), std::string::npos) << label;
                 }
                 // The sum over the formers equals the whole total, so in this project no other
                 // kind of part adds any weight. The test with the non-finite material values
                 // builds on that.
                 EXPECT_NEAR(d.GetTotal(), total, 1e-9);
                 EXPECT_EQ(Text(d, CDialWeight::IDC_TOTAL),
                           FormatString("Full Fuselage Weight = %.6lf gr", total).GetString());
                 // Ticks are changed from code here, so the checked total is computed by an
                 // explicit call after each change. With no tick left the text has to show a plain
                 // zero.
                 d.GetTree()->CheckAll(FALSE);
                 d.ComputeCheckedTotals();
                 EXPECT_EQ(Text(d, CDialWeight::IDC_CHECKED), "Checked parts Weight = 0.000000 gr");
                 d.GetTree()->SetCheck(formers->child(0), TRUE);
                 d.ComputeCheckedTotals();
                 // The weight of one piece is enough for the expected text, as the former's count
                 // is 1.
                 const double w0 = d.PartOf(formers->child(0))->Weight;
                 EXPECT_EQ(Text(d, CDialWeight::IDC_CHECKED),
                           FormatString("Checked parts Weight = %.6lf gr", w0).GetString());
             });
}

TEST_F(DialWeightTest, InchModeReportsOunces)
{
    CDialUnitaMisura unit;
    unit.SetUnitCode(CDialUnitaMisura::kInches);
    // The unit is saved before the dialog is constructed, so that the dialog finds inches as the
    // stored setting.
    unit.SaveUnit();
    CDialWeight d(project.get());
    RunModal(d,
             [&]
             {
                 // GetTotal stays in grams whatever the unit; the factor is applied just for the
                 // text. A total of 100 g is shown as 3.527400 oz.
                 EXPECT_EQ(
                     Text(d, CDialWeight::IDC_TOTAL),
                     FormatString("Full Fuselage Weight = %.6lf oz", d.GetTotal() * 0.035274).GetString());
                 const std::string label = Root(d, "Formers")->child(0)->text(0).toStdString();
                 EXPECT_NE(label.find(" oz x 1"), std::string::npos) << label;
             });
    // The stored unit outlives this test, so millimetres are put back; otherwise later tests that
    // expect grams would read ounces.
    unit.SetUnitCode(CDialUnitaMisura::kMillimetres);
    unit.SaveUnit();
}

TEST_F(DialWeightTest, SheetingPartsBySideAndThinThreshold)
{
    CDialWeight d(project.get());
    // This is a reference to the list inside the weight dialog, so what the test builds and
    // enables here is what the dialog turns into items.
    CSheetingPieces& parts = d.GetSheetingParts().GetParts();
    parts.Build(*project, 1.0);
    CDialSheetingParts& sides = d.GetSheetingParts();
    // The parts dialog is run once with nothing done in it. The Enabled flags are set after that,
    // so they are the values the weight dialog starts from.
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
                 // The number in a label is the part's place in the whole list, counted from 1,
                 // and does not start again for each kind. The four parts are therefore US-1,
                 // LS-2, US-3 and LS-4, one under each root.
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
                 // Index 1 is the part labelled LS-2, the one item under "Lower sides".
                 parts.GetAt(1)->Enabled = 0;
                 // This runs on a tree that already has its items. An unchanged count under "Upper
                 // sides" shows that the old items are removed first; if they were kept, the count
                 // would double.
                 d.AddSheetingPartItems();
                 d.ComputeTotals();
                 EXPECT_EQ(Root(d, "Upper sides")->childCount(), before);
                 // The root itself stays in the tree when its last part is disabled, so Root still
                 // finds it and just the children are gone.
                 EXPECT_EQ(Root(d, "Lower sides")->childCount(), 0);
                 // Every item's area against GEOS on the same outlines.
                 for (int r = 0; r < d.GetTree()->topLevelItemCount(); ++r)
                 {
                     QTreeWidgetItem* root = d.GetTree()->topLevelItem(r);
                     for (int k = 0; k < root->childCount(); ++k)
                     {
                         CWeightPart* p = d.PartOf(root->child(k));
                         // GEOS gives mm2 and the part holds dm2; 1 dm2 is 10000 mm2.
                         const double geos = GeosArea(p->Regions) * 0.0001;
                         // A positive area is required first. Otherwise two empty results would
                         // agree with each other, and the relative tolerance below would shrink to
                         // zero.
                         ASSERT_GT(geos, 0.0) << p->Nome.GetString();
                         // The tolerance grows with the area, so large sheeting parts and small
                         // formers are held to the same relative precision of 1e-9.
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
                 // OnApplyMaterial takes no argument and works on the current item, so the former
                 // has to be selected first.
                 d.GetTree()->setCurrentItem(former);
                 QComboBox* combo = d.GetMaterialCombo();
                 // Row 0 stands for the default material and carries -1 as its data, so more than
                 // one row means there is a real material to choose.
                 ASSERT_GT(combo->count(), 1);
                 EXPECT_EQ(combo->itemData(0).toInt(), -1);
                 // The row is looked up by material Id and not by position, because row 0 shifts
                 // the rows against the database index.
                 combo->setCurrentIndex(combo->findData(first.Id));
                 d.OnApplyMaterial();
                 // Applying writes to the former in the project itself, not just to the item in
                 // the tree.
                 EXPECT_EQ(project->Formers.GetAt(1)->Material.Id, first.Id);
                 EXPECT_EQ(d.m_bModified, 1);
                 CWeightPart* p = d.PartOf(former);
                 // Peso is read on the basis the record names: the same number multiplies dm2 for
                 // a weight per area and dm3 for a weight per volume. A former of 2 dm2 at 3 mm
                 // with Peso 5 would weigh 10 g on the first basis and 0.3 g on the second.
                 if (first.TipoPeso == CMaterial::kWeightPerArea)
                     EXPECT_NEAR(p->Weight, first.Peso * p->Area, 1e-9);
                 else
                     EXPECT_NEAR(p->Weight, first.Peso * p->Volume, 1e-9);
                 // Back to the default record.
                 d.GetTree()->setCurrentItem(former);
                 combo->setCurrentIndex(0);
                 d.OnApplyMaterial();
                 // A former on the default material carries the placeholder Id instead of a copy
                 // of the default record, so a later change of MatDef still reaches it.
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
    // NaN and both infinities are tried because each would spread through a sum and spoil the
    // whole total. The first name holds printf specifiers, to check that a material name is put
    // into labels as plain text and not read as a format.
    const Case cases[] = {{std::numeric_limits<double>::quiet_NaN(), "%s%n%s"},
                          {std::numeric_limits<double>::infinity(), "Inf"},
                          {-std::numeric_limits<double>::infinity(), "MinusInf"}};
    for (const Case& c : cases)
    {
        // The record is changed before the dialog is made, as the dialog computes its weights from
        // the project when it opens.
        project->MatDef[0].Peso = c.value;
        project->MatDef[0].Nome = c.name;
        CDialWeight d(project.get());
        RunModal(d,
                 [&]
                 {
                     EXPECT_TRUE(std::isfinite(d.GetTotal())) << c.name;
                     // The formers use this material and are the project's weight, so a non-finite
                     // Peso has to count as zero and leave an exact zero total.
                     EXPECT_EQ(Text(d, CDialWeight::IDC_TOTAL), "Full Fuselage Weight = 0.000000 gr");
                     EXPECT_EQ(Root(d, "Formers")->text(0).toStdString(),
                               std::string("Formers - #100 ") + c.name + " (Not in DB)");
                 });
    }
}

// Adds a square region to the list, with its lower left corner at (x, 0) and sides of the given
// size in mm. A size of 10 gives 100 mm2, or 0.01 dm2. The object belongs to the list, and the
// returned pointer is for setting further values on it.
CCadObject* AddSquare(CGVKCurves& into, double x, double size)
{
    CCadObject* o = into.AddNew();
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(MakeQuadRegion(*o, MakeVertex(x, 0), MakeVertex(x + size, 0), MakeVertex(x + size, size),
                               MakeVertex(x, size)));
    return o;
}

TEST_F(DialWeightTest, SparsDecksBoxesAndLateralSidesListTheirPieces)
{
    // A spar with shaped pieces gets one item for each piece, numbered -1 and -2. The rod below
    // has no pieces and gets a single item under its bare name, and the phantom spar gets none.
    CSpar* keel = project->Spars.AddNew();
    keel->Nome = "Keel";
    keel->ShapedThicknessMM = 2.0;
    AddSquare(keel->ShapedParts, 0, 10);
    AddSquare(keel->ShapedParts, 20, 10);
    CSpar* rod = project->Spars.AddNew();
    rod->Nome = "Rod";
    project->Spars.AddNew()->Phantom = 1;
    // A deck with two pieces has them told apart by the letters a and b. The vertical deck has one
    // piece, so its label carries no letter.
    CDeck* deck = project->Decks.AddNew();
    deck->SpessoreMM = 1.5;
    AddSquare(deck->Parts, 0, 20);
    AddSquare(deck->Parts, 30, 20);
    AddSquare(project->DecksVert.AddNew()->Parts, 0, 5);
    CBox* box = project->Boxes.AddNew();
    box->Nome = "Bat";
    box->Sides[0].Nome = "Upper";
    AddSquare(box->Sides[0].Pieces, 0, 8);
    box->Sides[1].Nome = "Lower";
    AddSquare(box->Sides[1].Pieces, 0, 8);
    AddSquare(box->Sides[1].Pieces, 10, 8);
    // The disabled side is given a piece all the same, to show that the flag and not an empty list
    // keeps it out of the tree.
    box->Sides[2].ENABLED = 0;
    AddSquare(box->Sides[2].Pieces, 0, 8);
    // Side 0 gets two squares of 1 mm at x 0 and 40, and side 1 gets one square of 2 mm at x 0.
    // With a size of 30 the two squares on side 0 do not overlap.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k <= 1 - side; ++k)
            CProgetto::SetPanelThickness(AddSquare(project->LateralSidesFinal[side], 40.0 * k, 30),
                                         1.0 + side);
    CDialWeight d(project.get());
    RunModal(d,
             [&]
             {
                 std::vector<std::string> roots;
                 for (int r = 0; r < d.GetTree()->topLevelItemCount(); ++r)
                 {
                     const QString t = d.GetTree()->topLevelItem(r)->text(0);
                     // Cuts the text at the first separator, so "Formers - #100 Balsa (Not in DB)"
                     // leaves "Formers".
                     roots.push_back(t.left(t.indexOf(" - ")).toStdString());
                 }
                 const std::vector<std::string> order{"Formers",
                                                      "Angled Formers",
                                                      "Lateral sides",
                                                      "Internal lateral sides",
                                                      "Upper sides",
                                                      "Lower sides",
                                                      "Thin Upper sides",
                                                      "Thin Lower sides",
                                                      "Spars",
                                                      "Vertical Decks",
                                                      "Horizontal Decks",
                                                      "Boxes",
                                                      "Wing Fairing Ribs",
                                                      "Wing Fairing Sheeting",
                                                      "Rudder Fairing Ribs",
                                                      "Rudder Fairing Sheeting",
                                                      "Canopy Slots"};
                 EXPECT_EQ(roots, order);
                 // The labels are listed in tree order, and count and thickness hold for each item
                 // under the root. A thickness of -1 leaves out the area and volume checks, as for
                 // the spars, where the keel's plate and the solid rod have no thickness in
                 // common.
                 struct Case
                 {
                     const char* root;
                     std::vector<std::string> labels;
                     int count;
                     double thickness;
                 };
                 const Case cases[] = {
                     {"Lateral sides", {"LS-1", "LS-2"}, 2, 1.0},
                     {"Internal lateral sides", {"ILS-1"}, 2, 2.0},
                     {"Spars", {"Keel-1", "Keel-2", "Rod"}, 1, -1},
                     {"Vertical Decks", {"DV-1"}, 1, 3.0},
                     {"Horizontal Decks", {"DV-1 a", "DV-1 b"}, 1, 1.5},
                     {"Boxes", {"Bat-Upper", "Bat-Lower a", "Bat-Lower b"}, 1, box->SpessoreMM},
                 };
                 for (const Case& c : cases)
                 {
                     SCOPED_TRACE(c.root);
                     QTreeWidgetItem* root = Root(d, c.root);
                     ASSERT_NE(root, nullptr);
                     ASSERT_EQ(root->childCount(), static_cast<int>(c.labels.size()));
                     for (int k = 0; k < root->childCount(); ++k)
                     {
                         const std::string text = root->child(k)->text(0).toStdString();
                         EXPECT_EQ(text.rfind(c.labels[size_t(k)] + " - ", 0), 0u) << text;
                         const CWeightPart* part = d.PartOf(root->child(k));
                         ASSERT_NE(part, nullptr);
                         EXPECT_EQ(part->Count, c.count);
                         if (c.thickness > 0)
                         {
                             EXPECT_NEAR(part->Volume, c.thickness * part->Area * 0.01, 1e-12);
                             EXPECT_NEAR(part->Area, GeosArea(part->Regions) * 1e-4, 1e-12);
                         }
                     }
                 }
                 // The keel's pieces by area at its plate thickness, the rod by its volume
                 // alone and only with a weight per volume.
                 const CWeightPart* keelPiece = d.PartOf(Root(d, "Spars")->child(0));
                 // A square of 10 by 10 mm is 0.01 dm2; at 2 mm, or 0.02 dm, this makes 0.0002
                 // dm3.
                 EXPECT_NEAR(keelPiece->Area, 0.01, 1e-12);
                 EXPECT_NEAR(keelPiece->Volume, 2.0 * 0.01 * 0.01, 1e-15);
                 const CWeightPart* rodItem = d.PartOf(Root(d, "Spars")->child(2));
                 // TypeMask has one bit for each basis of weight. The rod has no plate area, so a
                 // weight per area could not be applied to it.
                 EXPECT_EQ(rodItem->TypeMask, 1 << CMaterial::kWeightPerVolume);
                 EXPECT_EQ(rodItem->Area, 0.0);
                 // The spar's volume is in mm3, and 1 dm3 is 1000000 mm3.
                 EXPECT_NEAR(rodItem->Volume, rod->GetVolume(*project) * 1e-6, 1e-15);
                 // OwnMaterial is compared by address: it points at the record inside the project,
                 // so the project has to outlive the dialog's parts. Boxes share the record of the
                 // sides, while the internal sides have their own.
                 EXPECT_EQ(rodItem->OwnMaterial, &rod->Material);
                 EXPECT_EQ(d.PartOf(Root(d, "Boxes")->child(0))->OwnMaterial, &project->MatSides);
                 EXPECT_EQ(d.PartOf(Root(d, "Internal lateral sides")->child(0))->OwnMaterial,
                           &project->MatSidesInternal);
             });
    // Inner sides alone are no lateral sides.
    project->LateralSidesFinal[0].DeleteContents();
    CDialWeight inner(project.get());
    RunModal(inner,
             [&]
             {
                 EXPECT_EQ(Root(inner, "Lateral sides"), nullptr);
                 EXPECT_EQ(Root(inner, "Internal lateral sides"), nullptr);
             });
}

TEST_F(DialWeightTest, TheSideViewShowsDecksBoxesFormerMarksAndThePicture)
{
    CDeck* deck = project->Decks.AddNew();
    // The deck runs between the formers with indices 1 and 3, counted from 0.
    deck->IndOrdinataFrom = 1;
    deck->IndOrdinataTo = 3;
    CBox* box = project->Boxes.AddNew();
    ASSERT_TRUE(MakeQuadRegion(box->SideOutline, MakeVertex(300, -20), MakeVertex(400, -20),
                               MakeVertex(400, 20), MakeVertex(300, 20)));
    // The run without a picture has to come first, because GiveFullPicture changes the project
    // that both rounds share.
    for (bool picture : {false, true})
    {
        SCOPED_TRACE(picture);
        if (picture)
        {
            ASSERT_TRUE(GiveFullPicture(*project));
        }
        CDialWeight d(project.get());
        RunModal(d,
                 [&]
                 {
                     // Selecting the root of a kind brings up the side view of the whole fuselage;
                     // selecting a part, as at the end, switches to that part's drawing.
                     d.GetTree()->setCurrentItem(Root(d, "Formers"));
                     CCadDrawing* side = d.GetSideView();
                     ASSERT_NE(side, nullptr);
                     EXPECT_EQ(d.GetPreview()->m_pDrawing, side);
                     int points = 0, regions = 0, texts = 0, deckLines = 0;
                     for (CCadObject* o : *side->curves)
                     {
                         points += o->type == CAD_OBJ_POINT;
                         regions += o->type == CAD_OBJ_REGION;
                         texts += o->type == CAD_OBJ_TEXT;
                         // Colour 5 picks out the candidates for the deck's line, and the extents
                         // then decide: the line has to reach from the deck's front reference to
                         // its rear one, within 1e-9 mm.
                         if (o->type == CAD_OBJ_LINE && o->color == 5)
                         {
                             CRectD e;
                             o->GetExtents(&e);
                             deckLines += std::fabs(e.left - deck->RefFront.x) < 1e-9 &&
                                          std::fabs(e.right - deck->RefRear.x) < 1e-9;
                         }
                     }
                     EXPECT_EQ(points, 1) << "the deck's reference point";
                     EXPECT_EQ(deckLines, 1) << "the deck's side line";
                     EXPECT_EQ(regions, 1) << "the box";
                     EXPECT_EQ(texts, project->Formers.GetSize()) << "one number per former";
                     EXPECT_TRUE(d.GetPreview()->m_bFixedView);
                     const CBackgroundImage& b = side->background;
                     EXPECT_EQ(b.HasImage(), picture);
                     if (picture)
                     {
                         // The nose pixel lands on the origin.
                         const double e = project->LunghezzaMM / 300.0;
                         // The scale is mm per pixel, with the fuselage 300 pixels long and its
                         // nose at pixel (50, 100) of a picture 400 pixels wide. For 1000 mm the
                         // scale is 3.333, which puts the left edge at -166.67, the top at 333.33
                         // and the width at 1333.33.
                         EXPECT_NEAR(b.imageRect.left, -50 * e, 1e-9);
                         EXPECT_NEAR(b.imageRect.top, 100 * e, 1e-9);
                         EXPECT_NEAR(b.imageRect.Width(), 400 * e, 1e-9);
                         // The view keeps to the drawing, not to the larger picture.
                         EXPECT_LT(d.GetPreview()->m_rectFixedView.Height(), b.imageRect.Height());
                         // The window is resized before ZoomFit, as the fit depends on the size of
                         // the preview.
                         d.resize(900, 640);
                         d.GetPreview()->ZoomFit();
                         // The folder is created first, since saving does not create it. The file
                         // name is joined on directly, so the path macro has to end with a
                         // separator.
                         QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
                         EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog601_side.png"));
                     }
                     // A part item shows its own outline, unframed, without the slider.
                     d.GetTree()->setCurrentItem(Root(d, "Formers")->child(0));
                     EXPECT_NE(d.GetPreview()->m_pDrawing, side);
                     EXPECT_FALSE(d.GetPreview()->m_bFixedView);
                 });
    }
}

TEST_F(DialWeightTest, PictureOnTheAngledBox)
{
    auto angled = OpenBox("box_angled");
    ASSERT_TRUE(angled);
    // This project does not come from the fixture's SetUp, so it goes through the same steps here,
    // with the formers computed before their shapes are made.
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
                 // No values are compared; the test passes when the dialog opens on angled formers
                 // and its image can be written.
                 EXPECT_TRUE(d.grab().save(QString(HOLLAM_GALLERY_OUTPUT) + "dialog601.png"));
             });
}
} // namespace
