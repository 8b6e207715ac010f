/*
 * Edits the CAM options on property pages that work straight on the global g_Opzioni. A page's
 * constructor ties most of its controls to the address of an option; ShowValues fills the controls
 * and StoreValues writes them back, calling the base class first and then serving the controls it
 * does not cover. The sheet copies g_Opzioni to m_backup before it opens, so a cancel can undo
 * even changes made at once, such as a reset. Accepting goes through ApplyToDocuments, which
 * renews that copy and carries the options into the open drawings.
 */
#include "camview/OpzioniCamSheet.h"

#include "cadeditor/ColorSwatch.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/FontFamilyCombo.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/Globals.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

CString StringOr(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// "0", "5", "10", "15", "25" ... "100": steps of 5 without "20".
QStringList TransparencyItems()
{
    // The ascending order matters: ShowValues picks the first item that starts with the stored
    // number, so 10 has to meet "10" before "100", and 5 has to meet "5" before "50".
    QStringList items;
    for (int p = 0; p <= 100; p += 5)
        if (p != 20)
            items << QString::number(p);
    return items;
}

// Null without a view or a drawing. The table is part of the drawing, so the pointer is good only
// while the drawing lives.
CCadColorTable* ColourTable(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    return d ? &d->colorTable : nullptr;
}
} // namespace

// ---- "View" ----

COpzioniCamPage1::COpzioniCamPage1(CViewCam* view) : COpzioniCamPageBase(IDD, "View", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* colours = new QFormLayout;
    AddSwatch(colours, IDC_BACKGROUND, "CAM window background :", &o.m_crCamBGColor);
    // The option holds a colour number, not an RGB value, so this swatch gets the page's own
    // m_crMaterial, which ShowValues derives from that number.
    auto* material = new CColorSwatch(&m_crMaterial, this);
    SetDlgCtrlID(material, IDC_MATERIAL_COLOR);
    colours->addRow(Text("CAM Material block color :"), material);
    connect(material, &CColorSwatch::clicked, this, [this] { OnMaterialColor(); });
    AddSwatch(colours, IDC_PANE_BACKGROUND,
              "CAM command line background :", &o.m_crColoreSfondoTestoEditViewCam);
    AddSwatch(colours, IDC_PANE_TEXT, "CAM command line text :", &o.m_crColoreTestoEditViewCam);
    box->addLayout(colours);
    auto* font = new QFormLayout;
    auto* name = new CComboBoxSuper(this);
    SetDlgCtrlID(name, IDC_FONT_NAME);
    name->setMinimumWidth(180);
    font->addRow(Text("Font name :"), name);
    auto* style = new QComboBox(this);
    SetDlgCtrlID(style, IDC_FONT_STYLE);
    // The item index itself is the stored style, which is why ShowValues limits it to 0 to 3.
    for (UINT id = 63422; id <= 63425; ++id)
        style->addItem(LoadResString(id).ToQString());
    font->addRow(Text("Font style :"), style);
    auto* height = new CEditDoublePos(this);
    SetDlgCtrlID(height, IDC_FONT_HEIGHT);
    font->addRow(Text("Font height :"), height);
    box->addLayout(font);
    AddCheck(box, IDC_HIGHLIGHT, "Apply highlighting for objects under mouse selection",
             &o.m_bAbilitaCurvaLampeggianteSottoSelezione);
    AddCheck(box, IDC_REFERENCE_LINES, "Show editing Reference Lines", &o.m_bVisualizzaLineediRiferimento);
    AddCheck(box, IDC_TOOLTIP, "Show editing Cursor Tooltip", &o.m_bVisualizzaTooltipSuCursore);
    auto* sizes = new QFormLayout;
    AddInt(sizes, IDC_POINT_SIZE, "Standard Point size :", &o.m_iDimPunto, true, 0);
    AddInt(sizes, IDC_REGION_AREA, "Minimal area for Region rendering :", &o.m_iMinAreaRegioneHatchPixels,
           false, 0);
    auto* transparency = new QComboBox(this);
    SetDlgCtrlID(transparency, IDC_TRANSPARENCY);
    transparency->addItems(TransparencyItems());
    sizes->addRow(Text("Material block transparency :"), transparency);
    box->addLayout(sizes);
    box->addStretch(1);
    // The chosen percentage is the option at once.
    connect(transparency, &QComboBox::currentIndexChanged, this,
            [transparency](int i)
            {
                if (i >= 0)
                    g_Opzioni.m_iCamMaterialBlockTransparency = transparency->itemText(i).toInt();
            });
}

// Offers numbered colours only, with the by-layer and by-block choices hidden. The range test
// keeps to the same rule: a result such as 0 or 256 leaves the option alone, as a cancel does.
void COpzioniCamPage1::OnMaterialColor()
{
    CCadColorTable* table = ColourTable(m_pCamView);
    CDialSelectColor dialog(table, this);
    dialog.m_nInitialColor = g_Opzioni.m_iCamMaterialBlockColor;
    dialog.m_bShowByLayer = FALSE;
    dialog.m_bShowByBlock = FALSE;
    if (RunCamDialog(dialog) != IDOK || dialog.m_nResultColor < 1 || dialog.m_nResultColor > 255)
        return;
    g_Opzioni.m_iCamMaterialBlockColor = dialog.m_nResultColor;
    ShowValues();
}

void COpzioniCamPage1::ShowValues()
{
    COpzioniPageBase::ShowValues();
    const COpzioni& o = g_Opzioni;
    CCadColorTable* table = ColourTable(m_pCamView);
    m_crMaterial = table ? table->GetRGB(o.m_iCamMaterialBlockColor)
                         : CCadColorTable::DefaultRGB(o.m_iCamMaterialBlockColor);
    if (QWidget* swatch = GetDlgItem(IDC_MATERIAL_COLOR))
        swatch->update();
    FillFontFamilyCombo(GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME), o.m_strNomeFontEditView);
    GetDlgItemAs<QComboBox>(IDC_FONT_STYLE)->setCurrentIndex(std::clamp(o.m_iStileTestoEditView, 0, 3));
    GetDlgItemAs<CEditDoublePos>(IDC_FONT_HEIGHT)->SetValue(o.m_iAltezzaTestoEditView, 2);
    auto* transparency = GetDlgItemAs<QComboBox>(IDC_TRANSPARENCY);
    // Selecting an item here is only display, so the signal is held back and the constructor's
    // lambda does not write to the options. A stored 20 has no item: the search gives -1, the
    // combo shows no choice and the option keeps 20.
    const QSignalBlocker block(transparency);
    transparency->setCurrentIndex(
        transparency->findText(QString::number(o.m_iCamMaterialBlockTransparency), Qt::MatchStartsWith));
}

void COpzioniCamPage1::StoreValues()
{
    COpzioniPageBase::StoreValues();
    COpzioni& o = g_Opzioni;
    auto* name = GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME);
    if (name->currentIndex() >= 0)
        o.m_strNomeFontEditView = CString::FromQString(name->currentText());
    o.m_iStileTestoEditView = std::max(0, GetDlgItemAs<QComboBox>(IDC_FONT_STYLE)->currentIndex());
    // The option is a whole number and the cast cuts towards zero, so 12.75 is stored as 12.
    o.m_iAltezzaTestoEditView = static_cast<int>(GetDlgItemAs<CEditDoublePos>(IDC_FONT_HEIGHT)->GetValue());
}

// ---- "Mouse Cursor and grips" ----

COpzioniCamPage2::COpzioniCamPage2(CViewCam* view) : COpzioniCamPageBase(IDD, "Mouse Cursor and grips", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* sizes = new QFormLayout;
    AddInt(sizes, IDC_CROSSHAIR, "Crosshair size :", &o.m_iLenLineeCursor, true, 1);
    AddInt(sizes, IDC_PICKBOX, "Selection square size :", &o.m_iPickBoxSizePixel, true, 1);
    AddInt(sizes, IDC_APERTURE, "Snap square size :", &o.m_iAperturSizePixel, true, 1);
    AddInt(sizes, IDC_GRIPS, "Grips size :", &o.m_iCam_GripSizePixel, true, 2);
    box->addLayout(sizes);
    auto* colours = new QFormLayout;
    AddSwatch(colours, 2201, "Vertices :", &o.m_crCam_RGBVertex);
    AddSwatch(colours, 2202, "Start points :", &o.m_crCam_RGBStartPoint);
    AddSwatch(colours, 2125, "Direction triangles :", &o.m_crCam_RGBDirTriangle);
    AddSwatch(colours, 2203, "Bridges :", &o.m_crCam_RGBBridge);
    AddSwatch(colours, 2204, "Selected Bridges :", &o.m_crCam_RGBSelBridge);
    box->addLayout(colours);
    auto* reset = new QPushButton(Text("Reset"), this);
    SetDlgCtrlID(reset, IDC_RESET);
    box->addWidget(reset, 0, Qt::AlignLeft);
    box->addStretch(1);
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
}

// Puts back the grip size and the five colours only; the crosshair, selection and snap square
// sizes keep their values. The defaults come from a freshly constructed COpzioni, and they go
// straight into g_Opzioni, where a cancelled sheet undoes them.
void COpzioniCamPage2::OnReset()
{
    const COpzioni defaults;
    COpzioni& o = g_Opzioni;
    o.m_iCam_GripSizePixel = defaults.m_iCam_GripSizePixel;
    o.m_crCam_RGBVertex = defaults.m_crCam_RGBVertex;
    o.m_crCam_RGBStartPoint = defaults.m_crCam_RGBStartPoint;
    o.m_crCam_RGBDirTriangle = defaults.m_crCam_RGBDirTriangle;
    o.m_crCam_RGBBridge = defaults.m_crCam_RGBBridge;
    o.m_crCam_RGBSelBridge = defaults.m_crCam_RGBSelBridge;
    // Reloads the controls, since a later StoreValues could otherwise write the old grip size,
    // still shown in its field, over the default.
    if (IsInitialised())
        ShowValues();
    update();
}

// ---- "More....." ----

COpzioniCamPage4::COpzioniCamPage4(CViewCam* view) : COpzioniCamPageBase(IDD, "More.....", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    AddInt(form, IDC_MAX_UNDO, "Maximum Undo level :", &o.m_iMaxNumUndo, false, 1);
    box->addLayout(form);
    AddCheck(box, IDC_PACKED, "Use compress format (slower saving.....)", &o.m_bZIPPA_CAM_FILE);
    // Check box, number and unit share one line, so this row is put together by hand and enters
    // its two controls in m_checks and m_ints itself.
    auto* backup = new QHBoxLayout;
    auto* check = new QCheckBox(Text("Apply crash recovery backup every "), this);
    SetDlgCtrlID(check, IDC_BACKUP);
    m_checks.emplace_back(IDC_BACKUP, &o.m_bCAM_BACKUP);
    backup->addWidget(check);
    auto* seconds = new CEditInt(this);
    SetDlgCtrlID(seconds, IDC_BACKUP_SECONDS);
    m_ints.push_back({IDC_BACKUP_SECONDS, &o.m_iSecondsBetweenBackupsCam, false, 10});
    backup->addWidget(seconds);
    backup->addWidget(new QLabel(Text("seconds"), this));
    backup->addStretch(1);
    box->addLayout(backup);
    QRadioButton* always = nullptr;
    QRadioButton* enter = nullptr;
    AddRightClickGroup(box, IDC_ALWAYS_MENU, IDC_CLICK_ENTER, IDC_DELAY, &always, &enter);
    AddCheck(box, IDC_BANDING,
             "Force vectorial output for printing (apply this if you get white printed pages)",
             &o.m_bBANDING_DISABLED);
    box->addStretch(1);
    // The clicked signal reacts to the user alone, while toggled also fires when code changes the
    // box. ShowValues therefore calls UpdateEnabling itself after it sets the radio buttons.
    connect(always, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
    connect(enter, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
    connect(check, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
}

// The delay can be edited only with the click-enter choice on, the seconds only with the backup
// check on. It reads the controls and not the options, so it follows edits that are not stored
// yet.
void COpzioniCamPage4::UpdateEnabling()
{
    GetDlgItem(IDC_DELAY)->setEnabled(IsDlgButtonChecked(IDC_CLICK_ENTER) != 0);
    GetDlgItem(IDC_BACKUP_SECONDS)->setEnabled(IsDlgButtonChecked(IDC_BACKUP) != 0);
}

void COpzioniCamPage4::ShowValues()
{
    COpzioniPageBase::ShowValues();
    CheckRadioButton(IDC_ALWAYS_MENU, IDC_CLICK_ENTER,
                     g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER ? IDC_CLICK_ENTER : IDC_ALWAYS_MENU);
    UpdateEnabling();
}

void COpzioniCamPage4::StoreValues()
{
    COpzioniPageBase::StoreValues();
    g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER = IsDlgButtonChecked(IDC_CLICK_ENTER) ? 1 : 0;
}

// ---- "Import" ----

COpzioniCamPage5::COpzioniCamPage5(CViewCam* view) : COpzioniCamPageBase(IDD, "Import", view)
{
    // Both checks are tied to their options, so this page needs no ShowValues or StoreValues of
    // its own.
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    AddCheck(box, IDC_REGION_ARCS,
             "Render contours of converted Regions using Arcs (according to the Tolerance value)",
             &o.m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI);
    AddCheck(box, IDC_POLYLINE_ARCS, "Render Polylines using Arcs (according to the Tolerance value)",
             &o.m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE);
    box->addStretch(1);
}

// ---- "Toolpath" ----

COpzioniCamPage6::COpzioniCamPage6(CViewCam* view) : COpzioniCamPageBase(IDD, "Toolpath", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* shows = new QFormLayout;
    // The position in this list is the option value: 0 none, 1 the selected elements, 2 all.
    // Reordering the texts would change the meaning of stored options.
    const QStringList choices{StringOr(65014, "none").ToQString(),
                              StringOr(65015, "only selected elements").ToQString(),
                              StringOr(65016, "all elements").ToQString()};
    const struct
    {
        int id;
        const char* label;
        int* option;
    } rows[] = {
        {IDC_SHOW_WORKING, "Show Working Toolpaths of ", &o.m_iCam_ShowWorkingToolpath_Type},
        {IDC_SHOW_RAPIDS, "Show Rapid moves of ", &o.m_iCam_ShowRapidMoves_Type},
        {IDC_SHOW_PLUNGES, "Show Plunges of ", &o.m_iCam_ShowPlunge_Type},
        {IDC_SHOW_POINTS, "Show Start point and Vertices of ", &o.m_iCam_ShowPoints_Type},
        {IDC_APPLY_WIDTH, "Apply Toolpath width to", &o.m_iCam_ApplyThickness_Type},
    };
    for (const auto& r : rows)
    {
        auto* combo = new QComboBox(this);
        SetDlgCtrlID(combo, r.id);
        combo->addItems(choices);
        shows->addRow(Text(r.label), combo);
        // Keeps the option's address for ShowValues and StoreValues. It stays valid because the
        // sheet copies whole option sets into the same g_Opzioni object, so the fields do not
        // move.
        m_combos.emplace_back(r.id, r.option);
    }
    box->addLayout(shows);
    AddCheck(box, IDC_DOTTED_RAPIDS, "Render Rapid moves as a dotted line", &o.m_bCAM_DOTTED_RAPID_MOVES);
    AddCheck(box, IDC_SHOW_NUMBERS, "Show Number and Id of selected elements",
             &o.m_bCAM_SHOW_ELEMENTS_NUMBER);
    auto* colours = new QFormLayout;
    AddSwatch(colours, 2210, "Working Toolpaths : ", &o.m_crCam_RGBWorkingToolpath);
    AddSwatch(colours, 2211, "Selected Working Toolpaths : ", &o.m_crCam_RGBWorkingToolpathSel);
    AddSwatch(colours, 2212, "Rapid moves :", &o.m_crCam_RGBRapidMoves);
    AddSwatch(colours, 2213, "Selected Rapid moves :", &o.m_crCam_RGBRapidMovesSel);
    AddSwatch(colours, 2214, "Plunges : ", &o.m_crCam_RGBPlunges);
    AddSwatch(colours, 2205, "Selected Plunges : ", &o.m_crCam_RGBPlungesSel);
    box->addLayout(colours);
    auto* reset = new QPushButton(Text("Reset"), this);
    SetDlgCtrlID(reset, IDC_RESET);
    box->addWidget(reset, 0, Qt::AlignLeft);
    box->addStretch(1);
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
}

void COpzioniCamPage6::ShowValues()
{
    COpzioniPageBase::ShowValues();
    for (const auto& [id, option] : m_combos)
        GetDlgItemAs<QComboBox>(id)->setCurrentIndex(std::clamp(*option, 0, 2));
}

void COpzioniCamPage6::StoreValues()
{
    COpzioniPageBase::StoreValues();
    // An empty selection reads as -1 and is stored as 0, "none".
    for (const auto& [id, option] : m_combos)
        *option = std::max(0, GetDlgItemAs<QComboBox>(id)->currentIndex());
}

// Unlike the reset of the cursor page, this covers every option the page edits: five display
// choices, two checks and six colours. An option added to the page has to be added here too.
void COpzioniCamPage6::OnReset()
{
    const COpzioni d;
    COpzioni& o = g_Opzioni;
    o.m_iCam_ShowWorkingToolpath_Type = d.m_iCam_ShowWorkingToolpath_Type;
    o.m_iCam_ShowRapidMoves_Type = d.m_iCam_ShowRapidMoves_Type;
    o.m_iCam_ShowPlunge_Type = d.m_iCam_ShowPlunge_Type;
    o.m_iCam_ShowPoints_Type = d.m_iCam_ShowPoints_Type;
    o.m_iCam_ApplyThickness_Type = d.m_iCam_ApplyThickness_Type;
    o.m_bCAM_DOTTED_RAPID_MOVES = d.m_bCAM_DOTTED_RAPID_MOVES;
    o.m_bCAM_SHOW_ELEMENTS_NUMBER = d.m_bCAM_SHOW_ELEMENTS_NUMBER;
    o.m_crCam_RGBWorkingToolpath = d.m_crCam_RGBWorkingToolpath;
    o.m_crCam_RGBWorkingToolpathSel = d.m_crCam_RGBWorkingToolpathSel;
    o.m_crCam_RGBRapidMoves = d.m_crCam_RGBRapidMoves;
    o.m_crCam_RGBRapidMovesSel = d.m_crCam_RGBRapidMovesSel;
    o.m_crCam_RGBPlunges = d.m_crCam_RGBPlunges;
    o.m_crCam_RGBPlungesSel = d.m_crCam_RGBPlungesSel;
    if (IsInitialised())
        ShowValues();
    update();
}

// ---- the sheet ----

COpzioniCamSheet::COpzioniCamSheet(CViewCam* view, QWidget* parent)
    : CContextPropertySheet(488, parent), m_page1(view), m_page2(view), m_page6(view), m_page3(nullptr),
      m_page5(view), m_page4(view), m_pView(view)
{
    SetWindowText(StringOr(488, "Options"));
    // The tab order differs from the numbers in the member names: page 6 comes third and page 4
    // last. IsLastAppliedPage depends on this order.
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page6);
    AddPage(&m_page3);
    AddPage(&m_page5);
    AddPage(&m_page4);
}

COpzioniCamSheet::~COpzioniCamSheet()
{
    // The pages are members: they leave the sheet before they go.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        RemovePage(GetPage(i));
}

// True only for the last initialised page in tab order. With the first, second and fourth pages
// initialised, the fourth answers true, so a caller that stores page after page can wait with the
// push into the documents until all values are in.
bool COpzioniCamSheet::IsLastAppliedPage(const CPropertyPage* page) const
{
    const CPropertyPage* last = nullptr;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsInitialised())
            last = GetPage(i);
    return last == page;
}

INT_PTR COpzioniCamSheet::DoModal()
{
    // The copy must be taken before the pages run, because they change g_Opzioni while the sheet
    // is open. Any result but IDOK restores it; after an Apply it holds the applied state, so
    // Cancel drops only what came later.
    m_backup.CopyFrom(g_Opzioni);
    const INT_PTR result = CContextPropertySheet::DoModal();
    if (result == IDOK)
        ApplyToDocuments();
    else
        g_Opzioni.CopyFrom(m_backup);
    return result;
}

void COpzioniCamSheet::ApplyToDocuments()
{
    // Compared before the copy is renewed in the next step, as afterwards both sides would be
    // equal.
    const bool undoChanged = g_Opzioni.m_iMaxNumUndo != m_backup.m_iMaxNumUndo;
    m_backup.CopyFrom(g_Opzioni);
    // Lets each document through once, so one with two frames is not rebuilt twice; its second
    // frame is skipped whole, pane and view included. A frame without a document or drawing does
    // not enter the set.
    std::set<CDocCam*> seen;
    for (QWidget* w : QApplication::allWidgets())
    {
        auto* frame = qobject_cast<CChildFrameCam*>(w);
        CDocCam* doc = frame ? frame->GetDocument() : nullptr;
        if (!doc || !doc->GetDrawing() || !seen.insert(doc).second)
            continue;
        CCamDrawing* d = doc->GetDrawing();
        if (undoChanged)
            d->undo.SetMaxSteps(g_Opzioni.m_iMaxNumUndo);
        // Rebuilt before the redraw at the end of the loop, so the view draws objects that match
        // the new options.
        CGVKCurves* curves = d->GetCurves();
        if (curves)
            curves->RebuildDerivedObjects();
        // One view per CAM frame.
        if (CViewCam_EditPanel* pane = frame->GetPane())
            pane->ApplyStyle();
        // Object 0 is the material sheet of a new project, but a drawing may be empty or hold
        // something else there, so only a region takes the new colour and transparency.
        if (curves && curves->GetSize() > 0)
            if (CCadObject* sheet = curves->GetAt(0); sheet && sheet->type == CAD_OBJ_REGION)
            {
                sheet->SetRegionFillColor(static_cast<short>(g_Opzioni.m_iCamMaterialBlockColor));
                sheet->SetRegionTransparency(g_Opzioni.m_iCamMaterialBlockTransparency);
            }
        if (CViewCam* view = frame->GetView())
            view->Ridisegna();
    }
}

void OpenCamOptions(CViewCam* view)
{
    // The view is both the source of the drawing and the parent window. The result is not needed,
    // since DoModal has by then applied or restored the options.
    COpzioniCamSheet sheet(view, view);
    sheet.DoModal();
}
