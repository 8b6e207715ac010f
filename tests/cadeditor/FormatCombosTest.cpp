// The property combos of the format toolbar: current properties against the selection's,
// differing values, locked layers, choices that change nothing, the transparency items and
// the focus going back to the command pane.
#include "cadeditor/FormatCombos.h"
#include "CadEditorTestSupport.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/UndoManager.h"

#include <QApplication>
#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace
{
class FormatCombosTest : public CadEditorTest
{
protected:
    FormatCombosTest()
    {
        CadFormatCombos() = {&layer, &color, &regionColor, &transparency};
        frame = Show(DocumentWithLines({{0, 0, 10, 0}, {0, 5, 10, 5}, {0, 9, 10, 9}}));
        view = frame->GetView();
        curves = view->GetDrawing()->GetCurves();
        for (CCadObject* o : *curves)
            if (o->type != CAD_OBJ_PRINT_AREA)
                lines.push_back(o);
        EXPECT_EQ(lines.size(), 3u);
        lines.resize(3);
        CCadLayer locked("locked");
        locked.lock = 1;
        curves->GetLayers()->Add(locked, FALSE);
        Line(0)->color = 1;
        Line(1)->color = 3;
        Line(2)->color = 3;
        view->UpdateLayerCombo();
        view->UpdateTransparencyCombo();
        view->UpdateRegionColorCombo();
        view->UpdateCombosFromSelection(TRUE);
    }
    ~FormatCombosTest() override { CadFormatCombos() = {}; }
    void Select(std::initializer_list<int> indices)
    {
        for (CCadObject* o : *curves)
            o->flags &= static_cast<BYTE>(~CADOBJ_SELECTED);
        for (int i : indices)
            lines[static_cast<size_t>(i)]->flags |= CADOBJ_SELECTED;
    }
    CCadObject* Line(int i) { return lines[static_cast<size_t>(i)]; }
    void Choose(CComboBoxSuper& combo, int value)
    {
        for (int i = 0; i < combo.count(); ++i)
            if (combo.GetItemValue(i) == value)
            {
                combo.setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no item " << value;
    }
    // The colour recorded for the object in the step being made or the last one closed.
    int RecordedColor(int id)
    {
        CCadDrawing* d = view->GetDrawing();
        std::vector<const CUndoStep*> steps{d->GetCurrentStep()};
        if (d->undo.GetUndoCount() > 0)
            steps.push_back(d->undo.GetUndoStep(d->undo.GetUndoCount() - 1));
        for (const CUndoStep* s : steps)
            if (s)
                for (const CUndoPropertyRecord& r : s->propertyChanges)
                    if (r.id == id && r.color != -10)
                        return r.color;
        return -10;
    }

    // Before the combos, so that they leave it before it goes.
    QWidget host;
    CComboBoxLayer layer;
    CComboBoxSuper color, regionColor, transparency;
    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CGVKCurves* curves = nullptr;
    std::vector<CCadObject*> lines;
};
} // namespace

TEST_F(FormatCombosTest, CurrentAgainstSelected)
{
    struct Case
    {
        std::vector<int> selected;
        int shownColor; // -99: no entry
    };
    view->m_dc.newColor = -1;
    for (const Case& c : {Case{{}, -1}, Case{{0}, 1}, Case{{1, 2}, 3}, Case{{0, 1}, -99}})
    {
        Select({});
        for (int i : c.selected)
            Line(i)->flags |= CADOBJ_SELECTED;
        view->UpdateCombosFromSelection(FALSE);
        if (c.shownColor == -99)
            EXPECT_EQ(color.currentIndex(), -1);
        else
            EXPECT_EQ(color.GetItemValue(color.currentIndex()), c.shownColor) << c.selected.size();
        EXPECT_EQ(layer.GetItemValue(layer.currentIndex()), 0);
    }
}

// Nothing selected: the choice is the current colour. Two selected lines of different
// colours: both turn blue in one step, the current colour stays.
TEST_F(FormatCombosTest, ChoicesSetCurrentOrChangeTheSelection)
{
    view->m_dc.newColor = -1;
    Select({});
    Choose(color, 1);
    view->OnColorComboChosen();
    EXPECT_EQ(view->m_dc.newColor, 1);
    EXPECT_EQ(RecordedColor(Line(0)->id), -10);

    Select({0, 1});
    view->UpdateCombosFromSelection(FALSE);
    Choose(color, 5);
    view->OnColorComboChosen();
    EXPECT_EQ(Line(0)->color, 5);
    EXPECT_EQ(Line(1)->color, 5);
    EXPECT_EQ(Line(2)->color, 3);
    EXPECT_EQ(view->m_dc.newColor, 1);
    EXPECT_EQ(RecordedColor(Line(0)->id), 1);
    EXPECT_EQ(RecordedColor(Line(1)->id), 3);
    // The combo follows the selection again.
    EXPECT_EQ(color.GetItemValue(color.currentIndex()), 5);
}

TEST_F(FormatCombosTest, LockedLayersAndNoChange)
{
    const int locked = curves->GetLayers()->FindByName("locked");
    Line(1)->layer = static_cast<std::int16_t>(locked);
    // Already the colour: no undo step, and the choice stays the current colour.
    Select({2});
    Choose(color, 3);
    view->OnColorComboChosen();
    EXPECT_EQ(RecordedColor(Line(2)->id), -10);
    EXPECT_EQ(view->m_dc.newColor, 3);
    // Line 1 is on a locked layer: it keeps its colour and leaves the selection.
    Select({1, 2});
    Choose(color, 4);
    view->OnColorComboChosen();
    EXPECT_EQ(Line(1)->color, 3);
    EXPECT_FALSE(Line(1)->IsSelected());
    EXPECT_EQ(Line(2)->color, 4);
    EXPECT_TRUE(Line(2)->IsSelected());
    EXPECT_EQ(RecordedColor(Line(2)->id), 3);
    EXPECT_EQ(RecordedColor(Line(1)->id), -10);
    // A choice with the layer combo and no selection makes the layer current.
    Select({});
    Choose(layer, locked);
    view->OnLayerComboChosen();
    EXPECT_EQ(curves->GetLayers()->GetCurrent(), locked);
}

TEST_F(FormatCombosTest, TransparencyItemsAndFocus)
{
    ASSERT_EQ(transparency.count(), 29);
    EXPECT_EQ(transparency.itemText(0), "0%");
    EXPECT_EQ(transparency.itemText(17), "85%");
    EXPECT_EQ(transparency.itemText(18), "90%");
    EXPECT_EQ(transparency.itemText(28), "100%");
    EXPECT_EQ(transparency.GetItemValue(19), 91);
    EXPECT_EQ(regionColor.GetItemValue(0), -1);
    EXPECT_EQ(regionColor.GetItemValue(regionColor.count() - 1), -4);
    view->OnFormatComboCloseUp();
    QApplication::processEvents();
    EXPECT_TRUE(view->GetCommandPane()->hasFocus() || QApplication::focusWidget() == view->GetCommandPane());
}

TEST_F(FormatCombosTest, Screenshot)
{
    Select({0, 1});
    view->UpdateCombosFromSelection(FALSE);
    auto* row = new QHBoxLayout(&host);
    layer.setMinimumWidth(250);
    for (QComboBox* c : std::initializer_list<QComboBox*>{&layer, &color, &regionColor, &transparency})
        row->addWidget(c);
    color.setMinimumWidth(140);
    host.resize(700, 40);
    host.show();
    QApplication::processEvents();
    host.grab().save(QString::fromStdString(ArtifactsFolder() + "format_combos.png"));
    Select({1});
    view->UpdateCombosFromSelection(FALSE);
    QApplication::processEvents();
    host.grab().save(QString::fromStdString(ArtifactsFolder() + "format_combos_one_selected.png"));
}
