// Every dialog control of the shell in one window, saved as a picture to look at.
#include "controls/ColorButton.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "controls/ComboFillers.h"
#include "controls/EditDouble.h"
#include "controls/EditFileName.h"
#include "controls/EditInt.h"
#include "controls/GradientButton.h"
#include "controls/HoverButton.h"
#include "controls/MappedBitmapButton.h"
#include "controls/PreviewWnd.h"
#include "controls/ResImages.h"
#include "controls/SavedSplitterWnd.h"

#include "platform/win/RegistryProfile.h"

#include "TempDir.h"

#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace
{
// A disc on a transparent ground, with a darker rim.
QImage Icon(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground must be filled before the disc is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(), 1));
    p.drawEllipse(1, 1, 13, 13);
    return image;
}

// A strip of three 24 x 24 frames side by side, each with its own face colour, so the picture
// tells which frame the hover button shows.
QImage Frames()
{
    QImage image(72, 24, QImage::Format_RGB32);
    const QColor faces[] = {QColor(220, 220, 220), QColor(160, 160, 160), QColor(200, 220, 255)};
    QPainter p(&image);
    for (int i = 0; i < 3; ++i)
    {
        p.fillRect(i * 24, 0, 24, 24, faces[i]);
        p.setPen(Qt::black);
        // A one pixel pen draws a rectangle one pixel larger than its size, so 23 outlines exactly
        // the 24 pixels of a frame.
        p.drawRect(i * 24, 0, 23, 23);
        p.drawLine(i * 24 + 6, 12, i * 24 + 18, 12);
        p.drawLine(i * 24 + 12, 6, i * 24 + 12, 18);
    }
    return image;
}

// A strip of four 24 x 22 cells with a light top edge and a dark bottom edge. Cell 1 has another
// sign and cell 3 grey text, so a wrong cell is visible in the picture.
QImage States()
{
    QImage image(96, 22, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    for (int i = 0; i < 4; ++i)
    {
        p.setPen(QColor(255, 255, 255));
        p.drawLine(i * 24, 0, i * 24 + 23, 0);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(i * 24, 21, i * 24 + 23, 21);
        p.setPen(i == 3 ? QColor(128, 128, 128) : QColor(0, 0, 0));
        p.drawText(QRect(i * 24, 0, 24, 22), Qt::AlignCenter, i == 1 ? ">|" : ">");
    }
    return image;
}

// Lines at 2, 6 and 10 in both directions on magenta. The same magenta is passed to SetBitmap with
// this image, so the two must change together. Antialiasing stays off, so no pixel mixes line and
// ground colour.
QImage SnapBitmap()
{
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 90, 200), 2));
    for (int i = 2; i < 14; i += 4)
    {
        p.drawLine(i, 1, i, 12);
        p.drawLine(1, i, 12, i);
    }
    return image;
}

// A preview that draws a grid of its whole scrollable area.
class GridPreview : public CPreviewWnd
{
public:
    using CPreviewWnd::CPreviewWnd;
    // Draws in content coordinates up to the total size, not just the visible part. For 600 x 400
    // the upright lines run from x 0 to 580. The ellipse is off centre, which makes the scroll
    // position visible.
    void OnDraw(QPainter* dc) override
    {
        dc->fillRect(QRect(QPoint(0, 0), GetTotalSize()), Qt::white);
        dc->setPen(QColor(200, 200, 230));
        for (int x = 0; x < GetTotalSize().width(); x += 20)
            dc->drawLine(x, 0, x, GetTotalSize().height());
        for (int y = 0; y < GetTotalSize().height(); y += 20)
            dc->drawLine(0, y, GetTotalSize().width(), y);
        dc->setPen(QPen(QColor(200, 0, 0), 2));
        dc->drawEllipse(QPoint(150, 100), 80, 50);
    }
};

// The least a layer combo needs from its view: a layer list and a painter for the colour boxes.
// The notifications do nothing, since nobody picks a layer here.
class GalleryView : public ILayerPickerView
{
public:
    CCadLayers* GetLayers() override { return &layers; }
    CLayerColorPainter GetLayerColorPainter() override
    {
        // Captures nothing, so the painter does not depend on the view that returned it.
        return [](QPainter& p, const QRect& box, int color)
        {
            const QColor palette[] = {Qt::black, Qt::red,  Qt::yellow,  Qt::green,
                                      Qt::cyan,  Qt::blue, Qt::magenta, Qt::black};
            // The mask keeps any colour number within the eight entries: 1 gives red and 9 gives
            // red again. In a box 16 wide the fill covers 3 to 11 and the outline 3 to 12, which
            // leaves three pixels free on each side.
            p.fillRect(box.adjusted(3, 3, -4, -4), palette[color & 7]);
            p.setPen(Qt::black);
            p.drawRect(box.adjusted(3, 3, -4, -4));
        };
    }
    void ChooseLayerColor(int) override {}
    void UpdateColorCombo() override {}
    void UpdatePropertyCombos(BOOL) override {}
    void UpdateLayerCombo() override {}
    void DeselectHidden() override {}
    void IncrementModified() override {}
    void Ridisegna() override {}
    CCadLayers layers;
};
} // namespace

// Builds the controls in fixed states, shows the window, and compares a grab of it with a stored
// picture. Anything that varies between machines or runs, such as number format, saved settings or
// mouse position, is pinned down first. A change to a text, size or state here therefore needs a
// new reference picture.
TEST(ControlsGalleryTest, EveryControlInOneWindow)
{
    // Numbers in the edits are to be written with a decimal point, whatever the user's locale.
    std::setlocale(LC_ALL, "C");
    TempDir config;
    // Set before the registry key is chosen, so that settings kept under the configuration folder
    // belong to this run and not to the user.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    CRegistryProfile::SetRegistryKey("TarnelTeam software", "hollamCam");
    // The buttons below ask for their images by these ids, so the images are registered before any
    // button is made.
    RegisterResImage(6001, Icon(QColor(40, 160, 40)));
    RegisterResImage(6002, Icon(QColor(40, 90, 210)));
    RegisterResImage(6003, Frames());
    RegisterResImage(6004, States());
    RegisterResImage(6005, SnapBitmap());

    // The controls are created without a parent. Adding them to a layout installed on a widget
    // makes them children of that widget, so the window deletes them all in the end.
    QWidget window;
    window.setWindowTitle("Dialog controls");
    auto* grid = new QGridLayout(&window);

    // Edits.
    auto* edits = new QGroupBox("Edits");
    auto* editForm = new QFormLayout(edits);
    auto* plain = new CEditDouble;
    plain->SetValue(12.5, 2);
    editForm->addRow("CEditDouble", plain);
    // One edit for each colour type, with the values 10, 20, 30 and 40; type 2 also shows the red
    // text.
    for (int type = 1; type <= 4; ++type)
    {
        auto* tinted = new CEditDoublePos;
        tinted->SetColorType(type);
        tinted->SetRedText(type == 2);
        tinted->SetValue(type * 10.0, 3);
        editForm->addRow(QString("CEditDoublePos type %1").arg(type), tinted);
    }
    auto* um = new CEditDoubleUM;
    um->SetValue(25.4);
    editForm->addRow("CEditDoubleUM", um);
    auto* umPos = new CEditDoubleUMPos;
    umPos->SetColorType(3);
    umPos->SetRedText(FALSE);
    umPos->SetValue(100.0);
    // Shows the tint of a disabled edit.
    umPos->setEnabled(false);
    editForm->addRow("CEditDoubleUMPos (disabled)", umPos);
    auto* integer = new CEditInt;
    integer->SetValue(-42);
    editForm->addRow("CEditInt", integer);
    auto* intPos = new CEditIntPos;
    intPos->SetValue(7);
    editForm->addRow("CEditIntPos", intPos);
    auto* fileName = new CEditFileName;
    fileName->setText("Wing_rib_3");
    editForm->addRow("CEditFileName", fileName);
    auto* styleName = new CEditStyleName;
    styleName->setText("DASHED2");
    editForm->addRow("CEditStyleName", styleName);
    auto* filter = new CEditCharFilter;
    filter->setText("0123");
    filter->SetAllowedChars("0123456789");
    editForm->addRow("CEditCharFilter", filter);
    // The default growth policy depends on the Qt style, so it is set explicitly to keep the
    // widths the same.
    editForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Finds the edits because addRow has already made them children of the group box.
    for (QLineEdit* edit : edits->findChildren<QLineEdit*>())
        edit->setMinimumWidth(110);
    grid->addWidget(edits, 0, 0, 2, 1);

    // Combos.
    auto* combos = new QGroupBox("Combo boxes");
    auto* comboForm = new QFormLayout(combos);
    auto* super = new CComboBoxSuper;
    super->SetColumnCount(3);
    super->SetColumnWidth(0, 90);
    super->SetColumnWidth(1, 60);
    const char* rows[][3] = {
        {"Balsa", "1.5 mm", "soft"}, {"Plywood", "3.0 mm", "hard"}, {"Carbon", "0.8 mm", "stiff"}};
    for (int i = 0; i < 3; ++i)
    {
        // The string added is column 0; the other columns are set on the row afterwards, so the
        // row must exist first.
        super->AddString(rows[i][0]);
        super->SetItemColumnText(i, 1, rows[i][1]);
        super->SetItemColumnText(i, 2, rows[i][2]);
    }
    // Row 1, Plywood, turns red and row 2, Carbon, turns bold.
    super->SetItemTextColor(1, RGB(200, 0, 0));
    super->SetItemBold(2, TRUE);
    super->setMinimumWidth(240);
    comboForm->addRow("CComboBoxSuper", super);

    GalleryView view;
    view.layers.Add(CCadLayer("Formers"), FALSE);
    CCadLayer hidden("Hidden");
    // Off, locked and red, so its row differs from that of the plain layer in each of these marks.
    hidden.on = 0;
    hidden.lock = 1;
    hidden.color = 1;
    view.layers.Add(hidden, FALSE);
    view.layers.SetCurrent(1);
    auto* layer = new CComboBoxLayer;
    layer->SetView(&view);
    // The list is filled before SelectCurrentLayer, which needs an entry to select.
    FillLayerCombo(view.layers, layer, view.GetLayerColorPainter());
    layer->SelectCurrentLayer();
    layer->setMinimumWidth(240);
    comboForm->addRow("CComboBoxLayer", layer);
    auto* layerCam = new CComboBoxLayerCam;
    layerCam->SetView(&view);
    FillLayerCombo(view.layers, layerCam, view.GetLayerColorPainter());
    layerCam->setCurrentIndex(2);
    comboForm->addRow("CComboBoxLayerCam", layerCam);

    auto* fillers = new QWidget;
    auto* fillerForm = new QFormLayout(fillers);
    fillerForm->setContentsMargins(0, 0, 0, 0);
    // The fill functions get a parent and a number and look up the combo themselves. The number
    // must therefore be the object name, and addRow must come before fill so that the combo is
    // already a child of the parent.
    auto addFiller = [&](const char* label, int id, BOOL (*fill)(QWidget*, int))
    {
        auto* combo = new QComboBox;
        combo->setObjectName(QString::number(id));
        fillerForm->addRow(label, combo);
        fill(fillers, id);
    };
    addFiller("FillComboQuality", 2001, FillComboQuality);
    addFiller("FillComboSectionShape", 2002, FillComboSectionShape);
    addFiller("FillComboAngledJoint", 2003, FillComboAngledJoint);
    comboForm->addRow(fillers);
    grid->addWidget(combos, 0, 1);

    // Buttons.
    auto* buttons = new QGroupBox("Buttons");
    auto* buttonGrid = new QGridLayout(buttons);
    // The buttons differ in style, icon, flatness, check and enabled state, so that the picture
    // holds one example of each look.
    auto* apply = new CColorButton(nullptr, BS_DEFPUSHBUTTON);
    apply->setText("Apply");
    apply->SetIcon(6001, 0);
    apply->SetFlat(FALSE, TRUE);
    apply->setMinimumSize(110, 30);
    buttonGrid->addWidget(apply, 0, 0);
    auto* preview3d = new CColorButton;
    preview3d->setText("3D Preview");
    preview3d->SetIcon(6002, static_cast<UINT>(-2));
    preview3d->SetFlat(FALSE, TRUE);
    preview3d->setMinimumSize(110, 30);
    buttonGrid->addWidget(preview3d, 0, 1);
    // SetFlat is not called here, so this one shows the look a new button starts with.
    auto* flat = new CColorButton;
    flat->setText("Flat");
    flat->SetIcon(6001, 0);
    flat->setMinimumSize(110, 30);
    buttonGrid->addWidget(flat, 0, 2);
    auto* check = new CColorButton(nullptr, BS_AUTOCHECKBOX);
    check->setText("Mirror");
    check->SetFlat(FALSE, TRUE);
    check->SetCheck(1);
    check->setMinimumSize(110, 30);
    buttonGrid->addWidget(check, 1, 0);
    auto* disabled = new CColorButton;
    disabled->setText("Disabled");
    disabled->SetIcon(6002, 0);
    disabled->SetFlat(FALSE, TRUE);
    disabled->setEnabled(false);
    disabled->setMinimumSize(110, 30);
    buttonGrid->addWidget(disabled, 1, 1);
    const char* snaps[] = {"SNAP", "GRID", "ORTHO"};
    for (int i = 0; i < 3; ++i)
    {
        auto* snap = new CGradientButton;
        snap->setText(snaps[i]);
        snap->SetButtonType(CGradientButton::kCheckPushButton);
        snap->SetTextStyle(CGradientButton::kCaptionLeft);
        snap->SetBitmap(6005, RGB(255, 0, 255));
        // SNAP is plain, GRID is checked and ORTHO is disabled.
        snap->SetCheck(i == 1);
        snap->setEnabled(i != 2);
        snap->setMinimumSize(90, 24);
        buttonGrid->addWidget(snap, 2, i);
    }
    auto* narrow = new CGradientButton;
    narrow->setText("Bridges and tabs");
    narrow->SetBitmap(6005, RGB(255, 0, 255));
    narrow->SetTextStyle(CGradientButton::kCaptionLeft);
    // Only 80 pixels for a bitmap and a long caption, to show how the button copes with too little
    // room.
    narrow->setFixedSize(80, 24);
    buttonGrid->addWidget(narrow, 1, 2);
    auto* hover = new CHoverButton;
    hover->LoadBitmap(6003);
    // The frame size is known only once the bitmap is loaded.
    hover->setFixedSize(hover->FrameSize());
    buttonGrid->addWidget(hover, 3, 0, Qt::AlignLeft);
    auto* mapped = new CMappedBitmapButton;
    mapped->LoadBitmap(6004);
    mapped->SizeToContent();
    // Fixes the size just computed; otherwise the grid layout could stretch the button.
    mapped->setFixedSize(mapped->size());
    buttonGrid->addWidget(mapped, 3, 1, Qt::AlignLeft);
    grid->addWidget(buttons, 1, 1);

    // Preview and splitter.
    auto* previews = new QGroupBox("Preview and splitter");
    auto* previewLayout = new QGridLayout(previews);
    auto* host = new QWidget;
    host->setFixedSize(260, 170);
    auto* placeholder = new QLabel(host);
    // PlaceOnControl(1100) finds this label by its object name and puts the preview in its place.
    // The label is hidden so that it does not show through.
    placeholder->setObjectName("1100");
    placeholder->setGeometry(0, 0, 260, 170);
    placeholder->hide();
    auto* preview = new GridPreview(host);
    preview->PlaceOnControl(1100);
    // The content is larger than the 260 x 170 host, which leaves room to scroll to (30, 20). The
    // sizes must be set first, since they give the scroll range.
    preview->SetScrollSizes(QSize(600, 400));
    preview->ScrollToPosition(QPoint(30, 20));
    previewLayout->addWidget(host, 0, 0);
    auto* left = new QLabel("Toolpaths");
    left->setAlignment(Qt::AlignCenter);
    left->setAutoFillBackground(true);
    auto* top = new QLabel("CAM view");
    top->setAlignment(Qt::AlignCenter);
    auto* bottom = new QLabel("Command line");
    bottom->setAlignment(Qt::AlignCenter);
    auto* splitter = new CSavedSplitterWnd(0);
    // The second pane is left empty here and filled by AddSubSplitter on the next line with a
    // splitter of its own.
    splitter->Create(nullptr, left, nullptr, true, 59648);
    splitter->AddSubSplitter(1, top, bottom, false);
    splitter->setFixedSize(300, 170);
    // The sizes 100 and 200 share the width of 300, and 120 and 50 below share the height of 170:
    // the outer panes stand side by side and the inner ones on top of each other.
    splitter->setSizes({100, 200});
    splitter->GetSubSplitter(1)->setSizes({120, 50});
    previewLayout->addWidget(splitter, 0, 1);
    grid->addWidget(previews, 2, 0, 1, 2);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Repeated now that the window is laid out and exposed, so that the picture has the preview at
    // (30, 20) whatever showing the window did to it.
    preview->PlaceOnControl(1100);
    preview->SetScrollSizes(QSize(600, 400));
    preview->ScrollToPosition(QPoint(30, 20));
    // A pointer that happens to be over the window would leave a control highlighted. Telling each
    // child that the mouse has left makes the picture independent of it.
    QEvent leave(QEvent::Leave);
    for (QWidget* w : window.findChildren<QWidget*>())
        QApplication::sendEvent(w, &leave);

    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString folder = QString::fromStdString(ArtifactsFolder());
    QDir().mkpath(folder);
    // The name is appended directly, so the folder text must end with a separator.
    EXPECT_TRUE(shot.save(folder + "controls_gallery.png"));
    std::string why;
    EXPECT_TRUE(MatchesReference(shot, "controls/reference/controls_gallery.png", &why)) << why;

    // The images are registered by id outside this test's own objects, so the same five ids are
    // released here.
    for (UINT id : {6001u, 6002u, 6003u, 6004u, 6005u})
        UnregisterResImage(id);
}
