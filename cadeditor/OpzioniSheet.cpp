/*
 * Builds the four option pages and their sheet, and moves values between the controls and
 * g_Opzioni. Page constructors register integer fields and check boxes together with a pointer to
 * their option; ShowValues and StoreValues of the base class walk those lists, and pages with
 * other controls extend both. Pages store straight into the global when they are left or applied,
 * so the sheet keeps a copy in m_saved and puts it back when the dialog ends without OK. OK leads
 * to ApplyToDrawings, which rebuilds derived objects and redraws the views of the open drawings.
 */
#include "cadeditor/OpzioniSheet.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/ColorSwatch.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/FontFamilyCombo.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <set>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Half of a typed full width, never below the minimum.
int StoredHalf(int typed, int minimum)
{
    // Integer division drops an odd unit: 9 is stored as 4 and shows as 8 next time. The minimum
    // applies to the half, so with a minimum of 2 a typed 3 gives 1, is raised to 2 and shows as
    // 4.
    return std::max(typed / 2, minimum);
}
} // namespace

// ---- page base ----

COpzioniPageBase::COpzioniPageBase(UINT nIDTemplate, const char* caption, CViewCad* view)
    : CContextPropertyPage(nIDTemplate), m_pView(view)
{
    setWindowTitle(Text(caption));
}

// Null when the page sits in a sheet of another class. OnApply does not depend on this and asks
// for the COpzioniApplyTarget interface instead.
COpzioniSheet* COpzioniPageBase::Sheet() const
{
    return qobject_cast<COpzioniSheet*>(GetSheet());
}

// The swatch receives the address of the option itself. It is not entered in m_ints or m_checks,
// so ShowValues and StoreValues do not touch colours.
void COpzioniPageBase::AddSwatch(QFormLayout* form, int id, const char* label, COLORREF* colour)
{
    auto* swatch = new CColorSwatch(colour, this);
    SetDlgCtrlID(swatch, id);
    form->addRow(Text(label), swatch);
    connect(swatch, &CColorSwatch::clicked, this, [swatch] { swatch->ChooseColour(); });
}

// Registers the field for ShowValues and StoreValues. With twice set the option holds half of the
// width shown, and minimum limits the stored value, not the typed one.
void COpzioniPageBase::AddInt(QFormLayout* form, int id, const char* label, int* option, bool twice,
                              int minimum)
{
    auto* edit = new CEditInt(this);
    SetDlgCtrlID(edit, id);
    form->addRow(Text(label), edit);
    m_ints.push_back({id, option, twice, minimum});
}

// Registers the box with an int option that is stored as 0 or 1. The box is returned for callers
// that need to do more with it.
QCheckBox* COpzioniPageBase::AddCheck(QLayout* box, int id, const char* label, int* option)
{
    auto* check = new QCheckBox(Text(label), this);
    SetDlgCtrlID(check, id);
    box->addWidget(check);
    m_checks.emplace_back(id, option);
    return check;
}

// Only the delay is registered as a field here. The two radio buttons go back through the out
// parameters, and the calling page has to connect, show and store them itself. Sharing the group
// box as parent makes them exclude each other.
void COpzioniPageBase::AddRightClickGroup(QVBoxLayout* box, int alwaysId, int enterId, int delayId,
                                          QRadioButton** always, QRadioButton** enter)
{
    auto* menu = new QGroupBox(Text(" Right click : "), this);
    auto* m = new QVBoxLayout(menu);
    *always = new QRadioButton(Text("Always open Contextual Menu"), menu);
    SetDlgCtrlID(*always, alwaysId);
    m->addWidget(*always);
    auto* row = new QHBoxLayout;
    *enter = new QRadioButton(Text("'Enter' if click is longer than"), menu);
    SetDlgCtrlID(*enter, enterId);
    row->addWidget(*enter);
    auto* delay = new CEditInt(this);
    SetDlgCtrlID(delay, delayId);
    row->addWidget(delay);
    row->addWidget(new QLabel(Text("milliseconds"), menu));
    m->addLayout(row);
    box->addWidget(menu);
    // Milliseconds are stored as typed, not halved; a negative entry becomes 0.
    m_ints.push_back({delayId, &g_Opzioni.m_iRitardoPopUpMenuMillisec, false, 0});
}

// The base class call comes first, then the controls are filled from the current options.
BOOL COpzioniPageBase::OnInitDialog()
{
    CContextPropertyPage::OnInitDialog();
    ShowValues();
    return TRUE;
}

BOOL COpzioniPageBase::OnSetActive()
{
    // Apply stays available on every page.
    SetModified(TRUE);
    return TRUE;
}

// Leaving a page writes its values into g_Opzioni at once, before OK is pressed;
// COpzioniSheet::DoModal undoes this on a cancel. TRUE lets the page change go ahead.
BOOL COpzioniPageBase::OnKillActive()
{
    StoreValues();
    return TRUE;
}

// Each applied page stores its own values, but only the last one triggers ApplyOptions. The
// drawings are thus refreshed once, after the other pages have stored theirs.
BOOL COpzioniPageBase::OnApply()
{
    StoreValues();
    if (auto* sheet = dynamic_cast<COpzioniApplyTarget*>(GetSheet()); sheet && sheet->IsLastAppliedPage(this))
        sheet->ApplyOptions();
    return TRUE;
}

void COpzioniPageBase::ShowValues()
{
    for (const COpzioniIntField& f : m_ints)
        if (auto* edit = GetDlgItemAs<CEditInt>(f.id))
            edit->SetValue(f.twice ? *f.option * 2 : *f.option);
    // Any nonzero option shows as checked.
    for (const auto& [id, option] : m_checks)
        CheckDlgButton(id, *option ? 1 : 0);
}

void COpzioniPageBase::StoreValues()
{
    for (const COpzioniIntField& f : m_ints)
        if (auto* edit = GetDlgItemAs<CEditInt>(f.id))
        {
            // The bounds differ by kind: a plain field is compared with its minimum directly, a
            // doubled one only after halving.
            const int typed = edit->GetValue();
            *f.option = f.twice ? StoredHalf(typed, f.minimum) : std::max(typed, f.minimum);
        }
    for (const auto& [id, option] : m_checks)
        *option = IsDlgButtonChecked(id) ? 1 : 0;
}

// ---- "View" ----

COpzioniPage1::COpzioniPage1(CViewCad* view) : COpzioniPageBase(IDD, "View", view)
{
    // The addresses registered below point into the global g_Opzioni. They stay valid when the
    // sheet assigns its saved copy back, as that overwrites the members in place.
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* colours = new QFormLayout;
    AddSwatch(colours, IDC_BACKGROUND, "CAD window background :", &o.m_crCadBGColor);
    AddSwatch(colours, IDC_PANE_BACKGROUND,
              "CAD command line background :", &o.m_crColoreSfondoTestoEditViewCad);
    AddSwatch(colours, IDC_PANE_TEXT, "CAD command line text :", &o.m_crColoreTestoEditViewCad);
    AddSwatch(colours, IDC_CONSTRUCTION, "Construction lines and Rays :", &o.m_crColoreRGBLineaCostruzione);
    box->addLayout(colours);
    auto* font = new QFormLayout;
    // Font name, style and the two heights are not in the registered lists; this page's own
    // ShowValues and StoreValues carry them, finding the controls by id.
    auto* name = new CComboBoxSuper(this);
    SetDlgCtrlID(name, IDC_FONT_NAME);
    name->setMinimumWidth(180);
    font->addRow(Text("Font name :"), name);
    auto* style = new QComboBox(this);
    SetDlgCtrlID(style, IDC_FONT_STYLE);
    // The order of the items is the stored value: Bold Italic is saved as 3. Reordering them would
    // change the meaning of saved options.
    style->addItems({Text("Normal"), Text("Bold"), Text("Italic"), Text("Bold Italic")});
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
    auto* text = new CEditDoublePos(this);
    SetDlgCtrlID(text, IDC_TEXT_HEIGHT);
    sizes->addRow(Text("Default Text height :"), text);
    AddInt(sizes, IDC_REGION_AREA, "Minimal area for Region rendering :", &o.m_iMinAreaRegioneHatchPixels,
           false, 0);
    box->addLayout(sizes);
    box->addStretch(1);
}

void COpzioniPage1::ShowValues()
{
    COpzioniPageBase::ShowValues();
    const COpzioni& o = g_Opzioni;
    FillFontFamilyCombo(GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME), o.m_strNomeFontEditView);
    // A stored style outside 0 to 3 is shown as the nearest valid entry.
    GetDlgItemAs<QComboBox>(IDC_FONT_STYLE)->setCurrentIndex(std::clamp(o.m_iStileTestoEditView, 0, 3));
    GetDlgItemAs<CEditDoublePos>(IDC_FONT_HEIGHT)->SetValue(o.m_iAltezzaTestoEditView, 2);
    GetDlgItemAs<CEditDoublePos>(IDC_TEXT_HEIGHT)->SetValue(o.m_dAltezzaTestoDefault, 2);
}

void COpzioniPage1::StoreValues()
{
    COpzioniPageBase::StoreValues();
    COpzioni& o = g_Opzioni;
    auto* name = GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME);
    // With no entry selected the previous font name is kept rather than replaced by an empty one.
    if (name->currentIndex() >= 0)
        o.m_strNomeFontEditView = CString::FromQString(name->currentText());
    // An empty selection has index -1 and is stored as 0, Normal.
    o.m_iStileTestoEditView = std::max(0, GetDlgItemAs<QComboBox>(IDC_FONT_STYLE)->currentIndex());
    // The option is a whole number, so a typed 12.75 is cut to 12. The default text height below
    // keeps its fraction.
    o.m_iAltezzaTestoEditView = static_cast<int>(GetDlgItemAs<CEditDoublePos>(IDC_FONT_HEIGHT)->GetValue());
    o.m_dAltezzaTestoDefault = GetDlgItemAs<CEditDoublePos>(IDC_TEXT_HEIGHT)->GetValue();
}

// ---- "Mouse Cursor and grips" ----

COpzioniPage2::COpzioniPage2(CViewCad* view) : COpzioniPageBase(IDD, "Mouse Cursor and grips", view)
{
    // This page holds only registered fields and swatches, so the base class's ShowValues and
    // StoreValues serve it unchanged.
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* sizes = new QFormLayout;
    AddInt(sizes, IDC_CROSSHAIR, "Crosshair size :", &o.m_iLenLineeCursor, true, 1);
    AddInt(sizes, IDC_PICKBOX, "Selection square size :", &o.m_iPickBoxSizePixel, true, 1);
    AddInt(sizes, IDC_APERTURE, "Snap square size :", &o.m_iAperturSizePixel, true, 1);
    AddInt(sizes, IDC_GRIPS, "Grips size :", &o.m_iGripSizePixel, true, 2);
    AddInt(sizes, IDC_GRIPS_T4, "Grips type 4 size", &o.m_iGripSizePixelT4, true, 2);
    AddInt(sizes, IDC_MAX_VERTICES, "Max number of vertices in Polyline to show type 2 Grips : ",
           &o.m_iMaxNumLineePolilineaPerVT2PuntiMezzo, false, 0);
    box->addLayout(sizes);
    AddCheck(box, IDC_GRIP_INDEX, "Show grips index", &o.m_bMOSTRA_INDICE_VERTICI);
    auto* colours = new QFormLayout;
    AddSwatch(colours, 2122, "Grips type 1 :", &o.m_crCadRGBVertT1);
    AddSwatch(colours, 2123, "Grips type 2 :", &o.m_crCadRGBVertT2);
    AddSwatch(colours, 2124, "Grips type 3 :", &o.m_crCadRGBVertT3);
    AddSwatch(colours, 2126, "Grips type 4 :", &o.m_crCadRGBVertT4);
    AddSwatch(colours, 2127, "Snapped Grips :", &o.m_crCadRGBVertHover);
    AddSwatch(colours, 2128, "Selected Grips :", &o.m_crCadRGBVertSnapped);
    box->addLayout(colours);
    box->addStretch(1);
}

// ---- "Snaps" ----

COpzioniPage3::COpzioniPage3(CViewCad* view) : COpzioniPageBase(IDD, "Snaps", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    auto* autosnap = new QGroupBox(Text(" Autosnap symbol : "), this);
    auto* a = new QFormLayout(autosnap);
    AddInt(a, IDC_AUTOSNAP_SIZE, "Size :", &o.m_iAutosnapmarkerSizePixel, true, 3);
    AddSwatch(a, 2124, "Color :", &o.m_crCadRGBOSnaps);
    // INT_MIN as the minimum means no lower limit: zero and negative entries are stored as typed,
    // while the extended lifetime below is raised to at least 2.
    AddInt(a, IDC_LIFETIME, "Lifetime :", &o.m_iSecondiDiVitaOSnapElements, false, INT_MIN);
    AddInt(a, IDC_LIFETIME_FAR, "Extended lifetime :", &o.m_iSecondiDiVitaOSnapElementsFar, false, 2);
    box->addWidget(autosnap);
    AddCheck(box, IDC_MULTI_OSNAP, "Show multiple points for the same Object Snap type",
             &o.m_bAbilitaMultiOSnap);
    auto* polar = new QGroupBox(Text(" Polar and orthogonal snap symbol : "), this);
    auto* p = new QFormLayout(polar);
    AddInt(p, IDC_SNAP_SIZE, "Size :", &o.m_iSnapmarkerSizePixel, true, 2);
    AddSwatch(p, 2128, "Color :", &o.m_crCadRGBOrthoMarker);
    box->addWidget(polar);
    auto* smart = new QGroupBox(Text(" Smart snap symbol : "), this);
    auto* s = new QFormLayout(smart);
    AddInt(s, IDC_SMART_SIZE, "Size :", &o.m_iSmartSnapmarkerSizePixel, true, 2);
    AddSwatch(s, 2130, "Color :", &o.m_crCadRGBSmartMarker);
    box->addWidget(smart);
    box->addStretch(1);
}

// ---- "More....." ----

COpzioniPage4_LE::COpzioniPage4_LE(CViewCad* view) : COpzioniPageBase(IDD, "More.....", view)
{
    COpzioni& o = g_Opzioni;
    auto* box = new QVBoxLayout(this);
    QRadioButton* always = nullptr;
    QRadioButton* enter = nullptr;
    AddRightClickGroup(box, IDC_ALWAYS_MENU, IDC_CLICK_ENTER, IDC_DELAY, &always, &enter);
    auto* form = new QFormLayout;
    auto* length = new CEditDoublePos(this);
    SetDlgCtrlID(length, IDC_PATTERN_LENGTH);
    form->addRow(Text("Global line pattern length :"), length);
    box->addLayout(form);
    AddCheck(box, IDC_MIRRTEXT, "Apply Text reversal when Mirroring", &o.m_bMIRRTEXT);
    AddCheck(box, IDC_BANDING,
             "Force vectorial output for printing (apply this if you get white printed pages)",
             &o.m_bBANDING_DISABLED);
    box->addStretch(1);
    // Both buttons lead to the same handler, which reads the resulting state instead of being told
    // which one was clicked.
    connect(always, &QRadioButton::clicked, this, [this] { OnRadio(); });
    connect(enter, &QRadioButton::clicked, this, [this] { OnRadio(); });
}

void COpzioniPage4_LE::OnRadio()
{
    // The delay matters only for the 'Enter' choice, so its field is disabled otherwise.
    GetDlgItem(IDC_DELAY)->setEnabled(IsDlgButtonChecked(IDC_CLICK_ENTER) != 0);
}

void COpzioniPage4_LE::ShowValues()
{
    COpzioniPageBase::ShowValues();
    CheckRadioButton(IDC_ALWAYS_MENU, IDC_CLICK_ENTER,
                     g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER ? IDC_CLICK_ENTER : IDC_ALWAYS_MENU);
    // The pattern length belongs to the drawing of the view, not to g_Opzioni. Without a view,
    // drawing or curves the field shows 1.0 and is disabled.
    CGVKCurves* curves = m_pView && m_pView->GetDrawing() ? m_pView->GetDrawing()->GetCurves() : nullptr;
    auto* length = GetDlgItemAs<CEditDoublePos>(IDC_PATTERN_LENGTH);
    length->SetValue(curves ? curves->reserved : 1.0, 4);
    length->setEnabled(curves != nullptr);
    // Setting a radio button from code does not emit clicked, so the delay field has to be brought
    // in line here.
    OnRadio();
}

void COpzioniPage4_LE::StoreValues()
{
    COpzioniPageBase::StoreValues();
    g_Opzioni.m_bAPPLICA_RIGHTCLICK_ENTER = IsDlgButtonChecked(IDC_CLICK_ENTER) ? 1 : 0;
    CGVKCurves* curves = m_pView && m_pView->GetDrawing() ? m_pView->GetDrawing()->GetCurves() : nullptr;
    // The length is kept at 0.01 or more: a typed 0 is stored as 0.01. Without a drawing the entry
    // is dropped.
    if (curves)
        curves->reserved = std::max(GetDlgItemAs<CEditDoublePos>(IDC_PATTERN_LENGTH)->GetValue(), 0.01);
}

// ---- the sheet ----

COpzioniSheet::COpzioniSheet(CViewCad* view, QWidget* parent)
    : CContextPropertySheet(0, parent), m_page1(view), m_page2(view), m_page3(view), m_page4(view),
      m_pView(view)
{
    SetWindowText("Options");
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
    AddPage(&m_page4);
}

// Members are destroyed before the base class part, so the sheet must no longer list the pages by
// then. They are removed in the reverse order of adding.
COpzioniSheet::~COpzioniSheet()
{
    // The pages are members: they leave the sheet before they go.
    for (CPropertyPage* page : {static_cast<CPropertyPage*>(&m_page4), static_cast<CPropertyPage*>(&m_page3),
                                static_cast<CPropertyPage*>(&m_page2), static_cast<CPropertyPage*>(&m_page1)})
        RemovePage(page);
}

// Pages that were never opened are not initialised and do not count. If only the first and third
// pages were opened, the third is the last one. With no page initialised, last stays null and no
// real page matches.
bool COpzioniSheet::IsLastAppliedPage(const CPropertyPage* page) const
{
    const CPropertyPage* last = nullptr;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsInitialised())
            last = GetPage(i);
    return last == page;
}

// The pages edit g_Opzioni directly, so the copy has to be taken before the dialog runs. Any
// result other than IDOK brings that copy back.
INT_PTR COpzioniSheet::DoModal()
{
    m_saved = g_Opzioni;
    const INT_PTR result = CContextPropertySheet::DoModal();
    if (result == IDOK)
        ApplyToDrawings();
    else
        g_Opzioni = m_saved;
    return result;
}

void COpzioniSheet::ApplyToDrawings()
{
    // Renewing the copy makes the applied values the new fallback: a later cancel undoes only what
    // was changed after this point.
    m_saved = g_Opzioni;
    std::vector<CDocCad*> documents;
    std::set<CDocCad*> seen;
    // Documents are found through their frames. One shown in two frames turns up twice, and the
    // set lets it into the list only once, so its derived objects are rebuilt a single time.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* frame = qobject_cast<CChildFrameCad*>(w))
            if (CDocCad* doc = frame->GetDocument(); doc && seen.insert(doc).second)
                documents.push_back(doc);
    for (CDocCad* doc : documents)
    {
        // The rebuild comes before the redraw loop, so that the views paint the renewed objects.
        if (doc->GetDrawing() && doc->GetDrawing()->GetCurves())
            doc->GetDrawing()->GetCurves()->RebuildDerivedObjects();
        for (CViewCad* view : doc->GetViews())
        {
            // A view may have no command pane; it is still redrawn.
            if (CViewCad_EditPanel* pane = view->GetCommandPane())
                pane->ApplyFontAndColours();
            view->Redraw(true);
        }
    }
}
