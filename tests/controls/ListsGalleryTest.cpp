// Every control of the lists, trees and property tree in one window, saved as a picture
// for a person to look at.
#include "TempDir.h"
#include "controls/CheckTreeCtrl.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditableListCtrl.h"
#include "controls/KeyedPropertyTree.h"
#include "controls/PaperSizes.h"
#include "controls/PropertyItemKinds.h"
#include "controls/RasterFormats.h"
#include "controls/TreeCtrlEx.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// The layout makes the content a child of the box, and adding the box to the grid makes it a child
// of the window. That is why the test creates its controls with a bare new and deletes none.
QGroupBox* Box(const char* title, QWidget* content)
{
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* l = new QVBoxLayout(box);
    l->addWidget(content);
    return box;
}
} // namespace

// Fills one window with sample data, then grabs it, saves the picture and compares it with a
// stored one. Any change of text, size or order here changes the picture, so the reference has to
// be renewed with it.
TEST(ListsGallery, EveryControlInOneWindow)
{
    QWidget window;
    window.setWindowTitle("Lists, trees and printing");
    auto* grid = new QGridLayout(&window);

    auto* list = new CEditableListCtrl;
    // Columns are parted by semicolons, with the title first and then the width. They must exist
    // before the texts for columns 1 and 2 are set.
    list->SetColumns("Command,110;Alias,70,1;Description,160;");
    list->SetCheckBoxes(TRUE);
    list->SetGridLines(TRUE);
    const char* rows[][3] = {{"LINE", "L", "Draws lines"},
                             {"CIRCLE", "C", "Draws circles"},
                             {"OFFSET", "O", "Parallel copies"},
                             {"TRIM", "TR", "Cuts at edges"}};
    for (int r = 0; r < 4; ++r)
    {
        list->InsertItem(r, rows[r][0]);
        list->SetItemText(r, 1, rows[r][1]);
        list->SetItemText(r, 2, rows[r][2]);
    }
    // Colours and states are given by row number in the order of insertion, so they come before
    // SortItems; sorted by the first column, CIRCLE is no longer row 1.
    list->GetRowRecord(2)->text[0] = QColor(200, 0, 0);
    list->GetRowRecord(3)->back[2] = QColor(255, 255, 200);
    list->SetItemStates(1, CEditableListCtrl::LIS_CHECKED);
    list->SetItemStates(2, CEditableListCtrl::LIS_SELECTED | CEditableListCtrl::LIS_FOCUSED);
    list->SortItems(0, TRUE);
    list->setMinimumSize(360, 150);
    grid->addWidget(Box("Editable report list", list), 0, 0);

    auto* check = new CCheckTreeCtrl;
    QTreeWidgetItem* ribs = check->InsertItem("Ribs");
    // R1 is inserted with true and R2 without, so the picture shows a parent whose children
    // differ.
    check->InsertItem("R1", ribs, true);
    check->InsertItem("R2", ribs);
    QTreeWidgetItem* formers = check->InsertItem("Formers");
    check->InsertItem("F1", formers);
    check->ExpandAll(TRUE);
    check->setMinimumSize(170, 150);
    grid->addWidget(Box("Check tree", check), 0, 1);

    auto* tools = new CTreeCtrlEx;
    // The item's constructor hooks it into the tree or the parent item, which then owns it, so the
    // results of new further down need not be kept.
    auto* group = new QTreeWidgetItem(tools, {"End mills"});
    new QTreeWidgetItem(group, {"Flat 3 mm"});
    new QTreeWidgetItem(group, {"Ball 2 mm"});
    tools->SetItemBold(group, TRUE);
    tools->expandAll();
    tools->setMinimumSize(170, 150);
    grid->addWidget(Box("Tool tree", tools), 0, 2);

    auto* holder = new QWidget;
    holder->setMinimumSize(330, 330);
    auto* tree = new CKeyedPropertyTree;
    // Create places the tree inside holder, at the same 330 by 330 as the holder's minimum size.
    // It comes before any item is added.
    tree->Create(QRect(0, 0, 330, 330), holder, 1046, 24 | CPropertyTree::PTS_SHOWINFO);
    CPropertyItem* general = tree->AddCategory("General");
    // AddItem returns the base type. The casts here and below rely on it handing back the very
    // item passed in.
    auto* name = static_cast<CPropertyItemEdit*>(
        tree->AddItem(new CPropertyItemEdit, general, 1, "Name", "The name of the object."));
    auto* layer =
        static_cast<CPropertyItemCombo*>(tree->AddItem(new CPropertyItemCombo, general, 2, "Layer", ""));
    auto* width = static_cast<CPropertyItemEdit*>(
        tree->AddItem(new CPropertyItemEdit, general, 3, "A rather long name for the line width", ""));
    auto* linetype = static_cast<CPropertyItemSuperCombo*>(
        tree->AddItem(new CPropertyItemSuperCombo, general, 12, "Linetype", ""));
    auto* secret =
        static_cast<CPropertyItemEdit*>(tree->AddItem(new CPropertyItemEdit, general, 4, "Password", ""));
    CPropertyItem* pos = tree->AddItem(new CPropertyItem, general, 5, "Position", "");
    // The parent is Position and not the category, which shows a second level of nesting.
    auto* x = static_cast<CPropertyItemEdit*>(tree->AddItem(new CPropertyItemEdit, pos, 6, "X", ""));
    CPropertyItem* label = tree->AddItem(new CPropertyItem, general, 7, "Read-only label", "");
    label->SetReadOnly(TRUE);
    auto* button =
        static_cast<CPropertyItemButton*>(tree->AddItem(new CPropertyItemButton, general, 8, "Pick", ""));
    CPropertyItem* geometry = tree->AddCategory("Geometry");
    auto* notes = static_cast<CPropertyItemEdit*>(
        tree->AddItem(new CPropertyItemEdit, geometry, 9, "Notes", "Free text."));
    auto* points =
        static_cast<CPropertyItemList*>(tree->AddItem(new CPropertyItemList, geometry, 10, "Points", ""));
    tree->AddCategory("Collapsed");
    // The new category is found again by its caption, and unlike General and Geometry it gets no
    // Expand call.
    tree->AddItem(new CPropertyItem, tree->FindItem("Collapsed"), 11, "Hidden", "");
    general->Expand(TRUE);
    pos->Expand(TRUE);
    geometry->Expand(TRUE);
    // Each item makes its inner control before a text, value or list entry is put into it;
    // GetCombo, GetButton and GetList are likewise used only after CreateControl.
    name->CreateControl();
    name->SetText("Rib 4");
    layer->CreateControl();
    layer->GetCombo()->addItems({"0", "Ribs"});
    layer->GetCombo()->setCurrentIndex(1);
    linetype->CreateControl();
    // The second column has to exist before row 0 gets a text in it, and the row itself comes from
    // AddString.
    linetype->GetCombo()->SetColumnCount(2);
    linetype->GetCombo()->AddString("Dashed");
    linetype->GetCombo()->SetItemColumnText(0, 1, "- - - -");
    linetype->GetCombo()->SetItemTextColor(0, RGB(0, 0, 160));
    linetype->GetCombo()->setCurrentIndex(0);
    width->CreateControl(CPropertyItemEdit::EDIT_DECIMAL);
    width->SetValueDouble(0.35, 2);
    secret->CreateControl(CPropertyItemEdit::EDIT_PASSWORD);
    secret->SetText("abc");
    x->CreateControl(CPropertyItemEdit::EDIT_INTEGER);
    x->SetValueInt(120);
    button->CreateControl();
    button->GetButton()->setText("...");
    notes->CreateControl(CPropertyItemEdit::EDIT_MULTILINE);
    notes->SetText("Two lines\nof notes");
    // The height is set before the control is made, leaving room for the two rows filled in below.
    points->SetHeight(60);
    points->CreateControl();
    points->GetList()->setColumnCount(2);
    points->GetList()->setRowCount(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            points->GetList()->setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    tree->SetFocusedItem(name);
    grid->addWidget(Box("Property tree", holder), 1, 0);

    auto* pickers = new QWidget;
    auto* form = new QVBoxLayout(pickers);
    CRasterFormats formats;
    auto* types = new QComboBox;
    formats.FillTypeCombo(types);
    // The combo must be filled first, as the entry is picked from what it holds.
    formats.SelectTypeByExtension(types, "gif");
    auto* colors = new QComboBox;
    formats.FillColorComboForExtension(colors, "gif");
    TempDir dir;
    // Written before the paper sizes are constructed from it, with two formats to choose from.
    WriteWholeFile(dir.file("PSize.ini"), "\"A4\",210,297,1\n\"A3\",297,420,1\n");
    // The path string is a temporary that lives only until this statement ends, so the pointer is
    // good for the constructor call and no longer.
    CPaperSizes sizes(dir.file("PSize.ini").c_str());
    auto* paper = new QComboBox;
    sizes.FillFormatCombo(paper, false, "A4", 195, 257);
    form->addWidget(new QLabel("File type"));
    form->addWidget(types);
    form->addWidget(new QLabel("Colors"));
    form->addWidget(colors);
    form->addWidget(new QLabel("Paper"));
    form->addWidget(paper);
    form->addStretch();
    // Spans two columns, so that the bottom row is as wide as the three boxes above.
    grid->addWidget(Box("Raster and paper pickers", pickers), 1, 1, 1, 2);

    window.resize(760, 560);
    window.show();
    // The grab needs the final layout, so the test stops here if the window never appears.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Called once the window is laid out, so that the range fits the tree's real size.
    tree->UpdateScrollRange();
    const QString path = QString::fromStdString(ArtifactsFolder()) + "lists_gallery.png";
    // QImage::save does not create folders, so the path is made first.
    QDir().mkpath(QString::fromStdString(ArtifactsFolder()));
    const QImage shot = window.grab().toImage();
    // Saved before the comparison, so the picture is there to look at even when it does not match.
    ASSERT_TRUE(shot.save(path));
    std::string why;
    EXPECT_TRUE(MatchesReference(shot, "controls/reference/lists_gallery.png", &why)) << why;
}
