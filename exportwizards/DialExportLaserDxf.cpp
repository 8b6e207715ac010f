/*
 * Runs the laser export dialog around one settings object, m_builder.settings. The constructor
 * loads it from the ini file and builds the controls, and OnInitDialog copies its values into
 * them. From then on a click that affects the export copies the controls back through
 * TakeControls, rebuilds the export drawing in m_builder, then the preview drawing shown by
 * m_viewer, and writes the settings to the ini file. Colours go another way: a swatch writes its
 * index straight into the settings. The two Show boxes skip the export drawing and renew only the
 * preview.
 */
#include "exportwizards/DialExportLaserDxf.h"

#include "cadeditor/DialSelectColor.h"
#include "controls/ChildCadViewer.h"
#include "controls/ComboBoxSuper.h"
#include "controls/DialogSizing.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/FileDialog.h"
#include "styles/StylePreviews.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace
{
// One picker for all instances of the dialog, created empty on first use. While it is empty,
// PickColor opens the real colour dialog.
LaserColorPicker& ColorPicker()
{
    static LaserColorPicker picker;
    return picker;
}

// The colour dialog proper: entries of the table only, no ByLayer or ByBlock.
bool RunColorDialog(QWidget* parent, CCadColorTable* table, int* index)
{
    // *index is both the colour the dialog starts from and the result; it is written only after
    // OK, so a cancel leaves it as it was.
    CDialSelectColor dialog(table, parent);
    dialog.m_nInitialColor = *index;
    dialog.m_bShowByLayer = FALSE;
    dialog.m_bShowByBlock = FALSE;
    if (dialog.DoModal() != IDOK)
        return false;
    *index = dialog.m_nResultColor;
    return true;
}

// A COLORREF keeps red in its lowest byte and blue in the third: 0x00FF8000 gives red 0, green
// 128, blue 255.
QColor FromColorRef(COLORREF c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The picture of a lineweight in the combos; null when it cannot be made.
QPixmap LineweightPicture(int lineweight, int width, int height)
{
    QImage image;
    if (!MakeLineWeightBitmap(lineweight, image, width, height))
        return QPixmap();
    return QPixmap::fromImage(image);
}

// Size of the colour picture in pixels. The swatch button's icon size uses the same numbers, so Qt
// shows the picture unscaled; the button itself is 8 larger each way.
constexpr int kSwatchWidth = 40;
constexpr int kSwatchHeight = 20;
} // namespace

void SetLaserColorPicker(LaserColorPicker picker)
{
    ColorPicker() = std::move(picker);
}

// Creates and connects the controls but leaves them without values, which OnInitDialog sets. The
// builder receives the address of m_toolpaths, so that member has to stay declared before
// m_builder and must be the moved-in list, not the parameter.
CDialExportLaserDxf::CDialExportLaserDxf(CCamDrawing* cam, std::vector<CToolpath> toolpaths, int selectedId,
                                         QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_toolpaths(std::move(toolpaths)), m_cam(cam),
      m_builder(cam, &m_toolpaths, selectedId), m_preview(std::make_unique<CCadDrawing>())
{
    // BuildPreview reads the unit through the drawing's curves, so the set exists before the first
    // build.
    m_preview->curves = std::make_unique<CGVKCurves>();
    {
        // The block ends the ini object as soon as the settings are loaded; SaveSettings later
        // opens its own.
        CIniFile ini;
        m_builder.settings.Load(ini);
    }
    setWindowTitle(QStringLiteral("Export to DXF for LightBurn or similar Cnc Application"));
    setSizeGripEnabled(true);

    auto* box = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    box->addLayout(left);

    auto* which = new QGroupBox(QStringLiteral("Toolpaths to export"), this);
    auto* whichBox = new QVBoxLayout(which);
    const char* radios[] = {"All the Toolpaths included in this Cam project", "Only enabled Toolpaths",
                            "Only the selected Toolpath"};
    for (int i = 0; i < 3; ++i)
    {
        auto* r = new QRadioButton(QString::fromUtf8(radios[i]), which);
        // The ids run on from IDC_ALL in the order of the texts, and TakeControls relies on it:
        // the third button is 2223, stored as 2223 - 2221 = 2. A new choice needs the next id and
        // a place in the same order.
        SetDlgCtrlID(r, IDC_ALL + i);
        whichBox->addWidget(r);
        // Qt emits clicked for the user's click and not for setChecked, so setting a check from
        // code does not start a rebuild through this signal.
        connect(r, &QRadioButton::clicked, this, [this] { Rebuild(TRUE); });
    }
    left->addWidget(which);

    auto check = [&](QLayout* into, int id, const char* text)
    {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetDlgCtrlID(c, id);
        into->addWidget(c);
        return c;
    };
    QCheckBox* layers = check(left, IDC_USE_LAYERS, "Use Layers to group drawings by Jobs");
    connect(layers, &QCheckBox::clicked, this, [this] { Rebuild(FALSE); });

    auto* kinds = new QGroupBox(QStringLiteral("Colors and Lineweights"), this);
    auto* grid = new QVBoxLayout(kinds);
    struct Kind
    {
        int check, swatch, combo;
        const char* text;
        int* colour;
    };
    CLaserExportSettings& s = m_builder.settings;
    // The colour pointers lead into m_builder.settings, a member that lives as long as the dialog,
    // so the swatch handlers can keep them after this table is gone.
    const Kind rows[] = {
        {IDC_EXPORT_OUTER, IDC_COLOR_OUTER, IDC_WEIGHT_OUTER, "Export Outer contours", &s.iColoreContorni},
        {IDC_EXPORT_HOLES, IDC_COLOR_HOLES, IDC_WEIGHT_HOLES, "Export Holes", &s.iColoreIsole},
        {IDC_EXPORT_ENGRAVING, IDC_COLOR_ENGRAVING, IDC_WEIGHT_ENGRAVING, "Export Engraving",
         &s.iColoreEngraving}};
    for (const Kind& k : rows)
    {
        auto* row = new QHBoxLayout;
        QCheckBox* c = check(row, k.check, k.text);
        // Holes only change which curves stay; the other two change what is shown.
        const BOOL fit = k.check == IDC_EXPORT_HOLES ? FALSE : TRUE;
        connect(c, &QCheckBox::clicked, this, [this, fit] { Rebuild(fit); });
        row->addStretch();
        auto* swatch = new QPushButton(this);
        SetDlgCtrlID(swatch, k.swatch);
        swatch->setFixedSize(kSwatchWidth + 8, kSwatchHeight + 8);
        swatch->setIconSize(QSize(kSwatchWidth, kSwatchHeight));
        swatch->setToolTip(QStringLiteral("Color"));
        // Captures the pointer by value; a reference to k would dangle once the constructor
        // returns.
        connect(swatch, &QPushButton::clicked, this, [this, colour = k.colour] { OnSwatch(colour); });
        row->addWidget(swatch);
        auto* combo = new CComboBoxSuper(this);
        SetDlgCtrlID(combo, k.combo);
        combo->setMinimumWidth(190);
        // activated comes from a choice by the user only, so refilling a combo or setting its
        // index in code causes no rebuild.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { Rebuild(FALSE); });
        row->addWidget(combo);
        grid->addLayout(row);
    }
    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel(QStringLiteral("Lineweights in:"), kinds));
    for (int id : {IDC_UNIT_MM, IDC_UNIT_INCH})
    {
        // Radio buttons exclude each other among siblings: with kinds as parent the two units form
        // a group of their own, apart from the toolpath choice inside the other box.
        auto* r = new QRadioButton(
            id == IDC_UNIT_MM ? QStringLiteral("millimeters") : QStringLiteral("inches"), kinds);
        SetDlgCtrlID(r, id);
        units->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { OnUnit(); });
    }
    units->addStretch();
    grid->addLayout(units);
    left->addWidget(kinds);

    QCheckBox* material = check(left, IDC_SHOW_MATERIAL, "Show Material");
    QCheckBox* elements = check(left, IDC_SHOW_ELEMENTS, "Show Original Cad Elements");
    // These two boxes alter only what surrounds the export curves, so the export drawing is kept
    // and just the preview is built again.
    connect(material, &QCheckBox::clicked, this, [this] { BuildPreview(TRUE); });
    connect(elements, &QCheckBox::clicked, this, [this] { BuildPreview(TRUE); });

    left->addStretch();
    QPushButton* dxf = MakeButton(IDC_SAVE_DXF, "Save as a DXF file");
    QPushButton* tn1 = MakeButton(IDC_SAVE_TN1, "Save as a TN1 file");
    left->addWidget(dxf);
    left->addWidget(tn1);
    connect(dxf, &QPushButton::clicked, this, [this] { OnSaveDxf(); });
    connect(tn1, &QPushButton::clicked, this, [this] { OnSaveTn1(); });
    // Cancel is the only closing button and discards nothing in the settings, because BuildPreview
    // has already saved them after each build.
    left->addLayout(MakeButtonRow({{IDCANCEL, "Cancel"}}));

    // An empty placeholder that takes part in the layout. The viewer is a child of the dialog
    // outside the layout; it is laid over this frame by PlaceOnControl and raised so that the
    // frame does not cover it.
    auto* frame = new QWidget(this);
    SetDlgCtrlID(frame, IDC_PREVIEW_FRAME);
    frame->setMinimumSize(400, 300);
    box->addWidget(frame, 1);
    m_viewer = new CChildCadViewer(this);
    m_viewer->raise();
    m_viewer->show();
}

// Members are destroyed before the base class deletes the child widgets, so without this the
// viewer would outlive m_preview while still pointing at it.
CDialExportLaserDxf::~CDialExportLaserDxf()
{
    // The viewer shows the preview drawing: it lets go first.
    m_viewer->m_pDrawing = nullptr;
}

// The order matters: Rebuild comes last because it reads all controls back into the settings and
// saves them. Run earlier, it would overwrite the loaded values with those of controls not yet
// filled.
BOOL CDialExportLaserDxf::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Gives the frame its real geometry now, which PlaceOnControl needs to position the viewer.
    layout()->activate();
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
    FitSheetToMainWindow(this);
    const CLaserExportSettings& s = m_builder.settings;
    CheckRadioButton(IDC_ALL, IDC_SELECTED, IDC_ALL + s.Quali);
    CheckDlgButton(IDC_USE_LAYERS, s.UsaLivelli ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_EXPORT_OUTER, s.EsportaContorni ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_EXPORT_HOLES, s.EsportaIsole ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_EXPORT_ENGRAVING, s.EsportaEngraving ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SHOW_MATERIAL, s.ShowMaterial ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SHOW_ELEMENTS, s.ShowElements ? BST_CHECKED : BST_UNCHECKED);
    // The unit is not part of the settings, so the dialog opens in millimeters each time. It must
    // be set before the combos are filled, since their texts depend on it.
    m_nUnit = LASER_UNIT_MM;
    CheckRadioButton(IDC_UNIT_MM, IDC_UNIT_INCH, IDC_UNIT_MM);
    FillLineweightCombos();
    // What is stored is a position in kLaserLineweights, not a weight: reordering that list would
    // change the meaning of saved settings. The combos are filled first because the range test
    // below uses their count.
    const int positions[] = {s.IndSpessoreContorni, s.IndSpessoreIsole, s.IndSpessoreEngraving};
    const int ids[] = {IDC_WEIGHT_OUTER, IDC_WEIGHT_HOLES, IDC_WEIGHT_ENGRAVING};
    for (int i = 0; i < 3; ++i)
    {
        CComboBoxSuper* c = Combo(ids[i]);
        c->SetItemHeight(16);
        c->SetColumnCount(1);
        c->SetColumnWidth(0, 100);
        // A position outside the list selects nothing.
        c->setCurrentIndex(positions[i] >= 0 && positions[i] < c->count() ? positions[i] : -1);
    }
    PaintSwatches();
    Rebuild(FALSE);
    return TRUE;
}

CComboBoxSuper* CDialExportLaserDxf::Combo(int id) const
{
    return GetDlgItemAs<CComboBoxSuper>(id);
}

// Needs controls that are already filled. Colours are absent because OnSwatch writes them
// directly, and a combo with nothing selected puts -1 into the settings.
void CDialExportLaserDxf::TakeControls()
{
    CLaserExportSettings& s = m_builder.settings;
    // No radio checked (a stored value outside the three) keeps the stored value.
    if (const int q = GetCheckedRadioButton(IDC_ALL, IDC_SELECTED))
        s.Quali = q - IDC_ALL;
    s.UsaLivelli = IsDlgButtonChecked(IDC_USE_LAYERS) == BST_CHECKED;
    s.EsportaContorni = IsDlgButtonChecked(IDC_EXPORT_OUTER) == BST_CHECKED;
    s.EsportaIsole = IsDlgButtonChecked(IDC_EXPORT_HOLES) == BST_CHECKED;
    s.EsportaEngraving = IsDlgButtonChecked(IDC_EXPORT_ENGRAVING) == BST_CHECKED;
    s.ShowMaterial = IsDlgButtonChecked(IDC_SHOW_MATERIAL) == BST_CHECKED;
    s.ShowElements = IsDlgButtonChecked(IDC_SHOW_ELEMENTS) == BST_CHECKED;
    s.IndSpessoreContorni = Combo(IDC_WEIGHT_OUTER)->currentIndex();
    s.IndSpessoreIsole = Combo(IDC_WEIGHT_HOLES)->currentIndex();
    s.IndSpessoreEngraving = Combo(IDC_WEIGHT_ENGRAVING)->currentIndex();
    if (const int u = GetCheckedRadioButton(IDC_UNIT_MM, IDC_UNIT_INCH))
        m_nUnit = u == IDC_UNIT_INCH ? LASER_UNIT_INCH : LASER_UNIT_MM;
}

void CDialExportLaserDxf::SaveSettings() const
{
    CIniFile ini;
    m_builder.settings.Save(ini);
}

// Renews everything after a change to what is exported: controls to settings, settings to export
// drawing, then the preview. The save buttons are updated last because HasCurves must answer for
// the new drawing; with no curves neither file can be saved.
void CDialExportLaserDxf::Rebuild(BOOL zoomToFit)
{
    TakeControls();
    m_builder.BuildExportDrawing();
    BuildPreview(zoomToFit);
    const bool any = m_builder.HasCurves();
    GetDlgItem(IDC_SAVE_DXF)->setEnabled(any);
    GetDlgItem(IDC_SAVE_TN1)->setEnabled(any);
}

// Refills the same preview drawing each time, so the viewer's pointer stays valid. The controls
// are read again here because the Show boxes call this without Rebuild.
void CDialExportLaserDxf::BuildPreview(BOOL zoomToFit)
{
    TakeControls();
    m_viewer->m_pDrawing = m_preview.get();
    m_builder.BuildPreview(m_preview.get());
    // Read after the build, when the curves carry the unit of the new content.
    m_viewer->m_bDrawingInInches = m_preview->GetCurves()->IsInches();
    if (zoomToFit)
        m_viewer->ZoomFit();
    else
        m_viewer->Redraw();
    SaveSettings();
}

// Makes the pictures and the texts anew in the unit m_nUnit. The order of the weights is the same
// in both units, so a selection survives by position: item 3 in millimeters is item 3 in inches.
// With nothing selected, the first item is taken.
void CDialExportLaserDxf::FillLineweightCombos()
{
    for (int id : {IDC_WEIGHT_OUTER, IDC_WEIGHT_HOLES, IDC_WEIGHT_ENGRAVING})
    {
        CComboBoxSuper* c = Combo(id);
        QList<QPixmap>& images = c->GetImageList();
        images.clear();
        for (int w : kLaserLineweights)
        {
            QPixmap pm = LineweightPicture(w, 64, 16);
            if (!pm.isNull())
                images.append(pm);
        }
        // Must be read before clear(), which drops the selection.
        const int selected = c->currentIndex();
        c->clear();
        for (size_t i = 0; i < kLaserLineweights.size(); ++i)
        {
            const int item = c->AddString(LaserLineweightText(kLaserLineweights[i], m_nUnit));
            c->SetItemValue(item, kLaserLineweights[i]);
            if (i < static_cast<size_t>(images.size()))
                c->SetItemImage(item, static_cast<int>(i));
        }
        c->setCurrentIndex(selected >= 0 ? selected : 0);
    }
}

// TakeControls has to come first: it puts the new unit into m_nUnit, from which the texts are
// written.
void CDialExportLaserDxf::OnUnit()
{
    TakeControls();
    FillLineweightCombos();
}

// Works on a copy, so *index changes only for an accepted index within 0..255; a result of 256 is
// refused like a cancel. Without a project the table passed on is null.
BOOL CDialExportLaserDxf::PickColor(int* index)
{
    CCadColorTable* table = m_cam ? &m_cam->colorTable : nullptr;
    int chosen = *index;
    const LaserColorPicker& picker = ColorPicker();
    const bool ok = picker ? picker(this, table, &chosen) : RunColorDialog(this, table, &chosen);
    if (!ok || chosen < 0 || chosen > 255)
        return FALSE;
    *index = chosen;
    return TRUE;
}

void CDialExportLaserDxf::OnSwatch(int* colour)
{
    if (!PickColor(colour))
        return;
    PaintSwatches();
    // repaint() draws at once, whereas update() would wait for the event loop and show the new
    // colour only after the rebuild.
    repaint();
    Rebuild(FALSE);
}

// Takes the colours from the project's own table, or from the default table when there is no
// project. The fill leaves a transparent edge of one pixel: 38 x 18 inside 40 x 20.
void CDialExportLaserDxf::PaintSwatches()
{
    const CLaserExportSettings& s = m_builder.settings;
    const std::pair<int, int> swatches[] = {{IDC_COLOR_OUTER, s.iColoreContorni},
                                            {IDC_COLOR_HOLES, s.iColoreIsole},
                                            {IDC_COLOR_ENGRAVING, s.iColoreEngraving}};
    for (const auto& [id, index] : swatches)
    {
        auto* b = GetDlgItemAs<QPushButton>(id);
        QPixmap pm(kSwatchWidth, kSwatchHeight);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        const COLORREF rgb = m_cam ? m_cam->colorTable.GetRGB(index) : CCadColorTable::DefaultRGB(index);
        p.fillRect(QRect(1, 1, kSwatchWidth - 2, kSwatchHeight - 2), FromColorRef(rgb));
        // Ends painting before the icon takes the pixmap, which should not be copied while a
        // painter is active on it.
        p.end();
        b->setIcon(QIcon(pm));
        b->setProperty("colorIndex", index);
    }
}

// Writes the builder's export drawing, without what the preview adds. A cancelled file dialog or
// an empty path ends it with nothing written.
void CDialExportLaserDxf::OnSaveDxf()
{
    CString path = "Cutting.dxf";
    if (!AfxChooseSaveFile(&path, "DXF file (*.dxf)|*.dxf||", ".dxf") || path.IsEmpty())
        return;
    m_builder.SaveDxf(path);
}

// Unlike the DXF, this hands over the preview drawing as last built, which is why SaveTn1 gets
// m_preview and needs no builder instance.
void CDialExportLaserDxf::OnSaveTn1()
{
    CString path = "Cutting.tn1";
    if (!AfxChooseSaveFile(&path, "Tarnel file (*.tn1)|*.tn1||", ".tn1") || path.IsEmpty())
        return;
    CLaserExportBuilder::SaveTn1(m_preview.get(), path);
}

// The target is not looked at, so the key acts the same whichever control has the focus. TRUE
// consumes the event before the dialog's own Esc handling, which would close it.
BOOL CDialExportLaserDxf::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Esc cancels the preview's measuring or dragging and never closes the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_viewer->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

// The layout does not move the viewer. It is activated first so that the frame has its new size
// when the viewer is placed over it.
void CDialExportLaserDxf::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    if (layout())
        layout()->activate();
    m_viewer->PlaceOnControl(IDC_PREVIEW_FRAME);
}

// Wheel events that reach the dialog go on to the viewer. The position is passed in screen
// coordinates, as the dialog's local ones would not fit the viewer; accept() stops the event from
// travelling further up.
void CDialExportLaserDxf::wheelEvent(QWheelEvent* event)
{
    m_viewer->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    event->accept();
}
