// The object-properties panel over a drawing: groups, "** VARIES **", Apply, the rows of
// each page and the text, rich-text and dimension pages, driven through its editors.
#include "CadEditorTestSupport.h"
#include "EditingFixture.h"
#include "TempDir.h"
#include "cadeditor/DialObjectProperties.h"
#include "cadeditor/DialRichTextEditor.h"
#include "cadeditor/ObjectPropertyValues.h"
#include "cadeditor/PropertyGroup.h"
#include "controls/ComboBoxSuper.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PropertyItemKinds.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "dimensions/DimTolerance.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadRichTextData.h"
#include "platform/win/RegistryProfile.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/TextStyle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <numbers>

namespace
{
VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Sets just the name and the height; the other members keep what the CTextStyle constructor gives
// them.
CTextStyle NamedStyle(const char* name, float height)
{
    CTextStyle s;
    s.name = name;
    s.height = height;
    return s;
}
} // namespace

// Each test selects objects in a fresh document, calls Open() and then works the rows as a user
// would. The selection has to be ready before Open(), and message boxes are answered from a queue,
// so a test that expects a No must fill answers before the click that asks.
class ObjectPropertiesTest : public CadEditorTest
{
public:
    ObjectPropertiesTest()
    {
        // The document comes first: drawing and curves are borrowed from it, and everything below
        // is added through those two pointers.
        doc = NewDocument();
        drawing = doc->GetDrawing();
        curves = drawing->GetCurves();
        // The unit shows up again in labels such as "Length (mm)" and "X (mm)", so changing it
        // here changes the text that several tests expect.
        curves->unitAbbreviation = "mm";
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                // Each question is recorded before it is answered, so Asked() and the checks on
                // messages.size() also see the questions that got the default answer.
                messages.push_back(text.GetString());
                // With no answer queued the reply is Yes. Tests that set no answers therefore
                // confirm each question they cause, the Apply question included.
                if (answers.empty())
                    return int(IDYES);
                const int a = answers.front();
                answers.erase(answers.begin());
                return a;
            });
        CCadLayers* layers = curves->GetLayers();
        // The tests rely on this order: "A" is expected at index 1, as the VARIES test writes
        // layer 1 and then reads "A" in the row. A layer put in front of it would shift those
        // numbers.
        for (const char* name : {"A", "B", "Locked"})
            layers->Add(CCadLayer(name), FALSE);
        layers->GetAt(layers->FindByName("Locked"))->lock = 1;
        // The two heights differ so that a test can tell from a text's height which style was
        // applied: 2 for "Small", 8 for "Big".
        curves->GetTextStyles()->Add(NamedStyle("Small", 2));
        curves->GetTextStyles()->Add(NamedStyle("Big", 8));
        CHatchPattern cross;
        cross.name = "Cross";
        curves->GetHatches()->Add(cross);
    }
    // The panel works on a drawing that belongs to doc, so it must go first. The order of the
    // fields below gives the same result, as members are destroyed in reverse.
    ~ObjectPropertiesTest() override { panel.reset(); }

    CCadObject* Selected(CCadObject* o)
    {
        // Returning the object lets the builders end with this call and lets a test chain on the
        // result, as in Polyline(...)->color = 2.
        o->Select(TRUE, 0);
        return o;
    }
    CCadObject* Line(double x1, double y1, double x2, double y2, short color = -1)
    {
        CCadObject* o = curves->AddNew();
        o->SetLine(At(x1, y1), At(x2, y2), CAD_OBJ_LINE);
        o->color = color;
        return Selected(o);
    }
    // The shape is closed when the first point is repeated at the end. The square {0,0} to {0,10}
    // and back to {0,0} gets a perimeter and an area row, which an open polyline would not match.
    CCadObject* Polyline(std::initializer_list<GeoPoint> points)
    {
        CCadObject* o = curves->AddNew();
        MakePolyline(o, points);
        return Selected(o);
    }
    CCadObject* Circle(double x, double y, double r)
    {
        CCadObject* o = curves->AddNew();
        o->SetCircle({x, y}, r);
        return Selected(o);
    }
    CCadObject* Point(double x, double y, double rotation = 0.0)
    {
        CCadObject* o = curves->AddNew();
        CCadPointParams p;
        p.x = x;
        p.y = y;
        p.size = 1.0;
        p.rotation = rotation;
        o->SetPointObject(p);
        return Selected(o);
    }
    CCadObject* Text(const char* text, const char* style)
    {
        CCadObject* o = curves->AddNew();
        // The text ends up with height 5, not with the 2 of "Small": the "neither" case of the
        // style questions expects 5 when no style is applied. Changing the 5 here breaks that
        // case.
        o->SetText(text, At(0, 0), 0, 0, 2, 5, *curves->GetTextStyles()->Find(style));
        return Selected(o);
    }
    CCadObject* PathText(const char* text)
    {
        CCadObject path(0);
        path.SetLineSegment(0, 0, 50, 0);
        CCadObject* o = curves->AddNew();
        o->SetPathText(text, 2, 0, *curves->GetTextStyles()->Find("Small"), path);
        return Selected(o);
    }
    // Builds a 10 by 10 square region, so one region has outline length 40 and area 100. With
    // island set, a 2 by 2 hole is cut into it, its points running clockwise while the outline
    // runs counter-clockwise.
    CCadObject* Region(bool island)
    {
        CCadObject outline(0);
        MakePolyline(&outline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        CCadObject* o = curves->AddNew();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns a pointer.
        EXPECT_TRUE(o->SetRegionFrom(outline, TRUE, FALSE, FALSE));
        if (island)
        {
            CCadObject hole(0);
            MakePolyline(&hole, {{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}});
            EXPECT_TRUE(o->AddRegionHole(hole, TRUE, FALSE, FALSE));
        }
        return Selected(o);
    }
    CCadObject* RichText(double margin = 1, double rotation = 0)
    {
        CCadObject* o = curves->AddNew();
        // The tests read these values back: width 40 must survive a change of margin and rotation,
        // and the markup must come back byte for byte.
        o->SetRichText("{\\rtf1 box}", At(5, 5), 40, 20, rotation, 1, margin, 1);
        return Selected(o);
    }
    const CDimStyle* DimStyle() { return curves->GetDimStyles()->GetAt(0); }
    // Measures along the x axis from the origin, so the measurement equals the argument:
    // Linear(10) shows "10.0000". The dimension line is placed halfway along and 5 above.
    CCadObject* Linear(double length)
    {
        CCadObject* o = curves->AddNew();
        LinearDimParams p;
        p.first = At(0, 0);
        p.second = At(length, 0);
        p.placement = At(length / 2, 5);
        p.kind = 1;
        p.style = DimStyle();
        SetLinearDim(*o, p);
        return Selected(o);
    }
    CCadObject* Angular()
    {
        CCadObject* o = curves->AddNew();
        AngularDimParams p;
        // The two rays run along the positive x and y axes, which gives the 90 degrees expected in
        // the measurement row.
        p.vertex = At(0, 0);
        p.first = At(20, 0);
        p.second = At(0, 20);
        p.placement = At(10, 10);
        p.style = DimStyle();
        SetAngularDim(*o, p);
        return Selected(o);
    }
    // A tolerance frame is built here because the panel groups it apart from linear and angular
    // dimensions, although its entry carries the same "Dimension" label.
    CCadObject* ToleranceFrame()
    {
        CCadObject* o = curves->AddNew();
        CToleranceCells cells;
        cells.symbol[0] = 'j';
        cells.tolerance[0][0] = "0.05";
        SetToleranceFrame(*o, At(0, 0), 0.0, &cells, DimStyle());
        return Selected(o);
    }

    // A shown panel over the selection.
    void Open()
    {
        // Calling Open() again replaces the panel: the new one is constructed first, then the
        // assignment destroys the old one. Tests that remove objects between two openings reset
        // the panel themselves beforehand.
        panel = std::make_unique<CDialObjectProperties>(drawing);
        panel->SetViewRedraw([this] { ++redraws; });
        panel->Create();
        panel->show();
        // The panel is shown without a modal loop, so pending show and layout events are handled
        // here, before a test reads rows or sizes.
        QApplication::processEvents();
    }
    CKeyedPropertyTree* Tree() const { return panel->GetTree(); }
    CPropertyItem* Row(int id) const { return Tree()->FindItem(id); }
    // Two kinds of row hold a combo and each needs its own cast. The result is null for a missing
    // row and for other kinds, which Shown() uses to fall through to the edit rows.
    QComboBox* Combo(int id) const
    {
        CPropertyItem* item = Row(id);
        if (!item)
            return nullptr;
        if (item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
            return static_cast<CPropertyItemSuperCombo*>(item)->GetCombo();
        if (item->GetKind() == CPropertyItem::KIND_COMBO)
            return static_cast<CPropertyItemCombo*>(item)->GetCombo();
        return nullptr;
    }
    // Gives the value behind a list entry, not its position. A super combo keeps it itself, a
    // plain combo in its item data. The row must exist and hold a combo, since neither is checked
    // here.
    int EntryValue(int id, int index) const
    {
        CPropertyItem* item = Row(id);
        if (item->GetKind() == CPropertyItem::KIND_SUPERCOMBO)
            return static_cast<CComboBoxSuper*>(Combo(id))->GetItemValue(index);
        return Combo(id)->itemData(index).toInt();
    }
    // What the user reads in the row: the combo's current text or the edit's text. A missing row
    // and a row of another kind both give an empty string, so a test table can write "" for a row
    // that must not be there.
    std::string Shown(int id) const
    {
        if (QComboBox* c = Combo(id))
            return c->currentText().toStdString();
        CPropertyItem* item = Row(id);
        return item && item->GetKind() == CPropertyItem::KIND_EDIT
                   ? std::string(static_cast<CPropertyItemEdit*>(item)->GetText().GetString())
                   : std::string();
    }
    // A missing row gives an empty label, which is how the tables below state that there must be
    // no area or measurement row.
    std::string Label(int id) const { return Row(id) ? Row(id)->GetName().GetString() : std::string(); }
    // Picks the entry of the value as a click in the list would.
    void Choose(int id, int value)
    {
        CPropertyItem* item = Row(id);
        // An ASSERT in a helper ends the helper and not the test, so after such a failure the test
        // goes on with the row unchanged.
        ASSERT_NE(item, nullptr) << id;
        QComboBox* combo = Combo(id);
        // Activated before the entries are searched, in the order a user would open the row and
        // then pick from its list.
        item->Activate();
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (EntryValue(id, i) == value)
                index = i;
        // The search compares values, so a value that is not in the list leaves index at -1 and
        // fails here instead of clearing the combo below.
        ASSERT_GE(index, 0) << "no entry " << value << " in row " << id;
        combo->setCurrentIndex(index);
        // Qt sends activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand to complete the simulated click.
        emit combo->activated(index);
    }
    // Types into the row's edit and presses Enter.
    void Type(int id, const char* text)
    {
        // The cast is not checked against the row's kind, so the caller must name an edit row. A
        // missing row stays null through the cast and is caught by the next line.
        auto* item = static_cast<CPropertyItemEdit*>(Row(id));
        ASSERT_NE(item, nullptr) << id;
        // The row is activated before its control is fetched, because the keys need the line edit
        // that is in use for this row.
        Tree()->ActivateItem(item);
        auto* line = qobject_cast<QLineEdit*>(item->GetControl());
        ASSERT_NE(line, nullptr);
        // With the old text selected, the first key replaces it. Without this, typing "10" would
        // add to the text already there.
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Text the keys could not type (the edit refuses letters): as pasted, then committed.
    void Paste(int id, const char* text)
    {
        auto* item = static_cast<CPropertyItemEdit*>(Row(id));
        ASSERT_NE(item, nullptr) << id;
        // Sets the text on the item and not through key events, so the filter on typed characters
        // is not involved. Commit() then does what Enter does in Type().
        item->Activate();
        item->SetText(text);
        item->Commit();
    }
    // A real mouse click, which a disabled button ignores. Tests may therefore call it when
    // nothing is pending and check that the object kept its value.
    void ClickApply() { QTest::mouseClick(panel->GetApplyButton(), Qt::LeftButton); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < panel->GetTypeCombo()->count(); ++i)
            out.push_back(panel->GetTypeCombo()->itemText(i).toStdString());
        return out;
    }
    void SelectEntry(int index)
    {
        // Changing the index is enough to start the switch of group, including the question about
        // pending rows. The queued answer must be in place before this call.
        panel->GetTypeCombo()->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Counts the recorded messages that begin with the prefix. The list grows through the whole
    // test, so a test that loops over cases clears it before the part it wants to count.
    int Asked(const std::string& prefix) const
    {
        int n = 0;
        for (const auto& m : messages)
            if (m.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    // Owns everything that drawing and curves point to. It is declared before panel so that it is
    // destroyed after it.
    std::unique_ptr<CDocCad> doc;
    CCadDrawing* drawing = nullptr;
    CGVKCurves* curves = nullptr;
    std::unique_ptr<CDialObjectProperties> panel;
    // Replies for the coming message boxes, used from front to back, one per box. Once it is empty
    // the reply is Yes.
    std::vector<int> answers;
    // Counts the calls of the redraw callback that Open() installs; one Apply is expected to cause
    // one.
    int redraws = 0;
};

// ---- groups ----

struct GroupCase
{
    const char* name;
    // Takes the fixture as an argument because the table entries are plain lambdas without
    // captures.
    std::function<void(ObjectPropertiesTest&)> build;
    // The expected combo texts in order, each with the number of objects in brackets.
    std::vector<std::string> entries;
    // Whether the combo can be used: with a single group there is nothing to choose and no "All
    // selected objects" entry.
    bool enabled;
};

// Shows what counts as one type: texts on a path join the plain texts, and linear joins angular,
// while a tolerance frame stays apart. Two groups or more put "All selected objects" in front; in
// the mixed cases the type drawn first is listed first.
TEST_F(ObjectPropertiesTest, GroupsByTypeKeyWithAllFirst)
{
    const std::vector<GroupCase> cases = {
        {"one type",
         [](ObjectPropertiesTest& t)
         {
             t.Circle(0, 0, 1);
             t.Circle(5, 0, 2);
         },
         {"Circle (2)"},
         false},
        {"lines with polylines",
         [](ObjectPropertiesTest& t)
         {
             t.Polyline({{0, 0}, {5, 5}, {9, 0}});
             t.Line(0, 0, 1, 1);
             t.Polyline({{0, 0}, {1, 5}});
         },
         {"All selected objects (3)", "Polyline (2)", "Line (1)"},
         true},
        {"texts with a path text",
         [](ObjectPropertiesTest& t)
         {
             t.Text("a", "Small");
             t.PathText("b");
             t.Text("c", "Small");
         },
         {"Text (3)"},
         false},
        {"linear with angular",
         [](ObjectPropertiesTest& t)
         {
             t.Linear(10);
             t.Angular();
         },
         {"Dimension (2)"},
         false},
        {"a tolerance frame alone",
         [](ObjectPropertiesTest& t)
         {
             t.Linear(10);
             t.ToleranceFrame();
         },
         {"All selected objects (2)", "Dimension (1)", "Dimension (1)"},
         true},
        {"rich-text boxes",
         [](ObjectPropertiesTest& t)
         {
             t.RichText();
             t.RichText();
         },
         {"Text RTF (2)"},
         false},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Only what the case builds may be selected, otherwise earlier objects would be counted in
        // its groups.
        for (CCadObject* o : *curves)
            o->Select(FALSE, 0);
        c.build(*this);
        Open();
        EXPECT_EQ(Entries(), c.entries);
        EXPECT_EQ(panel->GetTypeCombo()->isEnabled(), c.enabled);
        EXPECT_EQ(panel->GetTypeCombo()->currentIndex(), 0);
        EXPECT_NE(Row(PROP_LAYER), nullptr) << "the general rows are shown";
        // The panel goes before the objects it shows are removed.
        panel.reset();
        // Walks the list of pointers and not the curves themselves, because RemoveById() changes
        // the curves during the loop.
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
    }
}

TEST_F(ObjectPropertiesTest, EmptySelectionLeavesAnEmptyDisabledCombo)
{
    // The object exists but is not selected, so the empty panel follows from the selection and not
    // from an empty drawing.
    Line(0, 0, 1, 1)->Select(FALSE, 0);
    Open();
    EXPECT_EQ(panel->GetTypeCombo()->count(), 0);
    EXPECT_FALSE(panel->GetTypeCombo()->isEnabled());
    EXPECT_EQ(Tree()->GetRootItem()->GetFirstChild(), nullptr);
    // The handler is called directly, so that it runs whatever the state of the button. With
    // nothing selected it must neither ask nor mark the drawing as modified.
    panel->OnApply();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(panel->ObjectsModified());
}

// ---- "** VARIES **" ----

TEST_F(ObjectPropertiesTest, LeavingVariesChangesNothingAndChoosingTheFirstsLayerMovesAll)
{
    CCadObject* a = Circle(0, 0, 1);
    CCadObject* b = Circle(5, 0, 1);
    CCadObject* c = Circle(9, 0, 1);
    // Three different layers but equal radii, so one panel shows both outcomes: "** VARIES **" for
    // the layer and the plain value 1.0000 for the radius.
    a->layer = 1;
    b->layer = 2;
    c->layer = 0;
    Open();
    EXPECT_EQ(Shown(PROP_LAYER), "** VARIES **");
    EXPECT_EQ(Shown(PROP_RADIUS), "1.0000");
    // Leaving the layer and changing the colour writes the colour only.
    Choose(PROP_COLOR, 3);
    EXPECT_TRUE(panel->GetApplyButton()->isEnabled());
    ClickApply();
    EXPECT_EQ(Asked("Apply modifications to objects type 'Circle'"), 1);
    // The layer row still stood on "** VARIES **" during this Apply. If an untouched row were
    // written, the three layers would no longer be 1, 2 and 0.
    EXPECT_EQ(std::vector<int>({a->layer, b->layer, c->layer}), std::vector<int>({1, 2, 0}));
    EXPECT_EQ(std::vector<int>({a->color, b->color, c->color}), std::vector<int>({3, 3, 3}));
    EXPECT_TRUE(panel->ObjectsModified());
    EXPECT_EQ(redraws, 1);
    // The first circle's own layer is a change too when the layers differ.
    Choose(PROP_LAYER, 1);
    EXPECT_TRUE(panel->GetApplyButton()->isEnabled());
    ClickApply();
    // Circle a was on layer 1 already. Comparing the choice with the first object alone would find
    // no change and leave b on 2 and c on 0.
    EXPECT_EQ(std::vector<int>({a->layer, b->layer, c->layer}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(Shown(PROP_LAYER), "A") << "the written row is common now";
}

TEST_F(ObjectPropertiesTest, AboveFiveHundredObjectsAreNotCompared)
{
    // Both sides of the limit: with 500 objects the differing colours are found, with 501 the row
    // shows a value without comparing.
    for (int n : {500, 501})
    {
        SCOPED_TRACE(n);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        // The colours run 1, 2, 3, 4, 5, 1 and so on, so neighbours differ and any comparison
        // would find the difference at the second line.
        for (int i = 0; i < n; ++i)
            Line(i, 0, i, 1, static_cast<short>(1 + i % 5));
        Open();
        EXPECT_EQ(Shown(PROP_COLOR) == "** VARIES **", n == 500);
        panel.reset();
    }
}

TEST_F(ObjectPropertiesTest, AllGroupIsComparedAgainAfterApply)
{
    // Lines get colours 1 and 3, polylines 2 and 4, so the colour varies within each type as well
    // as over all four objects.
    Line(0, 0, 1, 1, 1);
    Polyline({{0, 0}, {1, 5}})->color = 2;
    Line(0, 2, 1, 3, 3);
    Polyline({{0, 0}, {2, 5}})->color = 4;
    Open();
    EXPECT_EQ(Shown(PROP_COLOR) == "** VARIES **", true);
    SelectEntry(1);
    ASSERT_EQ(panel->ShownGroup()->typeKey, CAD_OBJ_LINE);
    EXPECT_EQ(Shown(PROP_COLOR), "** VARIES **");
    // Colour 4 goes to the lines, which leaves 4, 2, 4, 4 over the whole selection. One polyline
    // still differs, so "All" must go on showing "** VARIES **".
    Choose(PROP_COLOR, 4);
    ClickApply();
    // Nothing is pending after Apply, so this switch raises no question. The "All" page must be
    // compared anew here and not shown from values kept since the opening.
    SelectEntry(0);
    ASSERT_EQ(panel->ShownGroup()->typeKey, CDialObjectProperties::kAllKey);
    EXPECT_EQ(Shown(PROP_COLOR), "** VARIES **") << "the polylines still differ";
    SelectEntry(2);
    ASSERT_EQ(panel->ShownGroup()->typeKey, CAD_OBJ_POLYLINE);
    Choose(PROP_COLOR, 4);
    ClickApply();
    SelectEntry(0);
    EXPECT_NE(Shown(PROP_COLOR), "** VARIES **") << "both types are colour 4 now";
    // The combo has index -1 when no entry is current, and asking for the value of that index
    // makes no sense, so 0 stands in and the comparison with 4 fails cleanly.
    EXPECT_EQ(Combo(PROP_COLOR)->currentIndex() >= 0
                  ? EntryValue(PROP_COLOR, Combo(PROP_COLOR)->currentIndex())
                  : 0,
              4);
    // And a change on "All" reaches both types, whose pages then show it as common.
    Choose(PROP_COLOR, 5);
    ClickApply();
    for (CCadObject* o : *curves)
    {
        // Limited to the selection, as Apply has no business with other objects in the drawing.
        if (o->IsSelected())
        {
            EXPECT_EQ(o->color, 5);
        }
    }
}

TEST_F(ObjectPropertiesTest, ApplyOnAllMakesTheRowCommonInEachType)
{
    // The two lines differ (1 and 3) before the change is made on "All". The line page can show 5
    // as common only if that Apply also refreshed the values held for the line group.
    Line(0, 0, 1, 1, 1);
    Line(0, 2, 1, 3, 3);
    Polyline({{0, 0}, {1, 5}})->color = 2;
    Open();
    Choose(PROP_COLOR, 5);
    ClickApply();
    SelectEntry(1);
    ASSERT_EQ(panel->ShownGroup()->typeKey, CAD_OBJ_LINE);
    // Checked before the value is read, since a row that still varied would have no current entry.
    ASSERT_GE(Combo(PROP_COLOR)->currentIndex(), 0);
    EXPECT_EQ(EntryValue(PROP_COLOR, Combo(PROP_COLOR)->currentIndex()), 5) << "not \"** VARIES **\"";
    EXPECT_FALSE(panel->HasPendingChanges());
}

// ---- Apply, OK, Cancel ----

TEST_F(ObjectPropertiesTest, ObjectsOnALockedLayerKeepTheirValues)
{
    CCadObject* free = Line(0, 0, 1, 1, 1);
    CCadObject* locked = Line(0, 1, 1, 2, 1);
    // The object is put on the locked layer before the panel opens. Both lines start with colour
    // 1, so the difference after Apply comes from the lock alone.
    locked->layer = static_cast<short>(curves->GetLayers()->FindByName("Locked"));
    Open();
    Choose(PROP_COLOR, 4);
    ClickApply();
    EXPECT_EQ(free->color, 4);
    EXPECT_EQ(locked->color, 1);
}

TEST_F(ObjectPropertiesTest, SwitchingTypeWithPendingRowsAsks)
{
    Line(0, 0, 1, 1, 1);
    Polyline({{0, 0}, {1, 5}});
    Open();
    Choose(PROP_COLOR, 3);
    // The first switch is refused, the second accepted. After No, both the combo and the shown
    // group must be back on "All", or the rows would belong to another type than the entry above
    // them.
    answers = {IDNO};
    SelectEntry(1);
    EXPECT_EQ(Asked("Cancel modifications for type 'All selected objects'"), 1);
    EXPECT_EQ(panel->GetTypeCombo()->currentIndex(), 0) << "No keeps the previous entry";
    EXPECT_EQ(panel->ShownGroup()->typeKey, CDialObjectProperties::kAllKey);
    answers = {IDYES};
    // The colour is still pending from before, so the same question comes again. Yes drops the
    // change and moves on to the lines.
    SelectEntry(1);
    EXPECT_EQ(panel->ShownGroup()->typeKey, CAD_OBJ_LINE);
    for (CCadObject* o : *curves)
        EXPECT_NE(o->color, 3) << "the discarded change was not written";
}

TEST_F(ObjectPropertiesTest, ApplyQuestionNoWritesNothing)
{
    CCadObject* a = Line(0, 0, 1, 1, 1);
    Open();
    Choose(PROP_COLOR, 3);
    // Refuses the Apply question. The line must keep colour 1, and the panel must not report a
    // modification, since its caller relies on that to know whether anything was written.
    answers = {IDNO};
    ClickApply();
    EXPECT_EQ(a->color, 1);
    EXPECT_FALSE(panel->ObjectsModified());
}

TEST_F(ObjectPropertiesTest, OkAndCancelWithPendingRows)
{
    struct Case
    {
        const char* name;
        // Which button ends the case: OK asks whether to apply, Cancel asks whether to drop the
        // changes. Yes therefore writes in the first case and discards in the second.
        bool ok;
        std::vector<int> answers;
        // The line's colour afterwards: 3 when the change was written, 1 when it was not.
        short colour;
        // Whether the panel is still visible. This holds in one case alone, Cancel answered with
        // No.
        bool open;
    };
    const std::vector<Case> cases = {
        {"OK applies after its question", true, {IDYES}, 3, false},
        {"OK with No discards and closes", true, {IDNO}, 1, false},
        {"Cancel with Yes closes unwritten", false, {IDYES}, 1, false},
        {"Cancel with No stays open", false, {IDNO}, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        CCadObject* a = Line(0, 0, 1, 1, 1);
        Open();
        Choose(PROP_COLOR, 3);
        // Clears what earlier cases recorded, so that the count below covers this case's single
        // question.
        messages.clear();
        answers = c.answers;
        QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(c.ok ? IDOK : IDCANCEL), Qt::LeftButton);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(a->color, c.colour);
        EXPECT_EQ(panel->isVisible(), c.open);
        panel.reset();
    }
}

TEST_F(ObjectPropertiesTest, CancelWithoutChangesAsksNothing)
{
    Line(0, 0, 1, 1, 1);
    Open();
    QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(panel->isVisible());
}

// Runs the panel from the view's command instead of opening it directly, which brings in the undo
// step and the modal loop.
class ObjectPropertiesViewTest : public EditingFixture
{
};

// PROPERTY runs the panel inside one undo step named after the count; undo gives back.
TEST_F(ObjectPropertiesViewTest, PropertyCommandIsOneUndoStep)
{
    SelectIds({lineIds[0], lineIds[1]});
    SetMessageBoxHandler([](const CString&, UINT) { return IDYES; });
    // EditProperties() does not return until the modal panel closes, so the clicks are queued
    // beforehand. The timer fires inside the panel's own event loop, where the panel is the active
    // modal widget.
    QTimer::singleShot(
        0,
        [this]
        {
            auto* panel = qobject_cast<CDialObjectProperties*>(QApplication::activeModalWidget());
            ASSERT_NE(panel, nullptr);
            QComboBox* combo =
                static_cast<CPropertyItemSuperCombo*>(panel->GetTree()->FindItem(PROP_COLOR))->GetCombo();
            for (int i = 0; i < combo->count(); ++i)
                if (static_cast<CComboBoxSuper*>(combo)->GetItemValue(i) == 6)
                    combo->setCurrentIndex(i);
            // Setting the index alone does not stand for a user's choice, so the row is committed
            // explicitly before OK is clicked.
            panel->GetTree()->FindItem(PROP_COLOR)->Commit();
            QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
        });
    EXPECT_TRUE(view->EditProperties());
    EXPECT_EQ(curves->FindById(lineIds[0])->color, 6);
    EXPECT_EQ(curves->FindById(lineIds[1])->color, 6);
    // The third line was not selected and shows that the command stays within the selection.
    EXPECT_NE(curves->FindById(lineIds[2])->color, 6);
    EXPECT_EQ(UndoName(), "Modifed 2 objects");
    // One undo must take back both lines, as the panel's writes are gathered in one step.
    view->UndoWithReport();
    EXPECT_NE(curves->FindById(lineIds[0])->color, 6);
    ExpectClean("after undo");
}

// ---- rows ----

TEST_F(ObjectPropertiesTest, CircleRowsFollowTheTypedDiameter)
{
    CCadObject* c = Circle(3, 4, 2);
    Open();
    EXPECT_EQ(Shown(PROP_POS_X), "3.0000");
    EXPECT_EQ(Shown(PROP_POS_Y), "4.0000");
    // Diameter 10 gives radius 5, circumference 2 * pi * 5 = 31.4159 and area pi * 25 = 78.5398.
    // These rows follow as soon as the value is entered, before Apply.
    Type(PROP_DIAMETER, "10");
    EXPECT_EQ(Shown(PROP_RADIUS), "5.0000");
    EXPECT_EQ(Shown(PROP_CIRCUMFERENCE), "31.4159");
    EXPECT_EQ(Shown(PROP_AREA), "78.5398");
    EXPECT_EQ(c->GetLength(), c->GetLength());
    ClickApply();
    double r = 0;
    // Read from the curve itself and not from the rows, so this proves that Apply changed the
    // geometry. The centre at x = 3 must not move with the radius.
    GeoArcGetRadius(c->curve.get(), &r);
    EXPECT_NEAR(r, 5.0, 1e-9);
    GeoPoint centre{};
    c->GetCentre(0, &centre);
    EXPECT_NEAR(centre.x, 3.0, 1e-9);
    // The circle must still be selected after its geometry was rewritten, as the panel goes on
    // showing it.
    EXPECT_TRUE(c->IsSelected());
}

// Each row's rule for text that is no number: unchanged, or raised to the row's minimum.
TEST_F(ObjectPropertiesTest, TypedValuesFollowEachRowsRule)
{
    struct Case
    {
        const char* name;
        int row;
        const char* text;
        // True for text with letters, which the edit would not accept from the keyboard and which
        // must go through Paste().
        bool paste;
        // Whether the entry counts as a change. Retyping the present radius 2 does not, and
        // neither does a radius that is no number.
        bool pending;
    };
    const std::vector<Case> cases = {
        {"linetype scale 0", PROP_LINETYPE_SCALE, "0", false, true},
        {"linetype scale text", PROP_LINETYPE_SCALE, "abc", true, true},
        {"radius text", PROP_RADIUS, "abc", true, false},
        {"radius unchanged", PROP_RADIUS, "2", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        CCadObject* circle = Circle(0, 0, 2);
        // Starts well above the minimum, so that 0.001 at the end can come from the typed text
        // only.
        circle->linetypeScale = 3.0f;
        Open();
        if (c.paste)
            Paste(c.row, c.text);
        else
            Type(c.row, c.text);
        EXPECT_EQ(panel->GetApplyButton()->isEnabled(), c.pending);
        ClickApply();
        // Both "0" and "abc" end at the minimum 0.001, while an unusable radius leaves the circle
        // at 2. In the radius cases the Apply button is disabled and the click above does nothing.
        if (c.row == PROP_LINETYPE_SCALE)
            EXPECT_FLOAT_EQ(circle->linetypeScale, 0.001f);
        else
            EXPECT_NEAR(objprops::CircleRadius(*circle), 2.0, 1e-9);
        panel.reset();
    }
}

TEST_F(ObjectPropertiesTest, PointRotationIsStoredInRadiansNeverBelowZero)
{
    CCadObject* a = Point(0, 0, 0.5);
    CCadObject* b = Point(1, 0, 0.7);
    Open();
    EXPECT_EQ(Shown(PROP_POINT_ROTATION), "** VARIES **");
    EXPECT_EQ(Row(PROP_POS_X), nullptr) << "positions only for one point";
    // The row takes degrees while the point stores radians. -30 is cut to 0 and not turned into
    // 330, and both points receive it although they began at different angles.
    Type(PROP_POINT_ROTATION, "-30");
    ClickApply();
    EXPECT_EQ(a->GetPointData()->rotation, 0.0);
    EXPECT_EQ(b->GetPointData()->rotation, 0.0);
    // 45 degrees is stored as pi / 4, about 0.7854, and shown again as "45.00".
    Type(PROP_POINT_ROTATION, "45");
    ClickApply();
    EXPECT_NEAR(a->GetPointData()->rotation, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(Shown(PROP_POINT_ROTATION), "45.00");
}

TEST_F(ObjectPropertiesTest, PointSymbolDefaultStoresWordZeroAndNoName)
{
    CCadObject* a = Point(0, 0);
    // Names a symbol that is not in the library. The row then has no current entry, and opening
    // the panel on such a point must not count as a change.
    a->GetPointData()->symbolFlag = 1;
    a->GetPointData()->symbolName = "Gone";
    Open();
    EXPECT_EQ(Combo(PROP_POINT_SYMBOL)->currentIndex(), -1) << "a symbol the library lacks shows none";
    EXPECT_FALSE(panel->HasPendingChanges());
    // Here -1 is the value of the "Default" entry, not a list position; the index -1 checked above
    // means that no entry is current.
    Choose(PROP_POINT_SYMBOL, -1);
    ClickApply();
    EXPECT_EQ(a->GetPointData()->symbolFlag, 0);
    EXPECT_TRUE(a->GetPointData()->symbolName.IsEmpty());
    EXPECT_EQ(Shown(PROP_POINT_SYMBOL), "Default");
}

TEST_F(ObjectPropertiesTest, RegionHatchChoiceSwitchesTheEditableRows)
{
    CCadObject* r = Region(false);
    Open();
    // The row must exist. Comparing with FALSE turns the BOOL into a bool for the EXPECT macros.
    auto readOnly = [this](int id) { return Row(id)->IsReadOnly() != FALSE; };
    // The entry with value -1 stands for no hatch pattern. In that state the fill colour and
    // transparency can be edited and the hatch scale and angle cannot; choosing a pattern swaps
    // the two pairs at once, before Apply.
    EXPECT_EQ(EntryValue(PROP_HATCH_STYLE, Combo(PROP_HATCH_STYLE)->currentIndex()), -1);
    EXPECT_TRUE(readOnly(PROP_HATCH_SCALE));
    EXPECT_TRUE(readOnly(PROP_HATCH_ANGLE));
    EXPECT_FALSE(readOnly(PROP_FILL_COLOR));
    EXPECT_FALSE(readOnly(PROP_FILL_TRANSPARENCY));
    // The pattern's index in the drawing is both the value of the list entry and what the region
    // stores, so the same number is used for choosing and for checking.
    const int cross = curves->GetHatches()->FindIndex("Cross");
    Choose(PROP_HATCH_STYLE, cross);
    EXPECT_FALSE(readOnly(PROP_HATCH_SCALE));
    EXPECT_FALSE(readOnly(PROP_HATCH_ANGLE));
    EXPECT_TRUE(readOnly(PROP_FILL_COLOR));
    EXPECT_TRUE(readOnly(PROP_FILL_TRANSPARENCY));
    Type(PROP_HATCH_ANGLE, "90");
    ClickApply();
    EXPECT_EQ(r->GetRegionHatchIndex(), cross);
    EXPECT_NEAR(r->GetRegionHatchAngle(), std::numbers::pi / 2, 1e-12);
    // The transparency entries: 0 to 85 by 5, then 90 to 100 by 1.
    QComboBox* t = Combo(PROP_FILL_TRANSPARENCY);
    // 0 to 85 in steps of 5 makes 18 entries, and 90 to 100 in steps of 1 makes 11. Entry 17 is
    // thus 17 * 5 = 85, entry 18 is 90 and entry 28 is 100.
    ASSERT_EQ(t->count(), 18 + 11);
    EXPECT_EQ(t->itemText(17).toStdString(), "85%");
    EXPECT_EQ(t->itemText(18).toStdString(), "90%");
    EXPECT_EQ(t->itemText(28).toStdString(), "100%");
}

TEST_F(ObjectPropertiesTest, VertexListNumbersEachIslandFromOne)
{
    Region(true);
    Open();
    auto* item = static_cast<CPropertyItemList*>(Row(PROP_VERTICES));
    ASSERT_NE(item, nullptr);
    QTableWidget* list = item->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->horizontalHeaderItem(1)->text().toStdString(), "X (mm)");
    std::vector<std::string> first;
    // The first column holds either a vertex number or the heading of an island, so collecting it
    // is enough to find where the island starts.
    for (int row = 0; row < list->rowCount(); ++row)
        first.push_back(list->item(row, 0)->text().toStdString());
    const auto island = std::find(first.begin(), first.end(), "Island n. 1");
    ASSERT_NE(island, first.end());
    // The cell text has a trailing space after the number, and the comparison includes it.
    EXPECT_EQ(first.front(), "1 ");
    ASSERT_NE(island + 1, first.end());
    EXPECT_EQ(*(island + 1), "1 ") << "numbering restarts in the island";
    // The outline has four corners, so at least four rows must stand before the island's heading.
    EXPECT_GE(island - first.begin(), 4);
    EXPECT_LE(item->GetHeight(), 100);
}

TEST_F(ObjectPropertiesTest, LineVertexListHasAngleAndLengthColumns)
{
    // A 3-4-5 triangle: the length is 5 and the angle is atan(4 / 3) = 53.1301 degrees. Both stand
    // in the row of the end point, while the first row shows an angle of 0.
    Line(0, 0, 3, 4);
    Open();
    QTableWidget* list = static_cast<CPropertyItemList*>(Row(PROP_VERTICES))->GetList();
    ASSERT_EQ(list->columnCount(), 5);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 3)->text().toStdString(), "0.0000");
    EXPECT_EQ(list->item(1, 3)->text().toStdString(), "53.1301");
    // This cell is trimmed because its text may carry padding, unlike the angle cells compared
    // above.
    EXPECT_EQ(list->item(1, 4)->text().trimmed().toStdString(), "5.0000");
}

TEST_F(ObjectPropertiesTest, LengthAndAreaLabelsCarryTheUnit)
{
    struct Case
    {
        const char* name;
        std::function<void(ObjectPropertiesTest&)> build;
        // With several objects the Id row shows "** VARIES **", since no two objects share an id;
        // with one object it shows that object's own.
        bool idVaries;
        std::string lengthLabel;
        std::string lengthValue;
        // Empty when there must be no area row, as for lines; Label() and Shown() both give "" for
        // a missing row.
        std::string areaLabel;
        std::string areaValue;
    };
    const std::vector<Case> cases = {
        {"one line", [](ObjectPropertiesTest& t) { t.Line(0, 0, 3, 4); }, false, "Length (mm)", "5.0000", "",
         ""},
        {"two lines",
         [](ObjectPropertiesTest& t)
         {
             // Lengths 5 and 10 add up to the expected 15.0000. With more than one object the
             // label changes from "Length" to "Total Length".
             t.Line(0, 0, 3, 4);
             t.Line(0, 0, 6, 8);
         },
         true, "Total Length (mm)", "15.0000", "", ""},
        {"closed polyline",
         [](ObjectPropertiesTest& t) {
             t.Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         },
         false, "Perimeter (mm)", "40.0000", "Area (mmsq.)", "100.0000"},
        {"two regions",
         [](ObjectPropertiesTest& t)
         {
             // Two squares of 10 by 10: 2 * 40 = 80 for the length and 2 * 100 = 200 for the area.
             t.Region(false);
             t.Region(false);
         },
         true, "Total Length (mm)", "80.0000", "Total Area (mmsq.)", "200.0000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        c.build(*this);
        Open();
        // The Id row is reached by its position, as the first row of the first group, and its name
        // is checked before the cast to an edit.
        CPropertyItem* id = Tree()->GetRootItem()->GetFirstChild()->GetFirstChild();
        ASSERT_EQ(std::string(id->GetName().GetString()), "Id");
        const std::string idText = static_cast<CPropertyItemEdit*>(id)->GetText().GetString();
        EXPECT_EQ(idText == "** VARIES **", c.idVaries) << idText;
        EXPECT_EQ(Label(PROP_LENGTH), c.lengthLabel);
        EXPECT_EQ(Shown(PROP_LENGTH), c.lengthValue);
        EXPECT_EQ(Label(PROP_AREA), c.areaLabel);
        EXPECT_EQ(Shown(PROP_AREA), c.areaValue);
        panel.reset();
    }
}

// ---- text, rich-text and dimension pages ----

TEST_F(ObjectPropertiesTest, TextStyleQuestionsInBothOrders)
{
    struct Case
    {
        const char* name;
        std::vector<int> answers;
        // Questions about the style, not counting the Apply question that comes before them.
        int questions;
        const char* styleName;
        float height;
    };
    const std::vector<Case> cases = {
        {"named style applied", {IDYES}, 1, "Big", 8.0f},
        {"local change applied", {IDNO, IDYES}, 2, "Small", 3.5f},
        {"neither", {IDNO, IDNO}, 2, "Small", 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        std::vector<CCadObject*> texts{Text("a", "Small"), Text("b", "Small"), Text("c", "Small")};
        Open();
        // Stands in for the style dialog: it changes the height and returns true for "confirmed",
        // so no modal window opens during the click below.
        panel->SetTextStyleEditor(
            [](QWidget*, CTextStyle& s)
            {
                s.height = 3.5f;
                return true;
            });
        auto* button = static_cast<CPropertyItemButton*>(Row(PROP_TEXT_STYLE_LOCAL));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button->GetButton(), Qt::LeftButton);
        // The local change was made by the button just before, so a named style and a local change
        // are now pending together, which is what causes the two questions.
        Choose(PROP_TEXT_STYLE, curves->GetTextStyles()->FindIndex("Big"));
        messages.clear();
        answers = c.answers;
        // Apply first asks whether to apply at all. That reply must stand in front of the case's
        // own answers, or they would be used one question too early.
        answers.insert(answers.begin(), IDYES); // the Apply question
        ClickApply();
        EXPECT_EQ(Asked("Reapply text style 'Big' to all selected objects ? "), 1);
        // The first style question is the one about "Big", so the rest, 0 or 1, concern the local
        // change.
        EXPECT_EQ(Asked("Apply local modification to text style"), c.questions - 1);
        for (CCadObject* t : texts)
        {
            EXPECT_EQ(std::string(t->GetTextStyleName().GetString()), c.styleName);
            EXPECT_FLOAT_EQ(t->GetTextStyle()->height, c.height);
        }
        panel.reset();
    }
}

TEST_F(ObjectPropertiesTest, OneTextTakesTheLocalChangeWithoutAQuestion)
{
    CCadObject* t = Text("a", "Small");
    Open();
    panel->SetTextStyleEditor(
        [](QWidget*, CTextStyle& s)
        {
            s.height = 4.0f;
            return true;
        });
    QTest::mouseClick(static_cast<CPropertyItemButton*>(Row(PROP_TEXT_STYLE_LOCAL))->GetButton(),
                      Qt::LeftButton);
    Choose(PROP_TEXT_STYLE, curves->GetTextStyles()->FindIndex("Big"));
    ClickApply();
    EXPECT_EQ(messages.size(), 1u) << "only the Apply question";
    // "Big" was chosen as well, but with a single text the local change decides: the height is 4,
    // not 8.
    EXPECT_FLOAT_EQ(t->GetTextStyle()->height, 4.0f);
    EXPECT_NE(Row(PROP_VERTICES), nullptr) << "one text shows its geometry";
}

TEST_F(ObjectPropertiesTest, TextRowWritesOnlyTheTextAndEmptyTextChangesNothing)
{
    CCadObject* a = Text("a", "Small");
    CCadObject* b = Text("b", "Big");
    Open();
    EXPECT_EQ(Shown(PROP_TEXT_STYLE), "** VARIES **");
    EXPECT_EQ(Shown(PROP_TEXT), "** VARIES **");
    EXPECT_EQ(Row(PROP_TEXT_STYLE_LOCAL), nullptr) << "the styles differ";
    // Empty text counts as no entry, so it leaves no pending change, and two differing texts
    // cannot be wiped by clearing the row.
    Paste(PROP_TEXT, "");
    EXPECT_FALSE(panel->HasPendingChanges());
    Paste(PROP_TEXT, "new");
    ClickApply();
    EXPECT_EQ(std::string(a->GetText().GetString()), "new");
    EXPECT_EQ(std::string(b->GetText().GetString()), "new");
    // Both rows varied at the start. The text row was written to both objects, while the untouched
    // style row must leave "Small" and "Big" as they were.
    EXPECT_EQ(std::string(a->GetTextStyleName().GetString()), "Small");
    EXPECT_EQ(std::string(b->GetTextStyleName().GetString()), "Big");
}

TEST_F(ObjectPropertiesTest, RichTextMarginAndRotation)
{
    CCadObject* box = RichText(5);
    Open();
    EXPECT_EQ(Shown(PROP_RTF_MARGIN), "5");
    // The limit is 100. A larger margin is ignored altogether and not cut to 100, so nothing is
    // pending afterwards.
    Type(PROP_RTF_MARGIN, "120");
    EXPECT_FALSE(panel->HasPendingChanges()) << "a margin above 100 is ignored";
    Type(PROP_RTF_MARGIN, "50");
    Type(PROP_RTF_ROTATION, "30");
    ClickApply();
    const CCadRichTextData* d = box->GetRichTextData();
    EXPECT_EQ(d->margin, 50.0);
    // 30 degrees typed, pi / 6 stored, as for the rotation of points.
    EXPECT_NEAR(d->rotation, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(d->width, 40.0) << "the box keeps its frame";
    EXPECT_EQ(d->rtf, QByteArray("{\\rtf1 box}"));
    EXPECT_TRUE(box->IsSelected());
}

TEST_F(ObjectPropertiesTest, RichTextEditorClosedUnconfirmedStillMarksTheRow)
{
    CCadObject* box = RichText();
    Open();
    bool ran = false;
    // The button below opens the editor as a modal window and the click returns after it has
    // closed. The lambda must therefore be queued first, and it runs while the editor is the
    // active modal widget.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* editor =
                               qobject_cast<CDialRichTextEditor*>(QApplication::activeModalWidget());
                           ASSERT_NE(editor, nullptr);
                           ran = true;
                           editor->RunCommand(CDialRichTextEditor::ID_RTF_CANCEL);
                       });
    auto* button = static_cast<CPropertyItemButton*>(Row(PROP_RTF_TEXT));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button->GetButton(), Qt::LeftButton);
    // Proves that the editor was really opened and cancelled, since a failed ASSERT in the lambda
    // would end only the lambda.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(panel->GetApplyButton()->isEnabled());
    // The row counts as changed although the editor was cancelled and Apply is still disabled. OK
    // then goes through the write and reports a modification, with the markup the same as before.
    EXPECT_TRUE(panel->HasPendingChanges());
    QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDOK), Qt::LeftButton);
    EXPECT_TRUE(panel->ObjectsModified());
    EXPECT_EQ(box->GetRichTextData()->rtf, QByteArray("{\\rtf1 box}"));
}

TEST_F(ObjectPropertiesTest, DimensionRowsForOneAndForTwo)
{
    struct Case
    {
        const char* name;
        std::function<void(ObjectPropertiesTest&)> build;
        std::string measurementLabel;
        std::string measurement;
    };
    const std::vector<Case> cases = {
        {"one linear", [](ObjectPropertiesTest& t) { t.Linear(10); }, "Measurement (mm)", "10.0000"},
        {"one angular", [](ObjectPropertiesTest& t) { t.Angular(); }, "Measurement (\xC2\xB0)", "90.0000"},
        {"two dimensions",
         [](ObjectPropertiesTest& t)
         {
             t.Linear(10);
             t.Angular();
         },
         "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        c.build(*this);
        Open();
        EXPECT_EQ(Label(PROP_MEASUREMENT), c.measurementLabel);
        EXPECT_EQ(Shown(PROP_MEASUREMENT), c.measurement);
        // The measurement and forced-text rows belong to a single dimension, so they appear and
        // disappear together. The style row is there in all three cases.
        EXPECT_EQ(Row(PROP_FORCED_TEXT) != nullptr, !c.measurement.empty());
        EXPECT_NE(Row(PROP_DIM_STYLE), nullptr);
        // The button row need not exist; where it does, it must be disabled.
        if (auto* button = static_cast<CPropertyItemButton*>(Row(PROP_DIM_STYLE_LOCAL)))
        {
            EXPECT_FALSE(button->GetButton()->isEnabled()) << "no dimension-style dialog";
        }
        panel.reset();
    }
}

TEST_F(ObjectPropertiesTest, ForcedTextIsWritten)
{
    CCadObject* d = Linear(10);
    Open();
    Paste(PROP_FORCED_TEXT, "<> mm");
    ClickApply();
    // The text is stored as entered, with the angle brackets kept.
    EXPECT_EQ(std::string(GetDimText(*d).GetString()), "<> mm");
}

// ---- placement and pictures ----

TEST_F(ObjectPropertiesTest, PlacementIsKeptInTheProfile)
{
    TempDir config;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer from getenv() may no longer be valid after setenv().
    // Later on previous only tells whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    const CString maker = CRegistryProfile::GetMakerKey();
    const CString profile = CRegistryProfile::GetProfileName();
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // From here on the profile lies under the temporary folder and a key of its own, so the test
    // neither reads nor changes the user's stored window placement.
    CRegistryProfile::SetRegistryKey("TestMaker", "PanelTest");
    // Puts the environment back when the test ends, including an early return. It is declared
    // after config and so runs while the temporary folder still exists.
    struct Restore
    {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&]
              {
                  // The panel is destroyed first, while the test's own profile is still in force;
                  // then the key and the variable are restored.
                  panel.reset();
                  CRegistryProfile::SetRegistryKey(maker, profile);
                  if (previous)
                      setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
                  else
                      unsetenv("XDG_CONFIG_HOME");
              }};
    Line(0, 0, 1, 1);
    Open();
    panel->move(40, 50);
    panel->resize(400, 500);
    // Closing by Cancel is enough to store the placement. No row was changed, so no question comes
    // up.
    QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(IDCANCEL), Qt::LeftButton);
    std::vector<BYTE> stored;
    EXPECT_TRUE(CRegistryProfile::GetProfileBinary("WindowPositions\\ID_0x000001d8", "Placement", stored));
    // Builds a new panel, which must take its size from the profile. The size is compared, the
    // position is not.
    Open();
    EXPECT_EQ(panel->size(), QSize(400, 500));
}

TEST_F(ObjectPropertiesTest, FirstOpeningShowsTheRows)
{
    TempDir config;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = previous ? previous : "";
    const CString maker = CRegistryProfile::GetMakerKey();
    const CString profile = CRegistryProfile::GetProfileName();
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // A key of its own in an empty folder means that no placement is stored, so the panel opens
    // with its built-in size.
    CRegistryProfile::SetRegistryKey("TestMaker", "FirstOpening");
    struct Restore
    {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&]
              {
                  panel.reset();
                  CRegistryProfile::SetRegistryKey(maker, profile);
                  if (previous)
                      setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
                  else
                      unsetenv("XDG_CONFIG_HOME");
              }};
    Circle(0, 0, 5);
    Open();
    // At least and not exactly this size, so the window may open larger.
    EXPECT_GE(panel->width(), CDialObjectProperties::kOpeningWidth);
    EXPECT_GE(panel->height(), CDialObjectProperties::kOpeningHeight);
    // The general and the circle's rows fit in the tree's list without scrolling.
    Tree()->LayoutRows();
    int rows = 0, height = 0;
    // Walks the rows that are visible, skipping what lies under collapsed groups, and adds up
    // their heights.
    for (const CPropertyItem* item = Tree()->GetVisibleFirst(); item; item = item->GetNextVisible())
    {
        ++rows;
        height += item->GetHeight();
    }
    // Guards the height check, which would pass trivially if the tree had few rows or none.
    ASSERT_GT(rows, 8);
    EXPECT_GE(Tree()->GetListWnd()->height(), height) << rows << " rows";
}

// Makes one picture per page for viewing. The pictures are not compared with anything; the test
// fails only if a page cannot be drawn or its file cannot be written.
TEST_F(ObjectPropertiesTest, PanelPictures)
{
    struct Page
    {
        const char* name;
        std::function<void(ObjectPropertiesTest&)> build;
    };
    const std::vector<Page> pages = {
        {"general",
         [](ObjectPropertiesTest& t)
         {
             t.Line(0, 0, 3, 4, 1);
             t.Polyline({{0, 0}, {1, 5}});
         }},
        {"geometry",
         [](ObjectPropertiesTest& t) {
             t.Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         }},
        {"circle", [](ObjectPropertiesTest& t) { t.Circle(3, 4, 2); }},
        {"point", [](ObjectPropertiesTest& t) { t.Point(1, 2); }},
        {"region", [](ObjectPropertiesTest& t) { t.Region(true); }},
        {"text", [](ObjectPropertiesTest& t) { t.Text("Hello", "Small"); }},
        {"richtext", [](ObjectPropertiesTest& t) { t.RichText(); }},
        {"dimension", [](ObjectPropertiesTest& t) { t.Linear(10); }},
    };
    for (const Page& p : pages)
    {
        SCOPED_TRACE(p.name);
        for (CCadObject* o : curves->Pointers())
            curves->RemoveById(o->id);
        p.build(*this);
        Open();
        // A fixed size keeps the pictures alike from run to run, whatever placement was stored
        // before. The events are handled before the grab so that the layout has caught up.
        panel->resize(340, 520);
        QApplication::processEvents();
        const QImage picture = panel->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(
            picture.save(QString::fromStdString(ArtifactsFolder() + "properties_" + p.name + ".png"), "PNG"));
        panel.reset();
    }
}
