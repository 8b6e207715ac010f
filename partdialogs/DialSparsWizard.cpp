/*
 * Expands one template spar into a group, following a layout number from 0 to 8, and keeps that
 * group at the end of the project's spar list while the dialog is open. Each update takes the same
 * path: ControlsToSpar reads the edits into m_template, GenerateSpars builds a new list from it,
 * and that list replaces the previous group before the pictures are drawn. OnInitDialog records in
 * m_nFirstGenerated where the group begins, and RemoveGroup cuts the list back to that point. OK
 * leaves the last group in place and stores the section sizes, while Cancel removes it. m_bReady
 * and m_bFilling hold back control signals that arrive too early.
 */
#include "partdialogs/DialSparsWizard.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialFormersNotAligned.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/SparPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kIniSection = "DefaultSpar";

// Start values for one layout, applied to the template and the controls in OnInitDialog.
struct Layout
{
    UINT name;
    // Copied to TipoPosizionamento. The paired layouts override it in GenerateSpars, giving 3 to
    // the first spar and 4 to the second.
    int kind;
    double perc; // below 0: kept
    int shape;
    // Disables the shape combo, for layouts where GenerateSpars gives the second spar of the pair
    // a fixed shape of its own.
    bool shapeLocked;
    UINT label; // 0: the count and range controls hidden
};

// Indexed by m_nLayout, so the row order must match the cases of GenerateSpars. Row 2, for
// instance, opens with shape 1 locked, and case 2 there gives the second spar shape 3; row 3 is
// the reverse, 3 and then 1.
constexpr Layout kLayouts[9] = {
    {64192, 3, 1.0, 0, false, 0},      {64193, 3, 0.0, 0, false, 0},      {64194, 3, 1.0, 1, true, 0},
    {64195, 3, 0.0, 3, true, 0},       {64196, 1, -1.0, 0, false, 64207}, {64197, 2, -1.0, 0, false, 64208},
    {64198, 3, -1.0, 0, false, 64209}, {64199, 5, -1.0, 0, false, 64210}, {64200, 6, -1.0, 0, false, 64210},
};

// Turns NaN and infinity into 0. It has to run before a clamp, since std::clamp passes NaN through
// unchanged.
double Finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

CString Fmt(UINT id, const CString& a)
{
    return FormatString(LoadResString(id).GetString(), a.GetString());
}
} // namespace

// Tells how many spars a layout yields, without building them. The arithmetic is in long long so
// that doubling a large int count cannot wrap: 2,000,000,000 in layout 6 gives 4,000,000,000,
// which still compares correctly with the limit.
long long CDialSparsWizard::GroupSize(int layout, long long count)
{
    // These layouts make one pair whatever the count says, which is why their count controls can
    // stay hidden.
    if (layout >= 0 && layout <= 3)
        return 2;
    count = std::max(count, 0LL);
    // Layout 6 makes a pair per step, so a count of 5 gives 10 spars. An unknown layout gives 0.
    return layout == 6 ? 2 * count : layout >= 4 && layout <= 8 ? count : 0;
}

// Fills out with copies of templ that differ in name, placement kind, position and, in two
// layouts, shape. Start and end are fractions, not percentages. It touches neither the controls
// nor the project, so the caller can still drop the result.
bool CDialSparsWizard::GenerateSpars(int layout, const CSpar& templ, int count, double start, double end,
                                     const std::vector<int>& exceptions, CSpars* out)
{
    // Emptied before the size check, so a refused request returns false with an empty list and not
    // with leftovers from an earlier call.
    out->RemoveAll();
    if (GroupSize(layout, count) > kMaxGroupSpars)
        return false;
    const CString g = templ.Nome;
    // The copy comes first because it overwrites the new spar's fields; name, kind and position
    // are then set on top. A negative perc leaves the position copied from the template.
    auto add = [&](const CString& name, int kind, double perc)
    {
        CSpar* s = out->AddNew();
        s->CopyFrom(templ);
        s->Nome = name;
        s->TipoPosizionamento = kind;
        if (perc >= 0.0)
            s->PosPerc = perc;
        return s;
    };
    const int n = std::max(count, 0);
    // Both ends are included: 5 spars from 0 to 1 get a step of 0.25 and land on 0, 0.25, 0.5,
    // 0.75 and 1. With one spar the step is 0, which avoids a division by zero and puts it at
    // start.
    const double step = n >= 2 ? (end - start) / (n - 1) : 0.0;
    switch (layout)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    {
        add(Fmt(64204, g), 3, -1.0);
        // The first spar of the pair keeps the template's shape; this one is changed below for
        // layouts 2 and 3.
        CSpar* right = add(Fmt(64205, g), 4, -1.0);
        if (layout == 2)
            right->Forma = 3;
        else if (layout == 3)
            right->Forma = 1;
        break;
    }
    case 4:
    case 5:
        for (int j = 0; j < n; ++j)
            add(FormatString(LoadResString(64206).GetString(), g.GetString(), j + 1),
                templ.TipoPosizionamento, start + j * step);
        break;
    // Each step gives two spars at the same fraction. The numbered name is built first and then
    // put into the two pair names, so both carry the same number.
    case 6:
        for (int j = 0; j < n; ++j)
        {
            const CString base = FormatString(LoadResString(64206).GetString(), g.GetString(), j + 1);
            add(Fmt(64204, base), 3, start + j * step);
            add(Fmt(64205, base), 4, start + j * step);
        }
        break;
    // Divides by n and not by n - 1, so the end position is left out: 4 spars from 0 to 1 land on
    // 0, 0.25, 0.5 and 0.75. With n at 0 the loop body, and with it the division, is not reached.
    case 7:
    case 8:
        for (int i = 0; i < n; ++i)
            add(FormatString(LoadResString(64206).GetString(), g.GetString(), i + 1),
                templ.TipoPosizionamento, start + i * (end - start) / n);
        break;
    default:
        break;
    }
    // Settings common to the group are applied in one place, after the layout has decided how many
    // spars there are. The former range is set by both Id and index, which must describe the same
    // formers.
    for (int i = 0; i < out->GetSize(); ++i)
    {
        CSpar* s = out->GetAt(i);
        s->Modified = 1;
        s->ArrayIdOrdinateEccezione = exceptions;
        s->IdOrdinataFrom = templ.IdOrdinataFrom;
        s->IdOrdinataTo = templ.IdOrdinataTo;
        s->IndOrdinataFrom = templ.IndOrdinataFrom;
        s->IndOrdinataTo = templ.IndOrdinataTo;
    }
    return true;
}

// Creates the drawings, loads the section sizes last accepted, and builds and connects the
// controls. The project is not used here; whatever depends on it waits for OnInitDialog.
CDialSparsWizard::CDialSparsWizard(CPreviewCustomization& previewOptions, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_previewOptions(previewOptions),
      m_pFormerDrawing(std::make_unique<CCadDrawing>()), m_pSectionDrawing(std::make_unique<CCadDrawing>())
{
    m_pFormerDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_pSectionDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    // Static members of the viewer class, so these settings reach viewers beyond the two in this
    // dialog.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    {
        CIniFile ini;
        m_template.Tapered = ini.GetInt(kIniSection, "Tapered", 0) ? 1 : 0;
        // Stored numbers may be negative or not finite, so they are cleaned before use. The start
        // sizes are read first because they serve as defaults for the end sizes: with a stored
        // width of 10 and no end width, the end width becomes 10 too.
        m_template.WidthMM = std::fabs(Finite(ini.GetDouble(kIniSection, "WidthMM", 8.0)));
        m_template.HeightMM = std::fabs(Finite(ini.GetDouble(kIniSection, "HeightMM", 8.0)));
        m_template.WidthEndMM =
            std::fabs(Finite(ini.GetDouble(kIniSection, "WidthEndMM", m_template.WidthMM)));
        m_template.HeightEndMM =
            std::fabs(Finite(ini.GetDouble(kIniSection, "HeightEndMM", m_template.HeightMM)));
    }
    setWindowTitle("Spars wizard:");
    setSizeGripEnabled(true);
    const QString um = CDialUnitaMisura().GetUnitAbbrev().ToQString();
    auto label = [this](const QString& text, int id = -1)
    {
        auto* l = new QLabel(text, this);
        if (id >= 0)
            SetDlgCtrlID(l, id);
        return l;
    };
    auto add = [this](auto* w, int id)
    {
        SetDlgCtrlID(w, id);
        return w;
    };
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    grid->addWidget(label("Group name : "), 0, 0, Qt::AlignRight);
    grid->addWidget(add(new QLineEdit(this), IDC_NAME), 0, 1, 1, 3);
    grid->addWidget(
        add(new QCheckBox("Phantom spar (used to make slots or holes in the Formers, but not rendered)",
                          this),
            IDC_PHANTOM),
        1, 0, 1, 5);
    grid->addWidget(label("Apply this Spars setting from former #"), 2, 0, Qt::AlignRight);
    m_pFrom = add(new CEditIntPos(this), IDC_FROM);
    grid->addWidget(m_pFrom, 2, 1);
    grid->addWidget(label("to former #"), 2, 2, Qt::AlignRight);
    m_pTo = add(new CEditIntPos(this), IDC_TO);
    grid->addWidget(m_pTo, 2, 3);
    grid->addWidget(label("Shape :"), 3, 0, Qt::AlignRight);
    m_pShape = add(new QComboBox(this), IDC_SHAPE);
    grid->addWidget(m_pShape, 3, 1, 1, 3);
    grid->addWidget(add(new QCheckBox("Tapered ", this), IDC_TAPERED), 3, 4);
    grid->addWidget(label("Start former:", IDC_START_LABEL), 4, 1);
    grid->addWidget(label("End former:", IDC_END_LABEL), 4, 3);
    grid->addWidget(label("Spar Width :"), 5, 0, Qt::AlignRight);
    m_pWidth = add(new CEditDoubleUMPos(this), IDC_WIDTH);
    grid->addWidget(m_pWidth, 5, 1);
    grid->addWidget(label(um, 1303), 5, 2);
    m_pWidthEnd = add(new CEditDoubleUMPos(this), IDC_WIDTH_END);
    grid->addWidget(m_pWidthEnd, 5, 3);
    grid->addWidget(label(um, IDC_END_UNIT_W), 5, 4);
    grid->addWidget(label("Spar Height :"), 6, 0, Qt::AlignRight);
    m_pHeight = add(new CEditDoubleUMPos(this), IDC_HEIGHT);
    grid->addWidget(m_pHeight, 6, 1);
    grid->addWidget(label(um, 1304), 6, 2);
    m_pHeightEnd = add(new CEditDoubleUMPos(this), IDC_HEIGHT_END);
    grid->addWidget(m_pHeightEnd, 6, 3);
    grid->addWidget(label(um, IDC_END_UNIT_H), 6, 4);
    grid->addWidget(label("Preview:"), 4, 5, Qt::AlignRight);
    m_pSectionPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pSectionPreview, IDC_SECTION_PREVIEW);
    m_pSectionPreview->m_bStatic = TRUE;
    m_pSectionPreview->setMinimumSize(110, 90);
    grid->addWidget(m_pSectionPreview, 4, 6, 3, 1);

    auto* inward = new QGroupBox(" Optional inward offset : ", this);
    SetDlgCtrlID(inward, 1014);
    auto* ig = new QGridLayout(inward);
    ig->addWidget(new QLabel("Offset at Start former:", inward), 0, 0);
    m_pOffsetStart = add(new CEditDoubleUM(inward), IDC_OFFSET_START);
    ig->addWidget(m_pOffsetStart, 0, 1);
    ig->addWidget(new QLabel("Offset at End former:", inward), 0, 2);
    m_pOffsetEnd = add(new CEditDoubleUM(inward), IDC_OFFSET_END);
    ig->addWidget(m_pOffsetEnd, 0, 3);
    left->addWidget(inward);

    auto* placement = new QGroupBox(" Spars number and placement : ", this);
    SetDlgCtrlID(placement, IDC_PLACEMENT_GROUP);
    auto* pg = new QHBoxLayout(placement);
    pg->addWidget(label("Create ", IDC_CREATE_LABEL));
    m_pCount = add(new CEditIntPos(placement), IDC_COUNT);
    pg->addWidget(m_pCount);
    pg->addWidget(label("from the ", IDC_FROM_LABEL));
    m_pStart = add(new CEditDoublePos(placement), IDC_START_PERC);
    pg->addWidget(m_pStart);
    pg->addWidget(label("% to the ", IDC_TO_LABEL));
    m_pEnd = add(new CEditDoublePos(placement), IDC_END_PERC);
    pg->addWidget(m_pEnd);
    pg->addWidget(label("% of the .........", IDC_LAYOUT_LABEL));
    left->addWidget(placement);

    auto* advanced = new QGroupBox(" Advanced settings : ", this);
    SetDlgCtrlID(advanced, 1016);
    auto* ag = new QVBoxLayout(advanced);
    ag->addWidget(MakeButton(IDC_NOT_ALIGN, "Force the spar to NOT align to some Former"));
    ag->addWidget(add(new QCheckBox("Keep the spars path Straight on the Radial  plan (see Help)", advanced),
                      IDC_STRAIGHT_RADIAL));
    left->addWidget(advanced);
    left->addStretch(1);
    left->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* formerRow = new QHBoxLayout;
    formerRow->addWidget(new QLabel("Preview of Former # ", this));
    m_pFormer = add(new QComboBox(this), IDC_FORMER);
    formerRow->addWidget(m_pFormer);
    formerRow->addWidget(add(new QCheckBox("List all Formers", this), IDC_LIST_ALL));
    formerRow->addStretch(1);
    right->addLayout(formerRow);
    m_pFormerPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pFormerPreview, IDC_FORMER_PREVIEW);
    m_pFormerPreview->setMinimumSize(380, 320);
    right->addWidget(m_pFormerPreview, 1);
    right->addWidget(
        add(new QCheckBox("Fast preview (Spar Slot computed only for actual spar(s))", this), IDC_FAST));
    auto* buttons = new QHBoxLayout;
    QPushButton* update = MakeButton(IDC_UPDATE, "Update preview pictures");
    update->setDefault(true);
    buttons->addWidget(update);
    buttons->addWidget(MakeButton(IDC_3D, "3D Preview"));
    buttons->addWidget(MakeButton(IDC_CUSTOMIZE, "Preview picture custom."));
    right->addLayout(buttons);

    // Six entries, giving combo indices 0 to 5. The index is stored directly as Forma, so the
    // order of these strings matters and SparToControls clamps to the same range.
    for (UINT id = 65004; id <= 65009; ++id)
        m_pShape->addItem(LoadResString(id).ToQString());
    connect(update, &QPushButton::clicked, this, [this] { UpdatePreviewPictures(); });
    // The 3D view is built from the spars in the project, so the group is first regenerated from
    // the current edits. A refused count stops here without opening the view.
    connect(GetDlgItemAs<QPushButton>(IDC_3D), &QPushButton::clicked, this,
            [this]
            {
                if (UpdatePreviewPictures())
                    m_pProgetto->Create3DPreviewFormersSpars(&m_previewOptions);
            });
    // Shape, width and height redraw just the small section picture while the user types. The
    // project's group changes later, through UpdatePreviewPictures, which keeps typing from
    // recomputing the spars at each keystroke.
    connect(m_pShape, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { UpdateSectionPreview(); });
    connect(m_pWidth, &QLineEdit::textChanged, this, [this] { UpdateSectionPreview(); });
    connect(m_pHeight, &QLineEdit::textChanged, this, [this] { UpdateSectionPreview(); });
    // The options are held by reference and edited in place by the sub-dialog. They affect how the
    // former is drawn, so a redraw is enough and the group need not be rebuilt.
    connect(GetDlgItemAs<QPushButton>(IDC_CUSTOMIZE), &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization dialog(m_previewOptions, this);
                if (dialog.DoModal() == IDOK)
                    UpdateFormerPreview();
            });
    connect(GetDlgItemAs<QPushButton>(IDC_NOT_ALIGN), &QPushButton::clicked, this,
            [this] { OnForceNotAlign(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_TAPERED), &QCheckBox::clicked, this,
            [this] { UpdateTaperedControls(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_LIST_ALL), &QCheckBox::clicked, this, [this] { FillFormerCombo(); });
    // FillFormerCombo changes the selection several times while it rebuilds the list, then redraws
    // once itself; the flag suppresses the redraws in between.
    connect(m_pFormer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this]
            {
                if (!m_bFilling)
                    UpdateFormerPreview();
            });
}

// The drawings are members and are destroyed before the base class deletes the child viewers.
// Clearing the pointers first keeps the viewers from holding freed drawings in that interval.
CDialSparsWizard::~CDialSparsWizard()
{
    m_pFormerPreview->m_pDrawing = nullptr;
    m_pSectionPreview->m_pDrawing = nullptr;
}

// Draws from the live edits and not from m_template, so it can run ahead of the last update. It
// shows the start section; the end sizes are not used.
void CDialSparsWizard::UpdateSectionPreview()
{
    // While SparToControls fills the edits, some hold new values and others old ones, so drawing
    // is put off until all are set.
    if (!m_bReady || m_bFilling)
        return;
    BuildSparSectionPreview(m_pSectionDrawing->curves.get(), std::max(m_pShape->currentIndex(), 0),
                            Finite(m_pWidth->GetValue()), Finite(m_pHeight->GetValue()));
    m_pSectionPreview->ZoomFit();
    m_pSectionPreview->Redraw();
}

// Copies m_template and the placement values to the controls. Former indices are shown from 1 and
// fractions as percentages, so index 0 appears as 1 and 0.25 as 25.
void CDialSparsWizard::SparToControls()
{
    m_bFilling = true;
    GetDlgItemAs<QLineEdit>(IDC_NAME)->setText(m_template.Nome.ToQString());
    CheckDlgButton(IDC_PHANTOM, m_template.Phantom ? 1 : 0);
    m_pFrom->SetValue(m_template.IndOrdinataFrom + 1);
    m_pTo->SetValue(m_template.IndOrdinataTo + 1);
    m_pShape->setCurrentIndex(std::clamp(m_template.Forma, 0, 5));
    CheckDlgButton(IDC_TAPERED, m_template.Tapered ? 1 : 0);
    m_pCount->SetValue(m_nCount);
    m_pStart->SetValue(m_dStart * 100.0, 2);
    m_pEnd->SetValue(m_dEnd * 100.0, 2);
    m_pWidth->SetValue(m_template.WidthMM);
    m_pHeight->SetValue(m_template.HeightMM);
    m_pWidthEnd->SetValue(m_template.WidthEndMM);
    m_pHeightEnd->SetValue(m_template.HeightEndMM);
    m_pOffsetStart->SetValue(m_template.OffsetStartMM);
    m_pOffsetEnd->SetValue(m_template.OffsetEndMM);
    CheckDlgButton(IDC_STRAIGHT_RADIAL, m_template.INTERPOLA_RADIAL ? 1 : 0);
    CheckDlgButton(IDC_FAST, m_pProgetto && m_pProgetto->FAST_SPAR_PREVIEW ? 1 : 0);
    m_bFilling = false;
}

// Reads the controls back with the conversions of SparToControls reversed, and brings the values
// into range. It needs m_pProgetto, both for the former list and for the fast preview flag it
// writes.
void CDialSparsWizard::ControlsToSpar()
{
    m_template.Nome = CString::FromQString(GetDlgItemAs<QLineEdit>(IDC_NAME)->text());
    m_template.Phantom = IsDlgButtonChecked(IDC_PHANTOM) ? 1 : 0;
    int from = m_pFrom->GetValue() - 1, to = m_pTo->GetValue() - 1;
    const int n = m_pProgetto->Formers.GetSize();
    m_pProgetto->Formers.ClampRange(&from, &to);
    // Keeps the start index at 0 or above even with an empty former list, where n - 1 would be -1.
    from = std::clamp(from, 0, std::max(n - 1, 0));
    m_template.IndOrdinataFrom = from;
    m_template.IndOrdinataTo = to;
    if (const COrdinata* f = m_pProgetto->Formers.GetAt(from))
        m_template.IdOrdinataFrom = f->GetId();
    if (const COrdinata* f = m_pProgetto->Formers.GetAt(to))
        m_template.IdOrdinataTo = f->GetId();
    // The corrected range goes back to the edits, so the user sees the formers really used.
    m_pFrom->SetValue(from + 1);
    m_pTo->SetValue(to + 1);
    m_nCount = std::max(m_pCount->GetValue(), 0);
    // The two ends may be typed in either order: 80 and 20 become 0.2 and 0.8. GenerateSpars
    // therefore gets a start no greater than the end, both between 0 and 1.
    const double c = std::clamp(Finite(m_pStart->GetValue() * 0.01), 0.0, 1.0);
    const double d = std::clamp(Finite(m_pEnd->GetValue() * 0.01), 0.0, 1.0);
    m_dStart = std::min(c, d);
    m_dEnd = std::max(c, d);
    m_template.Forma = std::max(m_pShape->currentIndex(), 0);
    m_template.Tapered = IsDlgButtonChecked(IDC_TAPERED) ? 1 : 0;
    m_template.WidthMM = Finite(m_pWidth->GetValue());
    m_template.HeightMM = Finite(m_pHeight->GetValue());
    // Tapered has to be read before this. Without it the end sizes follow the start sizes, and the
    // values left in the hidden end edits are ignored.
    m_template.WidthEndMM = m_template.Tapered ? Finite(m_pWidthEnd->GetValue()) : m_template.WidthMM;
    m_template.HeightEndMM = m_template.Tapered ? Finite(m_pHeightEnd->GetValue()) : m_template.HeightMM;
    m_template.OffsetStartMM = Finite(m_pOffsetStart->GetValue());
    m_template.OffsetEndMM = Finite(m_pOffsetEnd->GetValue());
    m_template.INTERPOLA_RADIAL = IsDlgButtonChecked(IDC_STRAIGHT_RADIAL) ? 1 : 0;
    m_pProgetto->FAST_SPAR_PREVIEW = IsDlgButtonChecked(IDC_FAST) ? 1 : 0;
}

// Needs m_pProgetto and m_nLayout set beforehand. When it returns early, m_bReady stays false, so
// updates do nothing and Cancel leaves the spar list alone.
BOOL CDialSparsWizard::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_bReady = false;
    // Below two formers there is no group to place.
    if (!m_pProgetto || m_pProgetto->Formers.GetSize() < 2 || m_nLayout < 0 || m_nLayout > 8)
        return FALSE;
    resize(1100, 620);
    const int last = m_pProgetto->Formers.GetSize() - 1;
    m_template.IndOrdinataFrom = 0;
    m_template.IndOrdinataTo = last;
    // Taken before the first update adds anything. The index tells where the group starts and the
    // Id threshold separates its spars from those already in the project.
    m_nFirstGenerated = m_pProgetto->Spars.GetSize();
    m_nIdThreshold = m_pProgetto->Spars.GetMaxId();
    const Layout& l = kLayouts[m_nLayout];
    m_template.Nome = LoadResString(l.name);
    m_template.TipoPosizionamento = l.kind;
    if (l.perc >= 0.0)
        m_template.PosPerc = l.perc;
    m_template.Forma = l.shape;
    m_pShape->setEnabled(!l.shapeLocked);
    // Layouts without a label make a fixed pair, so count and range have no effect there and are
    // hidden together with their captions.
    for (int id : {IDC_CREATE_LABEL, IDC_FROM_LABEL, IDC_TO_LABEL, IDC_PLACEMENT_GROUP, IDC_LAYOUT_LABEL,
                   IDC_COUNT, IDC_START_PERC, IDC_END_PERC})
        GetDlgItem(id)->setVisible(l.label != 0);
    if (l.label)
        GetDlgItemAs<QLabel>(IDC_LAYOUT_LABEL)->setText(LoadResString(l.label).ToQString());
    SparToControls();
    m_pFormerPreview->m_pDrawing = m_pFormerDrawing.get();
    m_pSectionPreview->m_pDrawing = m_pSectionDrawing.get();
    CenterWindow();
    // Set after the controls are filled and the viewers have their drawings, since the calls below
    // draw into them. UpdatePreviewPictures then places the first group, so the project already
    // holds spars before the user presses anything.
    m_bReady = true;
    UpdateSectionPreview();
    FillFormerCombo();
    UpdatePreviewPictures();
    UpdateTaperedControls();
    return TRUE;
}

// Cuts the list back to its length at opening. It goes by position, so anything appended after
// m_nFirstGenerated while the dialog is open is removed too. Calling it with no group present does
// nothing.
void CDialSparsWizard::RemoveGroup()
{
    CSpars& spars = m_pProgetto->Spars;
    while (spars.GetSize() > m_nFirstGenerated)
        spars.RemoveLast();
}

// Rebuilds the group in the project from the current controls. Returns false when the dialog is
// not ready or the count exceeds the limit; callers must then stop, because the project still
// holds the previous group.
bool CDialSparsWizard::UpdatePreviewPictures()
{
    if (!m_bReady)
        return false;
    ControlsToSpar();
    // Built in a local list so that a refusal leaves both m_generated and the project's group as
    // they were.
    CSpars generated;
    if (!GenerateSpars(m_nLayout, m_template, m_nCount, m_dStart, m_dEnd, m_exceptions, &generated))
    {
        AfxMessageBox(LoadResString(60102), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_generated.CopyFrom(generated);
    // The old group goes before the new one is appended, otherwise each update would add another
    // set of spars.
    RemoveGroup();
    CSpars& spars = m_pProgetto->Spars;
    for (int i = 0; i < m_generated.GetSize(); ++i)
        spars.Add(*m_generated.GetAt(i));
    // The order matters: flags are cleared on the whole list and then set on the group, so the
    // group is marked when ApplyAll runs.
    spars.ClearModifiedFlags();
    for (int i = m_nFirstGenerated; i < spars.GetSize(); ++i)
        spars.GetAt(i)->Modified = 1;
    m_pProgetto->Clear3DLayersFrom(10);
    spars.ApplyAll(*m_pProgetto, TRUE, m_pProgetto->FAST_SPAR_PREVIEW ? TRUE : FALSE);
    // The former range may have changed with this update, so the list is rebuilt; this also
    // redraws the former preview.
    FillFormerCombo();
    return true;
}

// Lists either all formers or those in the template's range, which is the range of the last update
// and not text typed since. Each item carries the former's 0-based index as data, while its text
// counts from 1.
void CDialSparsWizard::FillFormerCombo()
{
    const int remembered = m_pFormer->currentIndex() >= 0 ? m_pFormer->currentData().toInt() : -1;
    const int position = m_pFormer->currentIndex();
    const bool all = IsDlgButtonChecked(IDC_LIST_ALL) != 0;
    const int n = m_pProgetto->Formers.GetSize();
    m_bFilling = true;
    m_pFormer->clear();
    for (int i = all ? 0 : m_template.IndOrdinataFrom; i <= (all ? n - 1 : m_template.IndOrdinataTo) && i < n;
         ++i)
        m_pFormer->addItem(QString::number(i + 1), i);
    if (m_pFormer->count() > 0)
    {
        // Keeps the same former selected if it is still listed, else the nearest valid position.
        // With former 8 selected in a list of 1 to 10, narrowing to 1 to 5 clamps position 7 to 4
        // and selects former 5. On the first fill nothing is remembered and the first item is
        // taken.
        const int found = m_pFormer->findData(remembered);
        m_pFormer->setCurrentIndex(found >= 0 ? found : std::clamp(position, 0, m_pFormer->count() - 1));
    }
    m_bFilling = false;
    UpdateFormerPreview();
}

// Redraws the chosen former with the group's spars. With no former selected it returns before
// clearing, so the picture on screen stays.
void CDialSparsWizard::UpdateFormerPreview()
{
    COrdinata* f = m_pFormer->currentIndex() >= 0
                       ? m_pProgetto->Formers.GetAt(m_pFormer->currentData().toInt())
                       : nullptr;
    CGVKCurves* target = m_pFormerDrawing->curves.get();
    if (!f || !target)
        return;
    target->DeleteContents();
    // The group's spars are those above the Id threshold.
    std::vector<int> ids;
    for (int i = m_nFirstGenerated; i < m_pProgetto->Spars.GetSize(); ++i)
        if (m_pProgetto->Spars.GetAt(i)->GetId() > m_nIdThreshold)
            ids.push_back(m_pProgetto->Spars.GetAt(i)->GetId());
    AddSparFormerPreview(target, *m_pProgetto, *f, m_previewOptions, ids);
    m_pFormerPreview->ZoomFit();
    m_pFormerPreview->Redraw();
}

// Lets the user pick exception formers for the group as a whole. The group is updated first so
// that the sub-dialog works on spars that match the controls, and an empty group, as with a count
// of 0, ends it here.
void CDialSparsWizard::OnForceNotAlign()
{
    if (!UpdatePreviewPictures() || m_pProgetto->Spars.GetSize() <= m_nFirstGenerated)
        return;
    m_pFormerPreview->m_bTakeFocus = FALSE;
    CDialFormersNotAligned dialog;
    dialog.m_pProgetto = m_pProgetto;
    for (int i = m_nFirstGenerated; i < m_pProgetto->Spars.GetSize(); ++i)
        dialog.m_sparIndices.push_back(i);
    // The first spar's exceptions stand for the whole group. They must be saved in m_exceptions,
    // because the update below discards these spars and GenerateSpars puts the saved list on each
    // new one. After a cancel the group is rebuilt with the earlier exceptions.
    if (dialog.DoModal() == IDOK)
        m_exceptions = m_pProgetto->Spars.GetAt(m_nFirstGenerated)->ArrayIdOrdinateEccezione;
    m_pFormerPreview->m_bTakeFocus = TRUE;
    UpdatePreviewPictures();
}

// Changes visibility alone. Text in the end edits survives hiding and comes back when the box is
// ticked again.
void CDialSparsWizard::UpdateTaperedControls()
{
    const bool tapered = IsDlgButtonChecked(IDC_TAPERED) != 0;
    for (int id :
         {IDC_START_LABEL, IDC_END_LABEL, IDC_WIDTH_END, IDC_HEIGHT_END, IDC_END_UNIT_W, IDC_END_UNIT_H})
        GetDlgItem(id)->setVisible(tapered);
}

// Runs a last update so that edits made since the previous one are included. The group is then
// already in the project, and closing just leaves it there.
void CDialSparsWizard::OnOK()
{
    // A refused count keeps the dialog open.
    if (!UpdatePreviewPictures())
        return;
    CIniFile ini;
    // Remembered as defaults for the next time the dialog is built. Without tapering the end sizes
    // saved here equal the start sizes.
    ini.WriteInt(kIniSection, "Tapered", m_template.Tapered);
    ini.WriteDouble(kIniSection, "WidthMM", m_template.WidthMM);
    ini.WriteDouble(kIniSection, "HeightMM", m_template.HeightMM);
    ini.WriteDouble(kIniSection, "WidthEndMM", m_template.WidthEndMM);
    ini.WriteDouble(kIniSection, "HeightEndMM", m_template.HeightEndMM);
    EndDialog(IDOK);
}

void CDialSparsWizard::OnCancel()
{
    // Without a completed OnInitDialog, m_nFirstGenerated does not describe this project's list
    // and the project pointer may be null, so there is no group to remove.
    if (m_bReady)
        RemoveGroup();
    EndDialog(IDCANCEL);
}

// Draws a yellow strip 3 pixels high across the top edge. The base paints first, so the strip ends
// up over its background.
void CDialSparsWizard::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 3), QColor(255, 255, 0));
}
