// The slotted fairing sheetings: the slotting solids, the developed strips cut by a former,
// the question when a piece cannot be developed, and the slotted 3D sheeting.
#include "FairingSupport.h"

#include "core/Transform3D.h"
#include "elements/FairingSheetings.h"
#include "project/OrdinataAngled.h"
#include "stl/Box3D.h"
#include "stl/SurfaceUnfolder3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using FairingSheetings = ProjectTest;

// Every message box answered with the given button, its text kept.
class Answer
{
public:
    explicit Answer(int button)
    {
        SetMessageBoxHandler(
            [this, button](const CString& text, UINT)
            {
                texts.push_back(text.GetString());
                return button;
            });
    }
    ~Answer() { SetMessageBoxHandler({}); }
    std::vector<std::string> texts;
};

CWingFairing* BuildBox(CProgetto& p, int slotting, double thickness = 2)
{
    AddBoxFormers(p);
    CWingFairing* f = AddRectFairing(p);
    f->APPLY_SLOTS_TO_COPERTURE = slotting;
    f->SpessoreCoperturaMM = thickness;
    return f;
}

TEST_F(FairingSheetings, PlainPatternsAndNoSheeting)
{
    CProgetto p;
    CWingFairing* f = BuildBox(p, 0);
    MessageRecorder m;
    ASSERT_TRUE(f->Build(p));
    ASSERT_EQ(f->SheetingUpper.GetSize(), 1);
    ASSERT_EQ(f->SheetingLower.GetSize(), 1);
    // The strip from the root half to the inner end: about half the section's perimeter
    // (212) by the fairing's length across (40).
    EXPECT_NEAR(AreaSum(f->SheetingUpper), 212 * 40, 0.02 * 212 * 40);
    EXPECT_EQ(f->SheetingUpper.GetAt(0)->GetType(), CAD_OBJ_REGION);
    EXPECT_EQ(f->SlottingSolids.GetSize(), 0);

    CProgetto q;
    CWingFairing* none = BuildBox(q, 1, 0);
    ASSERT_TRUE(none->Build(q));
    EXPECT_EQ(none->SheetingUpper.GetSize() + none->SheetingLower.GetSize(), 0);
    EXPECT_TRUE(m.texts.empty());
}

// Formers slot the sheeting when they stand within its x range (bounds included), angled
// formers wherever they stand, marked wing elements but the outer surface always.
TEST_F(FairingSheetings, SlottingSolids)
{
    CProgetto p;
    CWingFairing* f = BuildBox(p, 1);
    MessageRecorder m;
    ASSERT_TRUE(f->Build(p));
    CBox3D box;
    f->Sheeting.GetBounds(&box);
    struct Case
    {
        double x;
        int formers;
        double angledAt;
        int angled;
    } cases[] = {{box.minX, 1, -1, 0}, {box.minX - 0.01, 0, -1, 0}, {box.maxX, 1, -1, 0}, {100, 0, 50, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        p.Formers.GetAt(1)->PosMM = c.x;
        while (p.FormersAngled.GetSize() > 0)
            p.FormersAngled.RemoveAt(0);
        if (c.angled)
        {
            COrdinataAngled* a = p.FormersAngled.AddNew();
            a->PosMM = c.angledAt;
            a->Angolo = 0.3;
            a->SpessoreMM = 3;
            SetRectRegion(a->CurvesFormerCuts.AddNew(), -30, -30, 30, 30);
        }
        f->BuildSlottingSolids(p);
        EXPECT_EQ(f->SlottingSolids.GetSize(), c.formers + c.angled);
        for (const auto& s : f->SlottingSolids)
        {
            CBox3D b;
            s->GetBounds(&b);
            EXPECT_GT(b.maxX - b.minX, 2.9);
        }
    }
    // Elements: the outer surface never slots; a marked element does, 0.2 mm towards -y.
    p.Formers.GetAt(1)->PosMM = 100;
    f->APPLY_SLOTS_TO_COPERTURE = 0;
    f->Elementi.GetAt(0)->APPLY_TO_FAIRING_SHEETING = 1;
    ASSERT_TRUE(AddBoxSolid(f->WingSolids.solids.AddNew(), 450, 470, 50, 80, -2, 2));
    CElementoQuellix* e = f->Elementi.AddNew();
    e->TipoElemento = 3;
    e->APPLY_TO_FAIRING_SHEETING = 1;
    e->IndStlSolidClip = 1;
    f->BuildSlottingSolids(p);
    ASSERT_EQ(f->SlottingSolids.GetSize(), 1);
    CBox3D b;
    f->SlottingSolids.GetAt(0)->GetBounds(&b);
    EXPECT_NEAR(b.minY, 49.8, 1e-9);
}

// A former wide enough to reach past the fairing's root.
void WidenMiddleFormer(CProgetto& p)
{
    COrdinata* f = p.Formers.GetAt(1);
    f->CurvesSplit.DeleteContents();
    SetRectRegion(f->CurvesSplit.AddNew(), -80, -60, 80, 60);
}

// The middle former cuts each strip in two: two patterns side by side 5 mm apart; with the
// 3D switch the sheeting solid is slotted too.
TEST_F(FairingSheetings, StripCutInTwo)
{
    for (int show : {0, 1})
    {
        SCOPED_TRACE(show);
        CProgetto p;
        CWingFairing* f = BuildBox(p, 1);
        WidenMiddleFormer(p);
        f->MOSTRA_SLOT_SU_FAIRING_3D = show;
        MessageRecorder m;
        ASSERT_TRUE(f->Build(p));
        EXPECT_TRUE(m.texts.empty());
        for (CGVKCurves* c : {&f->SheetingUpper, &f->SheetingLower})
        {
            ASSERT_EQ(c->GetSize(), 2);
            const Extent a = ExtentOf(c->GetAt(0)), b = ExtentOf(c->GetAt(1));
            // Laid out along x, then turned by -90 degrees: one below the other.
            EXPECT_NEAR(a.y0 - b.y1, 5, 1e-6);
            EXPECT_NEAR(AreaSum(*c), 212 * 40 - 3 * 40, 0.02 * 212 * 40);
        }
        EXPECT_EQ(f->SlottingSolids.GetSize(), 0);
        EXPECT_EQ(f->Sheeting.GetSize(), show ? 2 : 1);
    }
}

// One piece that cannot be developed asks 64922: No keeps the developed pieces, Yes the
// plain development.
TEST_F(FairingSheetings, QuestionWhenAPieceFails)
{
    int calls = 0;
    SetSheetingOperations(
        [](CStlSolid* strip, CStlSolid*, CStlSolidList* result)
        {
            // The strip at half its width across, and the whole strip.
            CTransform3D half;
            half.Scale(1, 0.5, 1, false);
            result->AddCopy(*strip)->Transform(half);
            result->AddCopy(*strip);
            return 1;
        },
        [&calls](CStlSolid* strip, CCadObject* entity)
        {
            // The plain strip and the first piece are developed, the second fails.
            return calls++ % 3 != 2 && DevelopSurface(strip, entity, TRUE);
        });
    struct Case
    {
        int answer;
        double area;
    } cases[] = {{IDNO, 0.5}, {IDYES, 1.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        calls = 0;
        CProgetto p;
        CWingFairing* f = BuildBox(p, 1);
        Answer answer(c.answer);
        ASSERT_TRUE(f->Build(p));
        ASSERT_EQ(answer.texts.size(), 2u);
        EXPECT_NE(answer.texts[0].find("Slotted Sheetings"), std::string::npos);
        for (CGVKCurves* s : {&f->SheetingUpper, &f->SheetingLower})
        {
            ASSERT_EQ(s->GetSize(), 1);
            EXPECT_NEAR(AreaSum(*s) / (212 * 40), c.area, 0.1);
        }
    }
    // A difference that fails loses its piece: the question is asked all the same.
    SetSheetingOperations([](CStlSolid*, CStlSolid*, CStlSolidList*) { return 0; }, {});
    for (int button : {IDNO, IDYES})
    {
        CProgetto p;
        CWingFairing* f = BuildBox(p, 1);
        Answer answer(button);
        ASSERT_TRUE(f->Build(p));
        EXPECT_EQ(answer.texts.size(), 2u);
        EXPECT_EQ(f->SheetingUpper.GetSize(), button == IDYES ? 1 : 0);
    }
    SetSheetingOperations({}, {});
}
} // namespace
