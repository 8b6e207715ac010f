// Symbol previews, signatures, merging into the library, symbols along linetypes, and the
// style pickers keeping their selection.
#include "RecordingSink.h"
#include "TempDir.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "shell/ComboBoxSuper.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleCombos.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"
#include "styles/TextStyle.h"

#include <QDir>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

namespace
{
void AddLine(CSymbol& s, double x1, double y1, double x2, double y2)
{
    CGVKCurves* c = GetSymbolContainer(s);
    ASSERT_NE(c, nullptr);
    CCadObject* o = c->AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x1, y1, x2, y2);
    o->color = 1;
    o->lineweight = 0;
    c->RecalcExtents(FALSE);
}
} // namespace

TEST(SymbolPreview, FitsTheSquareAroundTheOrigin)
{
    CSymbol s;
    s.name = "box";
    // Extents (-2, -1) .. (6, 3): previewed as the square (-6, -6) .. (6, 6).
    AddLine(s, -2, -1, 6, 3);
    QImage img = MakeSymbolPreview(s, 100, 100, 2);
    // 96 pixels for 12 units: (6, 3) lands at 50 + 48, 50 - 24.
    auto red = [&](int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((img.pixel(x + dx, y + dy) & 0xFFFFFF) == 0xFF0000)
                    return true;
        return false;
    };
    EXPECT_TRUE(red(97, 26));
    EXPECT_TRUE(red(50 - 16, 50 + 8));
}

TEST(SymbolSignature, SameDrawingSameValue)
{
    CSymbol a, b, c;
    AddLine(a, 0, 0, 5, 5);
    AddLine(b, 0, 0, 5, 5);
    AddLine(c, 0, 0, 5, -5);
    EXPECT_EQ(GetSymbolSignature(a), GetSymbolSignature(b));
    EXPECT_NE(GetSymbolSignature(a), GetSymbolSignature(c));
}

TEST(SymbolMerge, AsksOnceAndWritesTheMissingSymbol)
{
    TempDir dir;
    const CString folder(dir.path().c_str());
    CSymbolTable library;
    auto known = std::make_unique<CSymbol>();
    known->name = "known";
    AddLine(*known, 0, 0, 1, 1);
    ASSERT_TRUE(known->SaveToFile(folder + "known.dcs"));
    ASSERT_TRUE(library.LoadLibraryFolder(folder));

    CSymbolTable drawing;
    CSymbol same;
    same.name = "known";
    AddLine(same, 0, 0, 1, 1);
    drawing.AddCopy(same);
    int asked = 0;
    auto yes = [&]
    {
        ++asked;
        return true;
    };
    EXPECT_EQ(MergeSymbolsIntoLibrary(drawing, library, folder, yes), 0);
    EXPECT_EQ(asked, 0);

    CSymbol fresh;
    fresh.name = "fresh";
    AddLine(fresh, 0, 0, 2, 0);
    drawing.AddCopy(fresh);
    EXPECT_EQ(MergeSymbolsIntoLibrary(drawing, library, folder, yes), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(library.Find("fresh"), nullptr) << "the library is read again";
    EXPECT_TRUE(QDir(folder.ToQString()).exists("fresh.dcs"));
}

TEST(SymbolLinetype, NonPositiveSpacingPlacesOnce)
{
    CSymbolTable symbols;
    CSymbol mark;
    mark.name = "mark";
    AddLine(mark, -0.5, 0, 0.5, 0);
    symbols.AddCopy(mark);
    for (double spacing : {0.0, -3.0, 4.0})
    {
        CLineType lt("sym");
        CLineTypeSymbol* e = lt.AddSymbol();
        e->symbol->name = "mark";
        e->spacing = spacing;
        e->offset = 1;
        lt.CalcPatternLength();
        CViewMapping m;
        CCadDC dc;
        dc.mapping = &m;
        dc.symbols = &symbols;
        CCadObject line;
        line.type = CAD_OBJ_LINE;
        line.SetLineSegment(0, 0, 10, 0);
        CLineTypePath path;
        ASSERT_TRUE(line.BuildLinetypePath(&dc, &lt, &path)) << spacing;
        // The line itself, then one stroke per placed symbol.
        const int placed = path.GetSize() - 1;
        EXPECT_EQ(placed, spacing > 0 ? 3 : 1) << "spacing " << spacing;
    }
}

TEST(StyleCombos, RefillKeepsTheSelection)
{
    CTextStyleTable table;
    auto mk = [&](const char* name)
    {
        auto s = std::make_unique<CTextStyle>();
        s->name = name;
        table.AddOwned(s);
    };
    mk("Alpha");
    mk("Beta");
    CComboBoxSuper combo;
    FillTextStyleCombo(&combo, table);
    ASSERT_EQ(combo.count(), 3);
    combo.setCurrentIndex(combo.findText("  Beta"));
    mk("Gamma");
    FillTextStyleCombo(&combo, table);
    EXPECT_EQ(combo.currentText(), QString("  Beta"));
    EXPECT_EQ(combo.GetItemValue(combo.currentIndex()), table.FindIndex("Beta"));

    CHatchTable hatches;
    auto p = std::make_unique<CHatchPattern>();
    p->name = "Brick";
    hatches.AddOwned(p);
    CComboBoxSuper hc;
    FillHatchCombo(&hc, hatches, nullptr);
    ASSERT_EQ(hc.count(), 2);
    EXPECT_EQ(hc.GetItemValue(0), -1);
    hc.setCurrentIndex(1);
    FillHatchCombo(&hc, hatches, nullptr);
    EXPECT_EQ(hc.currentIndex(), 1);
}

TEST(StyleCombos, SymbolPreviewListInTableOrder)
{
    CSymbolTable table;
    for (const char* name : {"b", "A", "c"})
    {
        CSymbol s;
        s.name = name;
        table.AddCopy(s);
    }
    QListWidget list;
    FillSymbolPreviewList(&list, table);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), QString("A"));
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 2);
    EXPECT_FALSE(list.item(1)->icon().isNull());
}
