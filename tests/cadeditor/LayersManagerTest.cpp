// The Layers manager and its layer list: new and removed layers, switches on own and
// external rows, sort modes, the current layer, ".lay" files, the cell clicks with their
// beeps, renames, and what OK and Cancel keep.
#include "CadEditorTestSupport.h"
#include "cadeditor/DialLayersManager.h"
#include "cadeditor/LayerListCtrl.h"
#include "controls/ControlBeep.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing/LayerCategories.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "tests/support/ModalRun.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// Little-endian bytes of the layer file layout, written by hand.
struct LayBytes
{
    // The bytes gathered so far. Each method appends to them and returns the object, so a whole
    // file can be written as one chain of calls.
    std::string s;
    // Appends four bytes, lowest first, so 9 becomes 09 00 00 00. The value is shifted as
    // unsigned, which gives negative numbers their two's complement bytes.
    LayBytes& i32(std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // Appends two bytes, lowest first; -3 becomes FD FF.
    LayBytes& i16(std::int16_t v)
    {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
        return *this;
    }
    // A text is its length in four bytes followed by its characters, without a terminating zero.
    // "walls" therefore takes nine bytes, and an empty text takes the four length bytes alone.
    LayBytes& str(const std::string& t)
    {
        i32(static_cast<std::int32_t>(t.size()));
        s += t;
        return *this;
    }
    // on, add, lock, select, snap, print, colour, linetype, lineweight, id, text, linetype name
    LayBytes& layer(const std::string& name, std::int32_t color, std::int32_t id, std::int16_t lineweight = 0)
    {
        // Every layer record starts with a version text of its own, separate from the "v1.00" that
        // opens the table.
        str("v1.01").str(name);
        // Seven numbers in file order: the layer is on, added, not locked, selectable, snapped to
        // and printed, and then comes its colour.
        for (std::int32_t v : {1, 1, 0, 1, 1, 1, color})
            i32(v);
        // The linetype number -3 goes with the name "Solid line" at the end of the record.
        // Linetype and lineweight take two bytes each, the id after them four.
        return i16(-3).i16(lineweight).i32(id).str("").str("Solid line");
    }
};

// An external reference inside the host whose drawing holds the named layers; its container.
CGVKCurves* AddXRef(CGVKCurves& host, const char* path, std::initializer_list<const char*> layers)
{
    // The object is given its type and data by hand, with loaded set, so no drawing file is read.
    // The path supplies the middle part of the row names, as in "XRef|Wing|ribs".
    CCadObject* o = host.AddNew();
    o->type = CAD_OBJ_XREF;
    auto data = std::make_unique<CCadXRefData>();
    data->path = path;
    data->loaded = 1;
    // The container is fetched before the data is moved into the object, because the local pointer
    // is empty afterwards.
    CGVKCurves* content = data->GetContainer();
    o->data = std::move(data);
    int id = 40;
    for (const char* name : layers)
    {
        CCadLayer l(name);
        // The ids count down from 39, so for {"ribs", "spars"} the order by id is the reverse of
        // the order given. TRUE makes Add keep these ids; with FALSE, as in the fixture, the table
        // hands out its own.
        l.id = --id;
        content->GetLayers()->Add(l, TRUE);
    }
    return content;
}

// The dialog is tested here without a frame or a view: the fixture owns the drawing's curves, a
// second drawing and the tables the dialog needs. A test changes the layers, calls Prepare and
// drives the dialog through RunModal, then looks at the layers themselves.
class LayersTest : public ::testing::Test
{
protected:
    LayersTest()
    {
        dc.colorTable = &colors;
        dc.lineWeights = &weights;
        CCadLayers& l = *curves.GetLayers();
        // Layer "0" is already in the table, so these three get the indices 1 to 3 and the ids 2
        // to 4. The tests rely on both, and on the mixed case of "Doors" for sorting and for
        // duplicate names.
        for (const char* name : {"walls", "Doors", "axis"})
            l.Add(CCadLayer(name), FALSE);
        l.GetAt(1)->color = 1;
        l.GetAt(2)->lineweight = 50;
        // An entity on "Doors".
        CCadObject* e = curves.AddNew();
        // The 2 is the index of "Doors". This one object gives the layer a count of 1 and keeps it
        // from being removed.
        e->layer = 2;
        // The text the manager sets from the linetype table when it opens.
        for (int i = 0; i < l.GetSize(); ++i)
            l.GetAt(i)->linetypeName = "Solid line";
        // Added in reverse alphabetical order, so that sorting by name and by id give different
        // rows for this drawing as well.
        for (const char* name : {"roof", "beams"})
            other.GetLayers()->Add(CCadLayer(name), FALSE);
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                // The low four bits of the type hold the kind of buttons. A yes/no question gets
                // the answer chosen by the test, and any other box is closed with OK.
                return (type & 0xF) == MB_YESNO ? answer : IDOK;
            });
        SetControlBeepHandler([this] { ++beeps; });
    }
    ~LayersTest() override
    {
        // The handlers are global and refer to the fixture or to locals of a test, so they are
        // cleared before those objects are gone. The file choosers are cleared here too, although
        // just one test sets them.
        SetMessageBoxHandler({});
        SetControlBeepHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
    }
    // Hands the dialog its data, which has to happen before it is opened. The entry in
    // m_otherDrawings is what produces the rows that start with "MFile|Other|"; a test that wants
    // none sets the three pointers itself.
    void Prepare(CDialLayersManager& d)
    {
        d.m_pCurves = &curves;
        d.m_pDC = &dc;
        d.m_pCategories = &categories;
        d.m_otherDrawings.push_back({&other, "/drawings/Other.tn1"});
    }
    std::vector<QString> Names(CLayerListCtrl* list)
    {
        std::vector<QString> out;
        for (int r = 0; r < list->GetItemCount(); ++r)
            out.push_back(list->GetItemText(r, CLayerListCtrl::COL_NAME).ToQString());
        return out;
    }
    void SelectOnly(CLayerListCtrl* list, const char* name)
    {
        // All rows are deselected first, since setting a state on one row leaves the others as
        // they are. The assertion below ends this helper alone, and the calling test goes on.
        list->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_UNSELECTED);
        const int r = list->FindRowByName(name);
        ASSERT_GE(r, 0) << name;
        list->SetItemStates(r, CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED);
    }
    // Writes the layer table to memory and returns the bytes. Comparing two such strings covers
    // every value the table stores, so a test need not check field by field that nothing changed.
    std::string TableBytes()
    {
        CMemFile f;
        curves.GetLayers()->Write(&f);
        return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
    }

    CGVKCurves curves;
    CGVKCurves other;
    CCadColorTable colors;
    CLineWeightTable weights;
    CCadDC dc;
    CLayerCategories categories;
    std::vector<std::string> messages;
    int answer = IDYES;
    int beeps = 0;
};
} // namespace

TEST_F(LayersTest, SortModesAndExternalRows)
{
    CDialLayersManager d;
    Prepare(d);
    std::vector<QString> byName, byId;
    QString status, current;
    // The lambda runs while the dialog is open, and its last click closes it. Controls are found
    // by their id as object name: "1" is OK and "2" is Cancel.
    RunModal(d,
             [&]
             {
                 byName = Names(d.GetList());
                 status = d.findChild<QLabel*>("1865")->text();
                 current = d.findChild<QLabel*>("1864")->text();
                 d.findChild<QRadioButton*>("1488")->click();
                 byId = Names(d.GetList());
                 d.findChild<QPushButton*>("2")->click();
             });
    // Own rows come before those of the other drawing, and case is ignored within each group:
    // "axis" stands before "Doors".
    EXPECT_EQ(byName, (std::vector<QString>{"0", "axis", "Doors", "walls", "MFile|Other|0",
                                            "MFile|Other|beams", "MFile|Other|roof"}));
    // By id the own rows follow the order in which they were added, and "roof" precedes "beams"
    // for the same reason. The groups stay apart in this mode too.
    EXPECT_EQ(byId, (std::vector<QString>{"0", "walls", "Doors", "axis", "MFile|Other|0", "MFile|Other|roof",
                                          "MFile|Other|beams"}));
    // Four own layers and three of the other drawing make seven; its layer "0" has a row of its
    // own.
    EXPECT_EQ(status, "Selected 0 Layers of 7.");
    EXPECT_EQ(current, "0");
}

// Texts and images of an own row and of another file's row.
TEST_F(LayersTest, ColumnTextsAndImages)
{
    curves.GetLayers()->GetAt(3)->on = 0; // axis: off, so Select and Snap show "Off"
    CDialLayersManager d;
    Prepare(d);
    std::vector<QString> own, ext;
    std::vector<int> ownImages, extImages;
    RunModal(d,
             [&]
             {
                 CLayerListCtrl* list = d.GetList();
                 const int r = list->FindRowByName("axis");
                 const int x = list->FindRowByName("MFile|Other|roof");
                 // The loop includes COL_FILE, so each list gets 13 entries with the column number
                 // as index.
                 for (int c = 0; c <= CLayerListCtrl::COL_FILE; ++c)
                 {
                     own.push_back(list->GetItemText(r, c).ToQString());
                     ext.push_back(list->GetItemText(x, c).ToQString());
                     ownImages.push_back(list->GetItemImage(r, c));
                     extImages.push_back(list->GetItemImage(x, c));
                 }
                 EXPECT_EQ(list->GetItemImage(list->FindRowByName("0"), 0), 1);
                 EXPECT_EQ(list->GetItemText(list->FindRowByName("Doors"), CLayerListCtrl::COL_COUNT), "1");
                 EXPECT_EQ(list->GetItemText(list->FindRowByName("Doors"), CLayerListCtrl::COL_LINEWEIGHT),
                           "0.50 mm");
                 EXPECT_EQ(list->GetItemText(list->FindRowByName("walls"), CLayerListCtrl::COL_COLOR), "Red");
                 d.findChild<QPushButton*>("2")->click();
             });
    EXPECT_EQ(own, (std::vector<QString>{"4", "axis", "Off", "On", "Off", "Off", "Off", "On", "White/Black",
                                         "Solid line", "0.00 mm", "0", ""}));
    // Entry 10 is compared with itself, because the lineweight images start at a position that the
    // list has to be asked for. The next line makes the real check of that entry.
    EXPECT_EQ(ownImages, (std::vector<int>{0, -1, 4, 7, 8, 10, 12, 15, 22, 271, ownImages[10], -1, -1}));
    EXPECT_EQ(ownImages[10], d.GetList()->GetFirstLineWeightImage() + 5);
    EXPECT_EQ(ext[0], "2");
    // Columns 3 and 4 of another file's row do not follow its record: Lock reads "On" although the
    // layer "roof" is not locked there.
    EXPECT_EQ(ext[3], "Off");
    EXPECT_EQ(ext[4], "On");
    EXPECT_EQ(ext[12], "/drawings/Other.tn1");
    EXPECT_EQ(extImages, (std::vector<int>{3, -1, 5, 6, 9, 10, 13, 15, 22, -1, -1, -1, -1}));
}

// New Layer: the first free "Layer%i" from the layer count, the selected own layer's
// properties, a new id.
TEST_F(LayersTest, NewLayerNames)
{
    // The search begins at the number of layers. With four of them, "Layer4" and "Layer5" are
    // taken, so the result is "Layer6". The second click finds five layers, begins at "Layer5" and
    // arrives at "Layer7".
    CCadLayers& l = *curves.GetLayers();
    l.GetAt(1)->name = "Layer4";
    l.GetAt(3)->name = "Layer5";
    // The names were written straight into the records, so the map behind the search by name has
    // to be rebuilt, or the new names would not be found as taken.
    l.RebuildNameMap();
    CDialLayersManager d;
    Prepare(d);
    std::vector<QString> selected;
    RunModal(d,
             [&]
             {
                 SelectOnly(d.GetList(), "Layer4");
                 d.findChild<QPushButton*>("1001")->click();
                 // The new layer's row is the selected one after the click, which is how the test
                 // learns its name.
                 const int r = d.GetList()->FindNextItem(CEditableListCtrl::LIS_SELECTED);
                 selected.push_back(d.GetList()->GetItemText(r, 1).ToQString());
                 SelectOnly(d.GetList(), "MFile|Other|roof");
                 d.findChild<QPushButton*>("1001")->click();
                 d.findChild<QPushButton*>("1")->click();
             });
    EXPECT_EQ(selected, std::vector<QString>{"Layer6"});
    ASSERT_NE(l.FindRecordByName("Layer6"), nullptr);
    // Colour 1 comes from the layer that was selected, the former "walls". The id follows the
    // highest one in use, 4.
    EXPECT_EQ(l.FindRecordByName("Layer6")->color, 1);
    EXPECT_EQ(l.FindRecordByName("Layer6")->id, 5);
    ASSERT_NE(l.FindRecordByName("Layer7"), nullptr);
    // With another file's row selected there is no own layer to copy, and the new layer has colour
    // 7.
    EXPECT_EQ(l.FindRecordByName("Layer7")->color, 7);
}

TEST_F(LayersTest, RemoveWithBothAnswers)
{
    struct Case
    {
        std::vector<const char*> rows;
        int answer;
        std::vector<QString> left;
        const char* message;
    };
    // First case: layer "0" and the used "Doors" cannot go, so there is a report and no removal.
    // Second: the count of 3 leaves out the row of the other drawing, and No keeps everything.
    // Third: "walls" goes and "Doors" stays, and one box gives both numbers.
    for (const Case& c : {Case{{"0", "Doors"}, IDYES, {"0", "axis", "Doors", "walls"}, "No deleted Layers!"},
                          Case{{"0", "walls", "axis", "MFile|Other|roof"},
                               IDNO,
                               {"0", "axis", "Doors", "walls"},
                               "Deleting request for 3"},
                          Case{{"walls", "Doors"},
                               IDYES,
                               {"0", "axis", "Doors"},
                               "- 1 Layers can be deleted\n- 1 Layers cannot"}})
    {
        messages.clear();
        answer = c.answer;
        const std::string before = TableBytes();
        CDialLayersManager d;
        Prepare(d);
        std::vector<QString> names;
        RunModal(d,
                 [&]
                 {
                     CLayerListCtrl* list = d.GetList();
                     list->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_UNSELECTED);
                     for (const char* n : c.rows)
                         list->SetItemStates(list->FindRowByName(n), CEditableListCtrl::LIS_SELECTED);
                     d.findChild<QPushButton*>("1004")->click();
                     names = Names(list);
                     d.findChild<QPushButton*>("1")->click();
                 });
        // Own rows come first, so cutting the list to the expected length drops the other
        // drawing's rows. If "walls" had stayed, it would not be cut off unnoticed in the first
        // two cases, where four rows are compared.
        names.resize(c.left.size());
        EXPECT_EQ(names, c.left) << c.message;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        if (c.left.size() == 4)
        {
            // Nothing was removed, so even after OK the stored table has to be the same byte for
            // byte.
            EXPECT_EQ(TableBytes(), before) << c.message;
        }
        else
            curves.GetLayers()->Add(CCadLayer("walls"), FALSE);
    }
}

// The switch buttons on own rows (Select on switches On on) and on another file's rows
// (On, Snap and Print only, through the layer map); Cancel restores own layers only.
TEST_F(LayersTest, SwitchButtonsAndCancel)
{
    CCadLayers& l = *curves.GetLayers();
    l.GetAt(3)->on = 0;
    l.GetAt(3)->select = 0;
    const std::string before = TableBytes();
    // Cancel is tried first. It has to bring the table back, and so the OK pass starts from the
    // same state of "axis", off and not selectable.
    for (bool ok : {false, true})
    {
        CDialLayersManager d;
        Prepare(d);
        RunModal(
            d,
            [&]
            {
                CLayerListCtrl* list = d.GetList();
                list->SetAllItemStates(CEditableListCtrl::LIS_ANY, CEditableListCtrl::LIS_UNSELECTED);
                for (const char* n : {"axis", "MFile|Other|roof"})
                    list->SetItemStates(list->FindRowByName(n), CEditableListCtrl::LIS_SELECTED);
                // The order of the clicks matters. Switching Select on also switches the layer on,
                // and the second button then switches it off again, which leaves select at 1 and
                // on at 0.
                for (const char* b : {"1857", "1852", "1855", "1861"})
                    d.findChild<QPushButton*>(b)->click();
                // Select on, then On off: the Select cell shows Off.
                EXPECT_EQ(list->GetItemText(list->FindRowByName("axis"), CLayerListCtrl::COL_SELECT), "Off");
                EXPECT_EQ(list->GetItemText(list->FindRowByName("MFile|Other|roof"), CLayerListCtrl::COL_ON),
                          "Off");
                // The Lock cell reads "On" for this row in any case; the record checked after
                // closing still has lock 0, so the buttons did not reach it.
                EXPECT_EQ(
                    list->GetItemText(list->FindRowByName("MFile|Other|roof"), CLayerListCtrl::COL_LOCK),
                    "On");
                d.findChild<QPushButton*>(ok ? "1" : "2")->click();
            });
        const CCadLayer* roof = other.GetLayers()->FindRecordByName("roof");
        // This holds after Cancel as well: a switch on another file's row is written to that
        // file's layer at once, and the dialog does not take it back.
        EXPECT_EQ(roof->on, 0);
        EXPECT_EQ(roof->lock, 0);
        const CCadLayer* axis = l.FindRecordByName("axis");
        if (ok)
        {
            // The record keeps select at 1 while the cell showed "Off", because the cell takes the
            // On switch into account and the record does not.
            EXPECT_EQ(axis->select, 1);
            EXPECT_EQ(axis->on, 0);
            EXPECT_EQ(axis->lock, 1);
        }
        else
        {
            EXPECT_EQ(TableBytes(), before);
        }
    }
}

TEST_F(LayersTest, CurrentLayer)
{
    CCadLayers& l = *curves.GetLayers();
    // "walls" starts switched off so that the later click on it has something to switch on.
    l.GetAt(1)->on = 0;
    CDialLayersManager d;
    Prepare(d);
    QString shownAfterButton, shownAfterClick;
    bool enabledWithTwo = true;
    RunModal(d,
             [&]
             {
                 CLayerListCtrl* list = d.GetList();
                 list->SetItemStates(list->FindRowByName("axis"), CEditableListCtrl::LIS_SELECTED);
                 list->SetItemStates(list->FindRowByName("walls"), CEditableListCtrl::LIS_SELECTED);
                 // Two rows are selected at this point, and the button that sets the current layer
                 // needs a single one.
                 enabledWithTwo = d.GetDlgItem(1863)->isEnabled();
                 SelectOnly(list, "axis");
                 d.findChild<QPushButton*>("1863")->click();
                 // The timer handler is called by hand so that the label is up to date now,
                 // without waiting for the timer.
                 d.OnTimer();
                 shownAfterButton = d.findChild<QLabel*>("1864")->text();
                 // A click in the first cell also switches the layer on.
                 const int r = list->FindRowByName("walls");
                 const QRect cell = list->visualRect(list->model()->index(r, 0));
                 // A real mouse click on the centre of the cell, so the way from the position to
                 // row and column is tested too. Other tests call OnCellClick directly and skip
                 // that part.
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
                 d.OnTimer();
                 shownAfterClick = d.findChild<QLabel*>("1864")->text();
                 // Image 1 in the first column marks the current layer and 0 an ordinary own row.
                 // The mark has to leave "axis" when "walls" receives it.
                 EXPECT_EQ(list->GetItemImage(r, 0), 1);
                 EXPECT_EQ(list->GetItemImage(list->FindRowByName("axis"), 0), 0);
                 d.findChild<QPushButton*>("1")->click();
             });
    EXPECT_FALSE(enabledWithTwo);
    EXPECT_EQ(shownAfterButton, "axis");
    EXPECT_EQ(shownAfterClick, "walls");
    EXPECT_EQ(l.GetCurrentLayer()->name, "walls");
    EXPECT_EQ(l.GetAt(1)->on, 1);
}

// Save writes the table block of the layout; Load renames names read twice with "_1" and
// merges after the question; a damaged file merges nothing.
TEST_F(LayersTest, LayerFiles)
{
    TempDir dir;
    CCadLayers& l = *curves.GetLayers();
    const CString saved(dir.file("mine.lay").c_str());
    // The handler stands in for the file dialog: it checks the filter, supplies the path and
    // returns true, as if the user had confirmed.
    SetSaveFileChooserHandler(
        [&](CString* path, const CString& filter)
        {
            EXPECT_EQ(filter, "Layers file (*.lay)|*.lay||");
            *path = saved;
            return true;
        });
    std::string load;
    // The variable load is captured by reference and read at each call, so the test chooses the
    // next file by assigning to it between two clicks.
    SetFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = CString(load.c_str());
            return true;
        });
    LayBytes twice;
    // Two records with one name but the colours 3 and 4, so that it can be told afterwards which
    // of them became which layer.
    twice.str("v1.00").i32(0).i32(2).layer("walls", 3, 9).layer("walls", 4, 10);
    WriteWholeFile(dir.file("twice.lay"), twice.s);
    // Thirty bytes end inside the first record: 17 for the head of the table, 9 for the record's
    // version text and 4 for the length of the name. The five letters of "walls" that this length
    // announces are not there.
    WriteWholeFile(dir.file("cut.lay"), twice.s.substr(0, 30));
    CDialLayersManager d;
    Prepare(d);
    RunModal(d,
             [&]
             {
                 // Saving comes before the two loads, so the file holds the four layers as the
                 // fixture made them.
                 d.findChild<QPushButton*>("1208")->click();
                 load = dir.file("cut.lay");
                 d.findChild<QPushButton*>("1613")->click();
                 load = dir.file("twice.lay");
                 d.findChild<QPushButton*>("1613")->click();
                 d.findChild<QPushButton*>("1")->click();
             });
    // The expected bytes are put together by hand and not with the table's own writing code, so a
    // change of the file layout cannot go unnoticed.
    LayBytes expected;
    expected.str("v1.00")
        .i32(0)
        .i32(4)
        .layer("0", 7, 1)
        .layer("walls", 1, 2)
        .layer("Doors", 7, 3, 50)
        .layer("axis", 7, 4);
    EXPECT_EQ(ReadWholeFile(saved.GetString()), expected.s);
    // The damaged file: its report, then an empty merge; the second: walls updated, walls_1 added.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_NE(messages[0].find("cut.lay"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("- 0 new Layers added\n- 0 existing"), std::string::npos) << messages[1];
    EXPECT_NE(messages[2].find("- 1 new Layers added\n- 1 existing"), std::string::npos) << messages[2];
    // The first "walls" of the file updates the layer of that name, from colour 1 to 3. The second
    // was renamed on reading and so arrives as a new layer with colour 4.
    EXPECT_EQ(l.FindRecordByName("walls")->color, 3);
    ASSERT_NE(l.FindRecordByName("walls_1"), nullptr);
    EXPECT_EQ(l.FindRecordByName("walls_1")->color, 4);
}

// Cell clicks: toggles on both records, pickers on own rows, beeps on another file's rows.
TEST_F(LayersTest, CellClicksAndBeeps)
{
    CDialLayersManager d;
    Prepare(d);
    CLineType dash("Dash");
    dash.solid = 0;
    // This is the first linetype in the drawing's table, so its index is 0, the value expected
    // later as the layer's linetype.
    curves.GetLinetypes()->Add(dash);
    RunModal(
        d,
        [&]
        {
            CLayerListCtrl* list = d.GetList();
            const int x = list->FindRowByName("MFile|Other|roof");
            // These eight columns cannot be changed on another file's row, and each click answers
            // with one beep. Snap, clicked next, is allowed: it changes the record and leaves the
            // count at 8.
            for (int c : {0, 1, 3, 4, 5, 8, 9, 10})
                list->OnCellClick(x, c);
            EXPECT_EQ(beeps, 8);
            list->OnCellClick(x, CLayerListCtrl::COL_SNAP);
            EXPECT_EQ(other.GetLayers()->FindRecordByName("roof")->snap, 0);
            EXPECT_EQ(beeps, 8);
            const int w = list->FindRowByName("walls");
            list->OnCellClick(w, CLayerListCtrl::COL_LOCK);
            EXPECT_EQ(curves.GetLayers()->FindRecordByName("walls")->lock, 1);
            EXPECT_EQ(list->GetItemText(w, CLayerListCtrl::COL_LOCK), "On");
            // The colour picker with ByLayer and ByBlock hidden.
            QTimer::singleShot(0,
                               []
                               {
                                   // The timer is started before the cell is clicked, because the
                                   // click does not return until the picker is closed. By the time
                                   // it fires, the picker lies above the manager and is the active
                                   // modal widget.
                                   auto* c = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                                   ASSERT_NE(c, nullptr);
                                   EXPECT_FALSE(c->findChild<QPushButton*>("1827")->isVisible());
                                   c->findChild<QLineEdit*>("1831")->setText("5");
                                   c->findChild<QPushButton*>("1")->click();
                               });
            // Blocks until the lambda above has pressed OK in the picker; the record and the cell
            // can be checked right after it.
            list->OnCellClick(w, CLayerListCtrl::COL_COLOR);
            EXPECT_EQ(curves.GetLayers()->FindRecordByName("walls")->color, 5);
            EXPECT_EQ(list->GetItemText(list->FindRowByName("walls"), CLayerListCtrl::COL_COLOR), "Blue");
            // The lineweight picker without symbolic entries.
            QTimer::singleShot(0,
                               []
                               {
                                   auto* c = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                                   ASSERT_NE(c, nullptr);
                                   auto* weightsList = c->findChild<QTreeWidget*>("1843");
                                   EXPECT_EQ(weightsList->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
                                   // The sixth entry stands for the lineweight 25, the value that
                                   // the layer has to show afterwards.
                                   weightsList->setCurrentItem(weightsList->topLevelItem(5));
                                   c->findChild<QPushButton*>("1")->click();
                               });
            // The row is looked up by name again for each click, so the test does not depend on
            // the rows keeping their numbers after a change.
            list->OnCellClick(list->FindRowByName("walls"), CLayerListCtrl::COL_LINEWEIGHT);
            EXPECT_EQ(curves.GetLayers()->FindRecordByName("walls")->lineweight, 25);
            // The Linetypes manager as picker, its drawing list led by Solid line.
            QTimer::singleShot(0,
                               []
                               {
                                   auto* c = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                                   ASSERT_NE(c, nullptr);
                                   auto* drawingList = c->findChild<QTreeWidget*>("1794");
                                   ASSERT_EQ(drawingList->topLevelItemCount(), 2);
                                   // The entries carry the linetype number as data. Solid line has
                                   // -3 and is not part of the drawing's table; "Dash" follows as
                                   // the second entry.
                                   EXPECT_EQ(drawingList->topLevelItem(0)->data(0, Qt::UserRole).toInt(), -3);
                                   drawingList->setCurrentItem(drawingList->topLevelItem(1));
                                   c->findChild<QPushButton*>("1")->click();
                               });
            list->OnCellClick(list->FindRowByName("walls"), CLayerListCtrl::COL_LINETYPE);
            EXPECT_EQ(curves.GetLayers()->FindRecordByName("walls")->linetype, 0);
            EXPECT_EQ(list->GetItemText(list->FindRowByName("walls"), CLayerListCtrl::COL_LINETYPE),
                      "Dash - ");
            d.findChild<QPushButton*>("1")->click();
        });
    // The clicks on own rows must not have added a beep to the eight from before.
    EXPECT_EQ(beeps, 8);
}

TEST_F(LayersTest, RenameCleansAndRefusesDuplicates)
{
    struct Case
    {
        const char* typed;
        const char* stored;
        const char* message;
    };
    // In the first case the outer blanks go, the blank, slash, backslash and angle brackets become
    // "_", and the star and the bar become "-". "DOORS" is refused because names are compared
    // without regard to case. Blanks alone count as an empty name, and typing the old name again
    // is accepted without a message.
    for (const Case& c : {Case{" a b/c*d|e<f>g\\h ", "a_b_c-d-e_f_g_h", nullptr},
                          Case{"DOORS", "walls", "A Layer with this name already exists!"},
                          Case{"   ", "walls", "Layer name required!"}, Case{"walls", "walls", nullptr}})
    {
        messages.clear();
        // An earlier case may have renamed this layer. Its name is put back, and the map rebuilt
        // to match, so that the row is found as "walls" each time.
        curves.GetLayers()->GetAt(1)->name = "walls";
        curves.GetLayers()->RebuildNameMap();
        CDialLayersManager d;
        Prepare(d);
        QString cell;
        RunModal(d,
                 [&]
                 {
                     CLayerListCtrl* list = d.GetList();
                     const int r = list->FindRowByName("walls");
                     list->OnCellClick(r, CLayerListCtrl::COL_NAME);
                     ASSERT_TRUE(list->IsEditing());
                     list->GetEditControl()->setText(c.typed);
                     // Return ends the edit. A refused name also closes the editor, and the cell
                     // then shows the old name again.
                     QTest::keyClick(list->GetEditControl(), Qt::Key_Return);
                     cell = list->GetItemText(r, CLayerListCtrl::COL_NAME).ToQString();
                     EXPECT_FALSE(list->IsEditing());
                     d.findChild<QPushButton*>("1")->click();
                 });
        EXPECT_EQ(cell, c.stored) << c.typed;
        EXPECT_EQ(curves.GetLayers()->GetAt(1)->name, c.stored) << c.typed;
        // Checks the name map as well as the record: after a rename the layer must be found under
        // its new name.
        EXPECT_GE(curves.GetLayers()->FindByName(c.stored), 0);
        EXPECT_EQ(messages.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message && !messages.empty())
        {
            EXPECT_EQ(messages[0], c.message);
        }
    }
}

// Nested external references: their rows by key or by id, the switches that reach them
// through the map (Lock not), and OK storing their layer states.
TEST_F(LayersTest, ExternalReferences)
{
    CGVKCurves* wing = AddXRef(curves, "/drawings/Wing.tn1", {"ribs", "spars"});
    // The second reference is placed inside the first, not in the drawing, so its layers can be
    // reached just by following the references downwards.
    CGVKCurves* tail = AddXRef(*wing, "/drawings/Tail.tn1", {"fin"});
    CDialLayersManager d;
    d.m_pCurves = &curves;
    d.m_pDC = &dc;
    d.m_pCategories = &categories;
    std::vector<QString> byName, byId;
    RunModal(d,
             [&]
             {
                 CLayerListCtrl* list = d.GetList();
                 byName = Names(list);
                 SelectOnly(list, "XRef|Wing|ribs");
                 // Both buttons act on the selected row "ribs". The first reaches the record
                 // inside the reference and switches it off; the second leaves lock at 0 there.
                 d.findChild<QPushButton*>("1852")->click();
                 d.findChild<QPushButton*>("1856")->click();
                 list->OnCellClick(list->FindRowByName("XRef|Tail|fin"), CLayerListCtrl::COL_PRINT);
                 d.findChild<QRadioButton*>("1488")->click();
                 byId = Names(list);
                 d.findChild<QPushButton*>("1")->click();
             });
    // The first four rows are the drawing's own layers, which other tests cover.
    byName.erase(byName.begin(), byName.begin() + 4);
    byId.erase(byId.begin(), byId.begin() + 4);
    // Sorting by name uses the whole key, so "Tail" comes before "Wing" although it is nested
    // inside it.
    EXPECT_EQ(byName, (std::vector<QString>{"XRef|Tail|0", "XRef|Tail|fin", "XRef|Wing|0", "XRef|Wing|ribs",
                                            "XRef|Wing|spars"}));
    // The two layers "0" have the lowest id and come first, then "spars" with 38. "fin" and "ribs"
    // both have 39, and the key decides between them: "XRef|Tail|fin" precedes "XRef|Wing|ribs".
    EXPECT_EQ(byId, (std::vector<QString>{"XRef|Tail|0", "XRef|Wing|0", "XRef|Wing|spars", "XRef|Tail|fin",
                                          "XRef|Wing|ribs"}));
    EXPECT_EQ(wing->GetLayers()->FindRecordByName("ribs")->on, 0);
    EXPECT_EQ(wing->GetLayers()->FindRecordByName("ribs")->lock, 0);
    EXPECT_EQ(tail->GetLayers()->FindRecordByName("fin")->print, 0);
    // OK keeps the states as the reference's saved layers.
    const CCadLayers* saved = curves.GetAt(1)->GetXRefData()->layerOverrides.get();
    ASSERT_GE(saved->FindByName("ribs"), 0);
    EXPECT_EQ(const_cast<CCadLayers*>(saved)->FindRecordByName("ribs")->on, 0);
}

TEST_F(LayersTest, Screenshot)
{
    CCadLayers& l = *curves.GetLayers();
    for (int i = 0; i < 16; ++i)
    {
        CCadLayer layer(FormatString("Level %02i", i));
        layer.color = 10 + i * 12;
        // Every third layer is off and every fourth has a wider line, so the picture shows both
        // images of the switches and more than one lineweight.
        layer.on = i % 3 != 0;
        layer.lineweight = static_cast<std::int16_t>(i % 4 == 0 ? 50 : 25);
        l.Add(layer, FALSE);
    }
    AddXRef(curves, "/drawings/Wing.tn1", {"ribs", "spars"});
    AddXRef(curves, "/drawings/Tail.tn1", {"fin", "rudder"});
    CDialLayersManager d;
    Prepare(d);
    RunModal(d,
             [&]
             {
                 SelectOnly(d.GetList(), "Doors");
                 CLayerListCtrl* list = d.GetList();
                 // Twenty own rows, three of the other drawing and three for each of the two
                 // references: each group counts its layer "0".
                 EXPECT_EQ(list->GetItemCount(), 29);
                 // Scrolls to the last row to bring the rows of the references into the picture.
                 list->scrollToItem(list->topLevelItem(list->GetItemCount() - 1));
                 QApplication::processEvents();
                 d.grab().save(QString::fromStdString(ArtifactsFolder() + "layers_manager.png"));
                 d.findChild<QPushButton*>("2")->click();
             });
}

namespace
{
// Unlike the tests above, these open the dialog through a shown view, so the view's own
// preparation of the dialog is covered.
class ViewLayersTest : public CadEditorTest
{
};
} // namespace

// The view's layers dialog works on its drawing: OK keeps a new layer, Cancel drops it.
TEST_F(ViewLayersTest, OkKeepsAndCancelRestores)
{
    CChildFrameCad* frame = Show(NewDocument());
    CViewCad* view = frame->GetView();
    CCadLayers* layers = view->GetDrawing()->GetCurves()->GetLayers();
    // Cancel goes first: it must drop the layer, so both passes start with layer "0" alone and
    // create "Layer1".
    for (bool ok : {false, true})
    {
        // Queued before the call below, which returns when the dialog is closed. The lambda
        // therefore runs inside it, adds the layer and presses the button of this pass.
        QTimer::singleShot(0,
                           [ok]
                           {
                               auto* d = qobject_cast<CDialLayersManager*>(QApplication::activeModalWidget());
                               ASSERT_NE(d, nullptr);
                               d->findChild<QPushButton*>("1001")->click();
                               EXPECT_EQ(d->GetList()->GetItemCount(), 2);
                               d->findChild<QPushButton*>(ok ? "1" : "2")->click();
                           });
        EXPECT_EQ(view->LayersDialog(), ok ? TRUE : FALSE);
        // The search runs on the view's own table, so it shows what stayed in the drawing and not
        // what the dialog displayed.
        EXPECT_EQ(layers->FindByName("Layer1") >= 0, ok);
    }
    // After both passes the view must still draw with the colour table of its own drawing.
    EXPECT_EQ(view->m_dc.colorTable, &view->GetDrawing()->colorTable);
}
