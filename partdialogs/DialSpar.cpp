/*
 * Edits one spar through a working copy while the project's list carries a live version of it, so
 * the previews can show the spar among the formers. SparToControls and ControlsToSpar move values
 * between the copy and the controls, and UpdatePreviewPictures applies the copy and refreshes the
 * pictures. A point or angle edit with the focus gets a handle in the former preview, and dropping
 * the handle writes back into the edits. The project, the spar index, the new-spar flag and the
 * preset must be set before the dialog opens, since OnInitDialog starts the live edit from them.
 * OK keeps the section sizes as defaults for the next dialog.
 */
#include "partdialogs/DialSpar.h"

#include "controls/ChildCadViewer.h"
#include "controls/DoubleBeep.h"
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
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Tolerance within which MakeMirroredSpar takes a position to be its own mirror image, used for
// both millimetres and fractions.
constexpr double kTiny = 1e-7;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kMinCustomPathMM = 50.0;
constexpr const char* kIniSection = "DefaultSpar";

// One ready-made placement: the name is a string table id, the kind goes into TipoPosizionamento,
// the position is a fraction, and the last field sets the mirror box.
struct SparPreset
{
    int preset;
    UINT name;
    int kind;
    double perc;
    bool mirror;
};

// For kind 8 the fraction is not read, because ApplyPreset sets the Y positions instead.
constexpr SparPreset kPresets[] = {
    {9, 64201, 1, 0.25, true}, {10, 64202, 2, 0.25, true}, {11, 64203, 4, 0.5, true},
    {12, 64400, 8, 0.0, true}, {13, 64401, 1, 0.5, false}, {14, 64402, 2, 0.5, false},
};

// The function-local static is built on first use, so a hook can be set at any point of program
// start. It stays empty until then, and OnSetCustomPath treats an empty hook as a cancelled
// editor.
CDialSpar::CustomPathEditor& PathEditorHook()
{
    static CDialSpar::CustomPathEditor editor;
    return editor;
}

CDialSpar::NotAlignedEditor& NotAlignedHook()
{
    static CDialSpar::NotAlignedEditor editor;
    return editor;
}

// A number typed as NaN or overflowing reads as the fallback.
double Finite(double v, double fallback = 0.0)
{
    return std::isfinite(v) ? v : fallback;
}

// NaN compares false with both bounds and would pass through std::clamp, so it is turned into 0
// first. An infinite value also becomes 0, not the nearer bound.
double ClampFinite(double v, double lo, double hi)
{
    return std::clamp(Finite(v), lo, hi);
}

void NegateY(CSparPath& path)
{
    for (CSparPathPoint& p : path)
        p.y = -p.y;
}

} // namespace

void CDialSpar::SetCustomPathEditor(CustomPathEditor editor)
{
    PathEditorHook() = std::move(editor);
}

void CDialSpar::SetNotAlignedEditor(NotAlignedEditor editor)
{
    NotAlignedHook() = std::move(editor);
}

CDialSpar::CDialSpar(CPreviewCustomization& previewOptions, QWidget* pParentWnd)
    : CSparDialogBase(IDD, previewOptions, pParentWnd), m_pSectionDrawing(std::make_unique<CCadDrawing>())
{
    m_pSectionDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    {
        CIniFile ini;
        m_spar.Tapered = ini.GetInt(kIniSection, "Tapered", 0) ? 1 : 0;
        // Section sizes are kept non-negative and finite whatever the ini file holds: -6 reads as
        // 6, and a value that is not finite reads as 8.
        m_spar.WidthMM = std::fabs(Finite(ini.GetDouble(kIniSection, "WidthMM", 8.0), 8.0));
        m_spar.HeightMM = std::fabs(Finite(ini.GetDouble(kIniSection, "HeightMM", 8.0), 8.0));
        // A missing end size falls back to the start size just read, so a file holding only a
        // width of 5 gives 5 at both ends.
        m_spar.WidthEndMM = std::fabs(Finite(ini.GetDouble(kIniSection, "WidthEndMM", m_spar.WidthMM), 8.0));
        m_spar.HeightEndMM =
            std::fabs(Finite(ini.GetDouble(kIniSection, "HeightEndMM", m_spar.HeightMM), 8.0));
    }

    setWindowTitle("Set spar parameters:");
    setSizeGripEnabled(true);
    const CDialUnitaMisura unit;
    const QString um = unit.GetUnitAbbrev().ToQString();
    auto label = [this](const char* text, int id = -1)
    {
        // Labels whose id is left at -1 are fixed texts that no other method looks up.
        auto* l = new QLabel(text, this);
        if (id >= 0)
            SetDlgCtrlID(l, id);
        return l;
    };
    auto check = [this](const char* text, int id)
    {
        auto* c = new QCheckBox(text, this);
        SetDlgCtrlID(c, id);
        return c;
    };
    auto add = [this](auto* edit, int id)
    {
        SetDlgCtrlID(edit, id);
        return edit;
    };

    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int row = 0;
    grid->addWidget(label("Spar name : "), row, 0, Qt::AlignRight);
    auto* name = add(new QLineEdit(this), IDC_NAME);
    grid->addWidget(name, row, 1, 1, 3);
    grid->addWidget(
        check("Phantom spar (used to make slots or holes in the Formers, but not rendered)", IDC_PHANTOM),
        row, 4, 1, 3);
    ++row;
    grid->addWidget(label("Apply this Spar setting from former #"), row, 0, Qt::AlignRight);
    m_pFrom = add(new CEditIntPos(this), IDC_FROM);
    grid->addWidget(m_pFrom, row, 1);
    grid->addWidget(label("to former #"), row, 2, Qt::AlignRight);
    m_pTo = add(new CEditIntPos(this), IDC_TO);
    grid->addWidget(m_pTo, row, 3);
    ++row;
    grid->addWidget(label("Placement type: "), row, 0, Qt::AlignRight);
    m_pKind = add(new QComboBox(this), IDC_KIND);
    grid->addWidget(m_pKind, row, 1, 1, 6);
    ++row;
    m_pPercLabel = label("Percentual position on the xxxxxxxxx side length :", IDC_PERC_LABEL);
    grid->addWidget(m_pPercLabel, row, 0, Qt::AlignRight);
    m_pPerc = add(new CEditDoublePos(this), IDC_PERC);
    grid->addWidget(m_pPerc, row, 1);
    grid->addWidget(label("%", IDC_PERC_SIGN), row, 2);
    ++row;
    grid->addWidget(label("X ="), row, 0, Qt::AlignRight);
    m_pXFrom = add(new CEditDoubleUM(this), IDC_X_FROM);
    grid->addWidget(m_pXFrom, row, 1);
    grid->addWidget(label("Static", IDC_X_UNIT_FROM), row, 2);
    m_pXTo = add(new CEditDoubleUM(this), IDC_X_TO);
    grid->addWidget(m_pXTo, row, 3);
    grid->addWidget(label("Static", IDC_X_UNIT_TO), row, 4);
    grid->addWidget(check("Specify X pos. as a % of the Form half Width", IDC_X_PERC), row, 5, 1, 2);
    ++row;
    grid->addWidget(label("Y ="), row, 0, Qt::AlignRight);
    m_pYFrom = add(new CEditDoubleUM(this), IDC_Y_FROM);
    grid->addWidget(m_pYFrom, row, 1);
    grid->addWidget(label("Static", IDC_Y_UNIT_FROM), row, 2);
    m_pYTo = add(new CEditDoubleUM(this), IDC_Y_TO);
    grid->addWidget(m_pYTo, row, 3);
    grid->addWidget(label("Static", IDC_Y_UNIT_TO), row, 4);
    grid->addWidget(check("Specify Y pos. as a % of the Form total Height", IDC_Y_PERC), row, 5, 1, 2);
    ++row;
    grid->addWidget(label("Rotation angle applied to the Start && End formers: "), row, 0, Qt::AlignRight);
    m_pAngleFrom = add(new CEditDouble(this), IDC_ANGLE_FROM);
    grid->addWidget(m_pAngleFrom, row, 1);
    m_pAngleTo = add(new CEditDouble(this), IDC_ANGLE_TO);
    grid->addWidget(m_pAngleTo, row, 3);
    ++row;
    grid->addWidget(label("Shape :"), row, 0, Qt::AlignRight);
    m_pShape = add(new QComboBox(this), IDC_SHAPE);
    grid->addWidget(m_pShape, row, 1, 1, 3);
    grid->addWidget(check("Tapered ", IDC_TAPERED), row, 4);
    ++row;
    grid->addWidget(label("Start former:", IDC_START_LABEL), row, 1);
    grid->addWidget(label("End former:", IDC_END_LABEL), row, 3);
    ++row;
    grid->addWidget(label("Spar Width :"), row, 0, Qt::AlignRight);
    m_pWidth = add(new CEditDoubleUMPos(this), IDC_WIDTH);
    grid->addWidget(m_pWidth, row, 1);
    // The temporary UTF-8 array lives until the end of the full statement, long enough for the
    // label to copy the text from the pointer.
    grid->addWidget(label(um.toUtf8().constData(), 1303), row, 2);
    m_pWidthEnd = add(new CEditDoubleUMPos(this), IDC_WIDTH_END);
    grid->addWidget(m_pWidthEnd, row, 3);
    grid->addWidget(label(um.toUtf8().constData(), IDC_END_UNIT_W), row, 4);
    ++row;
    grid->addWidget(label("Spar Height :"), row, 0, Qt::AlignRight);
    m_pHeight = add(new CEditDoubleUMPos(this), IDC_HEIGHT);
    grid->addWidget(m_pHeight, row, 1);
    grid->addWidget(label(um.toUtf8().constData(), 1304), row, 2);
    m_pHeightEnd = add(new CEditDoubleUMPos(this), IDC_HEIGHT_END);
    grid->addWidget(m_pHeightEnd, row, 3);
    grid->addWidget(label(um.toUtf8().constData(), IDC_END_UNIT_H), row, 4);
    grid->addWidget(label("Preview:"), row - 2, 5, Qt::AlignRight);
    m_pSectionPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pSectionPreview, IDC_SECTION_PREVIEW);
    m_pSectionPreview->m_bStatic = TRUE;
    m_pSectionPreview->setMinimumSize(110, 90);
    grid->addWidget(m_pSectionPreview, row - 2, 6, 3, 1);
    ++row;

    auto* inward = new QGroupBox(" Optional inward offset (only for aligned spars): ", this);
    SetDlgCtrlID(inward, IDC_INWARD_GROUP);
    auto* ig = new QGridLayout(inward);
    ig->addWidget(new QLabel("Offset at Start former:", inward), 0, 0);
    m_pOffsetStart = add(new CEditDoubleUM(inward), IDC_OFFSET_START);
    ig->addWidget(m_pOffsetStart, 0, 1);
    ig->addWidget(new QLabel(um, inward), 0, 2);
    ig->addWidget(new QLabel("Offset at End former:", inward), 0, 3);
    m_pOffsetEnd = add(new CEditDoubleUM(inward), IDC_OFFSET_END);
    ig->addWidget(m_pOffsetEnd, 0, 4);
    ig->addWidget(new QLabel(um, inward), 0, 5);
    left->addWidget(inward);

    left->addWidget(
        check("Keep the spar path Straight on the Radial  plan (see the Help file)", IDC_STRAIGHT_RADIAL));
    left->addWidget(check("Keep the spar path Straight as seen from the Top view", IDC_STRAIGHT_TOP));
    left->addWidget(check("Keep the spar path Straight as seen from the Side view", IDC_STRAIGHT_SIDE));
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(check("Custom path for both Top and Side views", IDC_CUSTOM_PATH));
    pathRow->addWidget(MakeButton(IDC_SET_PATH, "Set custom path graphically"));
    pathRow->addStretch(1);
    left->addLayout(pathRow);
    left->addWidget(MakeButton(IDC_NOT_ALIGN, "Force the spar to NOT align to some Former"));
    left->addWidget(check("Add also a spar mirrored to Y axe", IDC_MIRROR));
    left->addStretch(1);
    left->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));

    // The connects further down look up controls of this panel, so it has to be built before them.
    AddFormerPreviewPanel(top);

    // The nine strings must stay in the order of the placement kinds 0 to 8, because the combo
    // index is stored directly as TipoPosizionamento.
    for (UINT id = 64995; id <= 65003; ++id)
        m_pKind->addItem(LoadResString(id).ToQString());
    // Likewise the six entries are the shapes 0 to 5. The index becomes Forma and is used to look
    // up the mirrored shape.
    for (UINT id = 65004; id <= 65009; ++id)
        m_pShape->addItem(LoadResString(id).ToQString());

    auto button = [this](int id) { return GetDlgItemAs<QPushButton>(id); };
    auto box = [this](int id) { return GetDlgItemAs<QCheckBox>(id); };
    connect(button(IDC_UPDATE), &QPushButton::clicked, this, [this] { UpdatePreviewPictures(); });
    connect(button(IDC_3D), &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(button(IDC_CUSTOMIZE), &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization dialog(m_previewOptions, this);
                if (dialog.DoModal() == IDOK)
                    UpdateFormerPreview();
            });
    connect(button(IDC_SET_PATH), &QPushButton::clicked, this, [this] { OnSetCustomPath(); });
    connect(button(IDC_NOT_ALIGN), &QPushButton::clicked, this, [this] { OnForceNotAlign(); });
    // The activated signal comes only from a choice by the user, so filling the controls does not
    // run the placement logic. The shape combo below uses currentIndexChanged, which code sets off
    // too, and relies on the m_bFilling test in UpdateSectionPreview.
    connect(m_pKind, qOverload<int>(&QComboBox::activated), this, [this] { UpdatePlacementControls(); });
    connect(m_pShape, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { UpdateSectionPreview(); });
    connect(m_pWidth, &QLineEdit::textChanged, this, [this] { UpdateSectionPreview(); });
    connect(m_pHeight, &QLineEdit::textChanged, this, [this] { UpdateSectionPreview(); });
    connect(box(IDC_TAPERED), &QCheckBox::clicked, this, [this] { UpdateTaperedControls(); });
    connect(box(IDC_X_PERC), &QCheckBox::clicked, this, [this] { OnXPercent(); });
    connect(box(IDC_Y_PERC), &QCheckBox::clicked, this, [this] { OnYPercent(); });
    connect(box(IDC_STRAIGHT_TOP), &QCheckBox::clicked, this, [this] { OnStraightTop(); });
    connect(box(IDC_STRAIGHT_SIDE), &QCheckBox::clicked, this, [this] { OnStraightSide(); });
    connect(box(IDC_STRAIGHT_RADIAL), &QCheckBox::clicked, this, [this] { OnStraightRadial(); });
    connect(box(IDC_CUSTOM_PATH), &QCheckBox::clicked, this, [this] { OnCustomPath(); });
    connect(box(IDC_LIST_ALL), &QCheckBox::clicked, this, [this] { FillFormerCombo(); });
    connect(m_pFormer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this]
            {
                if (m_bFilling)
                    return;
                // The typed values are taken in before the preview is redrawn. The edits are
                // refreshed last because which of them own a handle depends on the former now
                // shown.
                ControlsToSpar(false);
                UpdateFormerPreview();
                RefreshPointEdits();
            });
    for (CEditReal* edit :
         std::initializer_list<CEditReal*>{m_pXFrom, m_pYFrom, m_pXTo, m_pYTo, m_pAngleFrom, m_pAngleTo})
        connect(edit, &CNotifyEdit::Notify1031, this,
                [this](QWidget* sender)
                {
                    // Notifications that arrive before OnInitDialog has finished are dropped, as
                    // the preview has no drawing yet.
                    if (!m_bReady)
                        return;
                    m_pFormerPreview->ClearControlPoint();
                    if (sender)
                    {
                        // The old handle is cleared first, then both handlers are offered the
                        // edit. Each ignores edits that are not its own, so at most one new handle
                        // is set.
                        OnMovePointMessage(1, sender, false);
                        OnRotatePointMessage(1, sender, false);
                    }
                    m_pFormerPreview->Redraw();
                });
    m_pFormerPreview->m_notify = [this](UINT message) { OnViewerNotify(message); };
}

// The viewers are child widgets and outlive the drawings, since QWidget deletes its children only
// after the members are gone. Cutting the callback and the raw drawing pointers keeps the viewers
// from reaching into a half-destroyed dialog.
CDialSpar::~CDialSpar()
{
    m_pFormerPreview->m_notify = {};
    m_pFormerPreview->m_pDrawing = nullptr;
    m_pSectionPreview->m_pDrawing = nullptr;
}

// Shows either the millimetres or the fraction as a percentage, so 0.25 appears as 25 with two
// decimals. The edit has to be a CEditDoubleUM because the cast is unchecked. The TRUE argument
// pairs with GetValue(TRUE) in ControlsToSpar, so both sides must change together.
void CDialSpar::SetPointEdit(QWidget* edit, double mm, double frac, bool percent)
{
    auto* e = static_cast<CEditDoubleUM*>(edit);
    if (percent)
        e->SetValue(Finite(frac) * 100.0, 2, TRUE);
    else
        e->SetValue(Finite(mm));
}

void CDialSpar::SparToControls()
{
    // Setting the combos and edits sends change signals. The flag stops those handlers from
    // working on controls that are only half filled.
    m_bFilling = true;
    GetDlgItemAs<QLineEdit>(IDC_NAME)->setText(m_spar.Nome.ToQString());
    CheckDlgButton(IDC_PHANTOM, m_spar.Phantom ? 1 : 0);
    // Former indices count from 0 in the spar and from 1 on screen.
    m_pFrom->SetValue(m_spar.IndOrdinataFrom + 1);
    m_pTo->SetValue(m_spar.IndOrdinataTo + 1);
    // An index outside the list would leave the combo without a selection, so an unexpected kind
    // is shown as the nearest valid one.
    m_pKind->setCurrentIndex(std::clamp(m_spar.TipoPosizionamento, 0, 8));
    m_pPerc->SetValue(m_spar.PosPerc * 100.0, 2);
    CheckDlgButton(IDC_X_PERC, m_spar.USE_POSX_PERC ? 1 : 0);
    CheckDlgButton(IDC_Y_PERC, m_spar.USE_POSY_PERC ? 1 : 0);
    SetPointEdit(m_pXFrom, m_spar.PosXMM_From, m_spar.PosXPerc_From, m_spar.USE_POSX_PERC);
    SetPointEdit(m_pXTo, m_spar.PosXMM_To, m_spar.PosXPerc_To, m_spar.USE_POSX_PERC);
    SetPointEdit(m_pYFrom, m_spar.PosYMM_From, m_spar.PosYPerc_From, m_spar.USE_POSY_PERC);
    SetPointEdit(m_pYTo, m_spar.PosYMM_To, m_spar.PosYPerc_To, m_spar.USE_POSY_PERC);
    m_pAngleFrom->SetValue(m_spar.Angolo_From, 2);
    m_pAngleTo->SetValue(m_spar.Angolo_To, 2);
    m_pShape->setCurrentIndex(std::clamp(m_spar.Forma, 0, 5));
    CheckDlgButton(IDC_TAPERED, m_spar.Tapered ? 1 : 0);
    m_pWidth->SetValue(m_spar.WidthMM);
    m_pHeight->SetValue(m_spar.HeightMM);
    m_pWidthEnd->SetValue(m_spar.WidthEndMM);
    m_pHeightEnd->SetValue(m_spar.HeightEndMM);
    m_pOffsetStart->SetValue(m_spar.OffsetStartMM);
    m_pOffsetEnd->SetValue(m_spar.OffsetEndMM);
    CheckDlgButton(IDC_STRAIGHT_RADIAL, m_spar.INTERPOLA_RADIAL ? 1 : 0);
    CheckDlgButton(IDC_STRAIGHT_TOP, m_spar.INTERPOLA_DRITTO_TOP ? 1 : 0);
    CheckDlgButton(IDC_STRAIGHT_SIDE, m_spar.INTERPOLA_DRITTO_SIDE ? 1 : 0);
    CheckDlgButton(IDC_CUSTOM_PATH, m_spar.CUSTOM_PATH ? 1 : 0);
    CheckDlgButton(IDC_FAST, m_pProgetto && m_pProgetto->FAST_SPAR_PREVIEW ? 1 : 0);
    // The flag is cleared outright, not put back to its earlier value, so a caller cannot hold it
    // set across this call.
    m_bFilling = false;
}

// Reads the whole dialog into the working spar without touching the project's list, which only
// changes when the spar is applied. With writeBack the former numbers actually used are put back
// into their edits. Otherwise those edits keep what the user typed, so that typing is not
// disturbed.
void CDialSpar::ControlsToSpar(bool writeBack)
{
    m_spar.Nome = CString::FromQString(GetDlgItemAs<QLineEdit>(IDC_NAME)->text());
    m_spar.Phantom = IsDlgButtonChecked(IDC_PHANTOM) ? 1 : 0;
    int from = 0, to = 0;
    GetFormerRange(&from, &to);
    m_spar.IndOrdinataFrom = from;
    m_spar.IndOrdinataTo = to;
    if (m_pProgetto)
    {
        // Index and id are stored as a pair, so both name the same former. If no former is found
        // at the index, the earlier id stays.
        if (const COrdinata* f = m_pProgetto->Formers.GetAt(from))
            m_spar.IdOrdinataFrom = f->GetId();
        if (const COrdinata* f = m_pProgetto->Formers.GetAt(to))
            m_spar.IdOrdinataTo = f->GetId();
    }
    if (writeBack)
    {
        m_pFrom->SetValue(from + 1);
        m_pTo->SetValue(to + 1);
    }
    m_spar.TipoPosizionamento = std::max(m_pKind->currentIndex(), 0);
    // The percentage becomes a fraction between 0 and 1: typing 25 gives 0.25 and typing 130 gives
    // 1.
    m_spar.PosPerc = ClampFinite(m_pPerc->GetValue() * 0.01, 0.0, 1.0);
    m_spar.USE_POSX_PERC = IsDlgButtonChecked(IDC_X_PERC) ? 1 : 0;
    m_spar.USE_POSY_PERC = IsDlgButtonChecked(IDC_Y_PERC) ? 1 : 0;
    // Only the form in use is read, millimetres or percentage, and the other pair keeps its
    // values. X is measured against the half width and may reach three times that either way,
    // while Y is held within one full height: 150 becomes 1.5 for X but 1 for Y.
    if (m_spar.USE_POSX_PERC)
    {
        m_spar.PosXPerc_From = ClampFinite(m_pXFrom->GetValue(TRUE) * 0.01, -3.0, 3.0);
        m_spar.PosXPerc_To = ClampFinite(m_pXTo->GetValue(TRUE) * 0.01, -3.0, 3.0);
    }
    else
    {
        m_spar.PosXMM_From = Finite(m_pXFrom->GetValue());
        m_spar.PosXMM_To = Finite(m_pXTo->GetValue());
    }
    if (m_spar.USE_POSY_PERC)
    {
        m_spar.PosYPerc_From = ClampFinite(m_pYFrom->GetValue(TRUE) * 0.01, -1.0, 1.0);
        m_spar.PosYPerc_To = ClampFinite(m_pYTo->GetValue(TRUE) * 0.01, -1.0, 1.0);
    }
    else
    {
        m_spar.PosYMM_From = Finite(m_pYFrom->GetValue());
        m_spar.PosYMM_To = Finite(m_pYTo->GetValue());
    }
    m_spar.Angolo_From = Finite(m_pAngleFrom->GetValue());
    m_spar.Angolo_To = Finite(m_pAngleTo->GetValue());
    m_spar.Forma = std::max(m_pShape->currentIndex(), 0);
    m_spar.Tapered = IsDlgButtonChecked(IDC_TAPERED) ? 1 : 0;
    m_spar.WidthMM = Finite(m_pWidth->GetValue());
    m_spar.HeightMM = Finite(m_pHeight->GetValue());
    // Without tapering the end section repeats the start section, so the end sizes always hold
    // usable values, and any sizes in the hidden end edits are ignored.
    m_spar.WidthEndMM = m_spar.Tapered ? Finite(m_pWidthEnd->GetValue()) : m_spar.WidthMM;
    m_spar.HeightEndMM = m_spar.Tapered ? Finite(m_pHeightEnd->GetValue()) : m_spar.HeightMM;
    m_spar.OffsetStartMM = Finite(m_pOffsetStart->GetValue());
    m_spar.OffsetEndMM = Finite(m_pOffsetEnd->GetValue());
    m_spar.INTERPOLA_RADIAL = IsDlgButtonChecked(IDC_STRAIGHT_RADIAL) ? 1 : 0;
    m_spar.INTERPOLA_DRITTO_TOP = IsDlgButtonChecked(IDC_STRAIGHT_TOP) ? 1 : 0;
    m_spar.INTERPOLA_DRITTO_SIDE = IsDlgButtonChecked(IDC_STRAIGHT_SIDE) ? 1 : 0;
    m_spar.CUSTOM_PATH = IsDlgButtonChecked(IDC_CUSTOM_PATH) ? 1 : 0;
    // This switch belongs to the project and not to the spar, so it is written there directly.
    if (m_pProgetto)
        m_pProgetto->FAST_SPAR_PREVIEW = IsDlgButtonChecked(IDC_FAST) ? 1 : 0;
}

// Builds the twin on the other side of the fuselage and returns whether there is to be one. The
// answer is false for an existing spar, for an unticked box, and where the twin would lie on the
// spar itself. m_mirrored is already partly filled by then, so callers may use it only after true.
bool CDialSpar::MakeMirroredSpar()
{
    if (!m_bNewSpar || !IsDlgButtonChecked(IDC_MIRROR))
        return false;
    // CopyFrom is followed by putting the twin's own id back, as the two spars need different ids
    // in the list.
    const int id = m_mirrored.GetId();
    m_mirrored.CopyFrom(m_spar);
    m_mirrored.SetId(id);
    m_mirrored.Nome = FormatString(LoadResString(64177).GetString(), m_spar.Nome.GetString());
    // Mirroring changes only the sideways course, so the top view points are negated, in
    // millimetres and in percent, and the side view path is left as copied.
    NegateY(m_mirrored.CustomPathPointsTopMM);
    NegateY(m_mirrored.CustomPathPointsTopPerc);
    // Shapes 1 and 3 swap, as do 2 and 4, while 0 and 5 are their own mirror image.
    static constexpr int kShapeMirror[6] = {0, 3, 4, 1, 2, 5};
    m_mirrored.Forma = kShapeMirror[std::clamp(m_spar.Forma, 0, 5)];
    switch (m_spar.TipoPosizionamento)
    {
    case 0:
        if (std::fabs(m_spar.PosXMM_From) <= kTiny && std::fabs(m_spar.PosXMM_To) <= kTiny)
            return false;
        m_mirrored.PosXMM_From = -m_spar.PosXMM_From;
        m_mirrored.PosXMM_To = -m_spar.PosXMM_To;
        m_mirrored.PosXPerc_From = -m_spar.PosXPerc_From;
        m_mirrored.PosXPerc_To = -m_spar.PosXPerc_To;
        // Reflecting a direction left to right turns an angle a into 180 - a, so 30 degrees
        // becomes 150.
        m_mirrored.Angolo_From = 180.0 - m_spar.Angolo_From;
        m_mirrored.Angolo_To = 180.0 - m_spar.Angolo_To;
        return true;
    case 1:
    case 2:
        // The middle of the side is its own mirror image and gets no twin. Elsewhere the fraction
        // is reversed, 0.25 becoming 0.75.
        if (std::fabs(m_spar.PosPerc - 0.5) <= kTiny)
            return false;
        m_mirrored.PosPerc = 1.0 - m_spar.PosPerc;
        return true;
    case 3:
    case 4:
        // Kinds 3 and 4 are each other's mirror, so 7 minus the kind swaps them. Their position
        // fraction stays the same.
        m_mirrored.TipoPosizionamento = 7 - m_spar.TipoPosizionamento;
        return true;
    case 7:
    case 8:
        // The same trick for the pair 7 and 8, whose sum is 15.
        m_mirrored.TipoPosizionamento = 15 - m_spar.TipoPosizionamento;
        return true;
    case 5:
    case 6:
        // For these kinds the two ends of the range count as their own mirror image along with the
        // middle. Other fractions are reversed, so 0.2 becomes 0.8.
        if (std::fabs(m_spar.PosPerc) <= kTiny || std::fabs(m_spar.PosPerc - 0.5) <= kTiny ||
            std::fabs(m_spar.PosPerc - 1.0) <= kTiny)
            return false;
        m_mirrored.PosPerc = 1.0 - m_spar.PosPerc;
        return true;
    default:
        return false;
    }
}

// Carries the working spar into the project and then refreshes everything drawn from it. If the
// spar cannot be applied, the pictures and controls stay as they were. In free placement the
// controls are not rewritten, so the numbers remain as typed.
void CDialSpar::UpdatePreviewPictures()
{
    if (!ApplyWorkingSpar())
        return;
    FillFormerCombo();
    if (m_spar.TipoPosizionamento != 0)
        SparToControls();
    RefreshPointEdits();
}

// Changes only the name, the kind and the position of the working spar, and locks the kind. A
// number without a row changes nothing. The caller must run SparToControls afterwards, or the next
// ControlsToSpar would overwrite the preset with the old controls.
void CDialSpar::ApplyPreset()
{
    for (const SparPreset& p : kPresets)
        if (p.preset == m_nPreset)
        {
            m_spar.Nome = LoadResString(p.name);
            m_spar.TipoPosizionamento = p.kind;
            if (p.kind == 8)
            {
                m_spar.PosYMM_From = 0.0;
                m_spar.PosYMM_To = 0.0;
            }
            else
                m_spar.PosPerc = p.perc;
            CheckDlgButton(IDC_MIRROR, p.mirror ? 1 : 0);
            m_pKind->setEnabled(false);
        }
}

BOOL CDialSpar::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Both flags stay false until the spar is live and the drawings are attached, which keeps the
    // preview handlers idle during the set-up.
    m_bReady = false;
    m_bSectionReady = false;
    m_live.SetProject(m_pProgetto);
    SparToControls();
    // Below two formers there is no spar to place: the controls stay as they are.
    if (!m_pProgetto || m_pProgetto->Formers.GetSize() < 2)
        return FALSE;
    resize(1100, 680);
    // A negative number means no preset. The preset has to come before the live edit starts,
    // because MakeMirroredSpar reads the mirror box that ApplyPreset ticks.
    if (m_nPreset >= 0)
    {
        ApplyPreset();
        SparToControls();
    }
    if (m_bNewSpar)
    {
        // A new spar runs over the whole fuselage at first: with 12 formers it goes from index 0
        // to 11.
        m_spar.IndOrdinataFrom = 0;
        m_spar.IndOrdinataTo = m_pProgetto->Formers.GetSize() - 1;
        m_spar.IdOrdinataFrom = m_pProgetto->Formers.GetAt(0)->GetId();
        m_spar.IdOrdinataTo = m_pProgetto->Formers.GetAt(m_spar.IndOrdinataTo)->GetId();
        m_live.BeginNew(m_spar);
        m_nSparIndex = m_live.GetSparIndex();
        // The twin is passed only when one is wanted, and null means the spar stands alone. The
        // mirror index is read after this call because it depends on the outcome.
        m_live.SetTwin(MakeMirroredSpar() ? &m_mirrored : nullptr);
        m_nMirrorIndex = m_live.GetMirrorIndex();
    }
    else
    {
        // A twin is made only together with a new spar, so the box has no use when an existing one
        // is edited.
        GetDlgItem(IDC_MIRROR)->hide();
        // If the edit cannot begin, the dialog stops here with both flags still false, so the
        // preview handlers stay idle.
        if (!m_live.BeginEdit(m_nSparIndex, m_spar))
            return FALSE;
        m_nMirrorIndex = -1;
    }
    // The range and the loaded spar must reach the controls now, because UpdatePlacementControls
    // and UpdateUnitTexts read the controls back into the spar.
    SparToControls();
    // The viewers only borrow the drawings. The destructor takes the pointers away again.
    m_pFormerPreview->m_pDrawing = m_pFormerDrawing.get();
    m_pSectionPreview->m_pDrawing = m_pSectionDrawing.get();
    CenterWindow();
    // From here on the handlers may draw. Setting the flags after the calls below would turn the
    // section preview and the point edits into no-ops.
    m_bReady = true;
    m_bSectionReady = true;
    UpdateSectionPreview();
    UpdatePlacementControls();
    UpdateUnitTexts();
    FillFormerCombo();
    UpdatePreviewPictures();
    UpdateTaperedControls();
    // The edits with a movable point get one colour type and the angle edits another, the same
    // split as between OnMovePointMessage and OnRotatePointMessage.
    m_pXFrom->SetColorType(1);
    m_pYFrom->SetColorType(1);
    m_pXTo->SetColorType(1);
    m_pYTo->SetColorType(1);
    m_pAngleFrom->SetColorType(2);
    m_pAngleTo->SetColorType(2);
    return TRUE;
}

void CDialSpar::OnOK()
{
    // Applies the last typed values before the sizes are stored, so the ini file and the list get
    // the same spar.
    UpdatePreviewPictures();
    CIniFile ini;
    ini.WriteInt(kIniSection, "Tapered", m_spar.Tapered);
    ini.WriteDouble(kIniSection, "WidthMM", m_spar.WidthMM);
    ini.WriteDouble(kIniSection, "HeightMM", m_spar.HeightMM);
    ini.WriteDouble(kIniSection, "WidthEndMM", m_spar.WidthEndMM);
    ini.WriteDouble(kIniSection, "HeightEndMM", m_spar.HeightEndMM);
    EndDialog(IDOK);
}

// The spar already stands in the project's list, so closing alone would not be enough and the base
// class winds up the live edit.
void CDialSpar::OnCancel()
{
    CancelLiveEdit();
}

// Shows and enables the controls that matter for the chosen kind. Kind 0 is free placement by X, Y
// and angle, 7 and 8 take a Y position on a side, and the rest are placed by a fraction along the
// outline. Kind 2, for example, shows the percentage and greys X, Y and the angles. Except while
// the controls are being filled, they are read into the spar first.
void CDialSpar::UpdatePlacementControls()
{
    if (!m_bFilling)
        ControlsToSpar(false);
    const int k = m_spar.TipoPosizionamento;
    const bool free = k == 0, side = k == 7 || k == 8, aligned = !free && !side;
    auto show = [this](int id, bool on) { GetDlgItem(id)->setVisible(on); };
    auto enable = [this](int id, bool on) { GetDlgItem(id)->setEnabled(on); };
    for (int id : {IDC_PERC_LABEL, IDC_PERC, IDC_PERC_SIGN})
        show(id, aligned);
    for (int id : {IDC_X_FROM, IDC_X_TO, IDC_X_PERC, IDC_Y_PERC, IDC_ANGLE_FROM, IDC_ANGLE_TO})
        enable(id, free);
    enable(IDC_Y_FROM, !aligned);
    enable(IDC_Y_TO, !aligned);
    enable(IDC_OFFSET_START, !free);
    enable(IDC_OFFSET_END, !free);
    show(IDC_STRAIGHT_TOP, !aligned);
    show(IDC_STRAIGHT_SIDE, !aligned);
    enable(IDC_STRAIGHT_TOP, free);
    enable(IDC_STRAIGHT_SIDE, free);
    // Side placement always keeps the path straight in the side view and not in the top view. The
    // boxes are greyed for these kinds, so the box and the spar are both set here to stay in step.
    if (side)
    {
        CheckDlgButton(IDC_STRAIGHT_SIDE, 1);
        CheckDlgButton(IDC_STRAIGHT_TOP, 0);
        m_spar.INTERPOLA_DRITTO_SIDE = 1;
        m_spar.INTERPOLA_DRITTO_TOP = 0;
    }
    show(IDC_STRAIGHT_RADIAL, aligned);
    show(IDC_CUSTOM_PATH, free);
    show(IDC_SET_PATH, free);
    enable(IDC_SET_PATH, free && m_spar.CUSTOM_PATH);
    show(IDC_NOT_ALIGN, !free);
    CString word;
    // Kinds 1 to 4 have the strings 64170 to 64173, and 5 and 6 share 64174. For the other kinds
    // the word stays empty, which does not show because the label is hidden.
    if (k >= 1 && k <= 6)
        word = LoadResString(k <= 4 ? 64169 + k : 64174);
    m_pPercLabel->setText(FormatString(LoadResString(64175).GetString(), word.GetString()).ToQString());
    RefreshPointEdits();
}

void CDialSpar::UpdateTaperedControls()
{
    const bool tapered = IsDlgButtonChecked(IDC_TAPERED) != 0;
    for (int id :
         {IDC_START_LABEL, IDC_END_LABEL, IDC_WIDTH_END, IDC_HEIGHT_END, IDC_END_UNIT_W, IDC_END_UNIT_H})
        GetDlgItem(id)->setVisible(tapered);
    RefreshPointEdits();
}

void CDialSpar::UpdateUnitTexts()
{
    // The controls are read first because SparToControls at the end rewrites them all, and typed
    // values would be lost otherwise.
    ControlsToSpar(false);
    const CString um = CDialUnitaMisura().GetUnitAbbrev();
    const QString x = m_spar.USE_POSX_PERC ? QString("%") : um.ToQString();
    const QString y = m_spar.USE_POSY_PERC ? QString("%") : um.ToQString();
    GetDlgItemAs<QLabel>(IDC_X_UNIT_FROM)->setText(x);
    GetDlgItemAs<QLabel>(IDC_X_UNIT_TO)->setText(x);
    GetDlgItemAs<QLabel>(IDC_Y_UNIT_FROM)->setText(y);
    GetDlgItemAs<QLabel>(IDC_Y_UNIT_TO)->setText(y);
    SparToControls();
}

void CDialSpar::OnXPercent()
{
    SwitchPointPercent(true, m_pXFrom, m_pXTo);
}

void CDialSpar::OnYPercent()
{
    SwitchPointPercent(false, m_pYFrom, m_pYTo);
}

// A straight top view and a custom path exclude each other. The box has to be cleared along with
// the field, since UpdatePlacementControls reads the boxes again and would bring the custom path
// back.
void CDialSpar::OnStraightTop()
{
    ControlsToSpar(false);
    if (m_spar.INTERPOLA_DRITTO_TOP)
    {
        CheckDlgButton(IDC_CUSTOM_PATH, 0);
        m_spar.CUSTOM_PATH = 0;
    }
    UpdatePlacementControls();
}

void CDialSpar::OnStraightSide()
{
    ControlsToSpar(false);
    UpdatePlacementControls();
}

void CDialSpar::OnStraightRadial()
{
    ControlsToSpar(false);
    // Radial straightness rules out a custom path as well, and again both the box and the field
    // are cleared.
    if (m_spar.INTERPOLA_RADIAL)
    {
        CheckDlgButton(IDC_CUSTOM_PATH, 0);
        m_spar.CUSTOM_PATH = 0;
    }
    UpdatePlacementControls();
}

// Tells whether the formers at both ends lie more than 50 mm apart, as a custom path needs.
// Positions 120 and 170 are exactly 50 apart and do not pass. The check also reads the dialog into
// the spar and corrects the former numbers on screen. Without a project or a former it answers
// false.
bool CDialSpar::IsRangeLongEnough()
{
    ControlsToSpar(true);
    if (!m_pProgetto)
        return false;
    const COrdinata* a = m_pProgetto->Formers.GetAt(m_spar.IndOrdinataFrom);
    const COrdinata* b = m_pProgetto->Formers.GetAt(m_spar.IndOrdinataTo);
    return a && b && b->PosMM - a->PosMM > kMinCustomPathMM;
}

void CDialSpar::OnCustomPath()
{
    ControlsToSpar(false);
    if (m_spar.CUSTOM_PATH)
    {
        if (!IsRangeLongEnough())
        {
            AfxMessageBox(LoadResString(64452), MB_OK | MB_ICONINFORMATION);
            // The tick is taken back in both places, so a refused custom path leaves no trace.
            m_spar.CUSTOM_PATH = 0;
            CheckDlgButton(IDC_CUSTOM_PATH, 0);
            return;
        }
        CheckDlgButton(IDC_STRAIGHT_TOP, 0);
        CheckDlgButton(IDC_STRAIGHT_SIDE, 0);
        m_spar.INTERPOLA_DRITTO_TOP = 0;
        m_spar.INTERPOLA_DRITTO_SIDE = 0;
        // Only a spar without any path points gets a starting path and the editor at once. Points
        // from earlier are kept when the box is ticked again. The project pointer is valid here
        // because the range check has passed.
        if (m_spar.CustomPathPointsSideMM.empty() && m_spar.CustomPathPointsTopMM.empty())
        {
            m_spar.InitCustomPath(&m_pProgetto->Formers);
            OnSetCustomPath();
        }
    }
    UpdatePlacementControls();
}

// Lets the user draw the path in a modal editor that works on the project's list entry and not on
// the working copy. The spar is therefore applied before the editor opens, and copied back from
// the list after OK.
void CDialSpar::OnSetCustomPath()
{
    if (!IsRangeLongEnough())
    {
        AfxMessageBox(LoadResString(64452), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The paths InitCustomPath may have just made go into the list with the rest.
    const CSparPath side = m_spar.CustomPathPointsSideMM, topPath = m_spar.CustomPathPointsTopMM,
                    sidePerc = m_spar.CustomPathPointsSidePerc, topPerc = m_spar.CustomPathPointsTopPerc;
    UpdatePreviewPictures();
    // The previews must not take the focus while a modal window is open. Both are switched on
    // again on the way out.
    m_pFormerPreview->m_bTakeFocus = FALSE;
    m_pSectionPreview->m_bTakeFocus = FALSE;
    // Without the editor the path stays as it is.
    const INT_PTR result = PathEditorHook() ? PathEditorHook()(*m_pProgetto, m_nSparIndex, this)
                                            : static_cast<INT_PTR>(IDCANCEL);
    if (result == IDOK && m_pProgetto->Spars.GetAt(m_nSparIndex))
    {
        // The list entry now holds the edited path, so the whole spar is copied back and brought
        // in line with the formers before it is applied again.
        m_spar.CopyFrom(*m_pProgetto->Spars.GetAt(m_nSparIndex));
        m_spar.UpdateFromFormers(&m_pProgetto->Formers);
        UpdatePreviewPictures();
    }
    else
    {
        // After a cancel the four point lists return to what they were before the spar was
        // applied.
        m_spar.CustomPathPointsSideMM = side;
        m_spar.CustomPathPointsTopMM = topPath;
        m_spar.CustomPathPointsSidePerc = sidePerc;
        m_spar.CustomPathPointsTopPerc = topPerc;
    }
    m_pFormerPreview->m_bTakeFocus = TRUE;
    m_pSectionPreview->m_bTakeFocus = TRUE;
}

// Lets the user pick formers that the spar does not align to. The spar is applied first so that
// the dialog finds its current state in the list, and the twin is offered too when there is one.
void CDialSpar::OnForceNotAlign()
{
    UpdatePreviewPictures();
    m_pFormerPreview->m_bTakeFocus = FALSE;
    m_pSectionPreview->m_bTakeFocus = FALSE;
    INT_PTR result = IDCANCEL;
    if (NotAlignedHook())
        result = NotAlignedHook()(*m_pProgetto, m_bNewSpar != 0, m_nSparIndex, m_nMirrorIndex, this);
    else
    {
        CDialFormersNotAligned dialog;
        dialog.m_pProgetto = m_pProgetto;
        dialog.m_sparIndices.push_back(m_nSparIndex);
        if (m_nMirrorIndex >= 0)
            dialog.m_sparIndices.push_back(m_nMirrorIndex);
        result = dialog.DoModal();
    }
    if (result == IDOK)
        TakeExceptionLists();
    m_pFormerPreview->m_bTakeFocus = TRUE;
    m_pSectionPreview->m_bTakeFocus = TRUE;
    UpdatePreviewPictures();
}

void CDialSpar::On3DPreview()
{
    UpdatePreviewPictures();
    if (m_pProgetto)
        m_pProgetto->Create3DPreviewFormersSpars(&m_previewOptions);
}

// Also runs when the list-all box is clicked. The list is filled first, because the preview and
// the handles depend on the former selected in it.
void CDialSpar::FillFormerCombo()
{
    if (!m_pProgetto)
        return;
    FillFormerList();
    ControlsToSpar(false);
    UpdateFormerPreview();
    RefreshPointEdits();
}

// The preview is given the ids of the spars being edited. For a new spar the twin's id is passed
// along whether or not a twin is wanted at the moment.
void CDialSpar::UpdateFormerPreview()
{
    std::vector<int> ids{m_spar.GetId()};
    if (m_bNewSpar)
        ids.push_back(m_mirrored.GetId());
    ShowFormerPreview(ids);
}

// Draws the section straight from the edits, so it follows each keystroke without the spar being
// applied. A combo without a selection counts as shape 0, and a size that is not finite counts as
// 0.
void CDialSpar::UpdateSectionPreview()
{
    if (!m_bSectionReady || m_bFilling)
        return;
    const int shape = std::max(m_pShape->currentIndex(), 0);
    const double w = Finite(m_pWidth->GetValue()), h = Finite(m_pHeight->GetValue());
    BuildSparSectionPreview(m_pSectionDrawing->curves.get(), shape, w, h);
    m_pSectionPreview->ZoomFit();
    m_pSectionPreview->Redraw();
}

// Marks in red the edits whose point or angle can be dragged on the former now shown. Both
// handlers are asked in their showing mode, where they place a handle for the focused edit only,
// so going through all the edits leaves at most one handle.
void CDialSpar::RefreshPointEdits()
{
    if (!m_bReady)
        return;
    m_pFormerPreview->ClearControlPoint();
    for (CEditReal* edit :
         std::initializer_list<CEditReal*>{m_pXFrom, m_pYFrom, m_pXTo, m_pYTo, m_pAngleFrom, m_pAngleTo})
        edit->SetRedText(OnMovePointMessage(1, edit, false) || OnRotatePointMessage(1, edit, false));
}

// Links the X and Y edits with the movable point of the preview. With wParam 0 a handle was
// dropped and its place goes into the edits, otherwise the handle is shown if the edit has the
// focus. Returns 1 if the edit belongs to the former shown: for a spar from former 0 to 11, the
// start edits count only on 0 and the end edits only on 11.
int CDialSpar::OnMovePointMessage(int wParam, QWidget* edit, bool ctrl)
{
    if (!m_pProgetto)
        return 0;
    // A drop reported by the viewer names no edit, so it goes to the one that has the focus in the
    // dialog.
    if (!edit)
        edit = focusWidget();
    const int shown = GetShownFormer();
    const bool start = shown == m_spar.IndOrdinataFrom && (edit == m_pXFrom || edit == m_pYFrom);
    const bool end = shown == m_spar.IndOrdinataTo && (edit == m_pXTo || edit == m_pYTo);
    if (!start && !end)
        return 0;
    if (wParam == 0)
    {
        DoubleBeep();
        const double x = m_pFormerPreview->m_ptResult.x, y = m_pFormerPreview->m_ptResult.y;
        const COrdinata* f = m_pProgetto->Formers.GetAt(shown);
        // Both coordinates are written whichever edit has the focus. The normalized values are
        // there for percentage mode, and without a former they fall back to 0.
        SetPointEdit(start ? m_pXFrom : m_pXTo, x, f ? f->NormalizeX(x) : 0.0, m_spar.USE_POSX_PERC);
        SetPointEdit(start ? m_pYFrom : m_pYTo, y, f ? f->NormalizeY(y) : 0.0, m_spar.USE_POSY_PERC);
        // With Ctrl held only the edits change, and the project and pictures wait for a later
        // update.
        if (!ctrl)
            UpdatePreviewPictures();
    }
    else if (edit->hasFocus())
    {
        // Takes in what has just been typed, so that the handle appears at the current position.
        ControlsToSpar(false);
        VERTEX p{};
        // If the spar gives no point, no handle is set. The limits of 1e20 leave the movement
        // practically free.
        if (start ? m_spar.ShowStartPoint(*m_pProgetto, &p) : m_spar.ShowEndPoint(*m_pProgetto, &p))
            m_pFormerPreview->SetMovePoint(p.x, p.y, FALSE, FALSE, -1e20, 1e20, -1e20, 1e20);
    }
    // An edit without the focus gets 1 as well, which is what RefreshPointEdits needs to colour
    // it.
    return 1;
}

// The counterpart for the two angle edits, with the same meaning of wParam, the same return value
// and the same use of Ctrl.
int CDialSpar::OnRotatePointMessage(int wParam, QWidget* edit, bool ctrl)
{
    if (!m_pProgetto)
        return 0;
    if (!edit)
        edit = focusWidget();
    const int shown = GetShownFormer();
    const bool start = shown == m_spar.IndOrdinataFrom && edit == m_pAngleFrom;
    const bool end = shown == m_spar.IndOrdinataTo && edit == m_pAngleTo;
    if (!start && !end)
        return 0;
    CEditDouble* angle = start ? m_pAngleFrom : m_pAngleTo;
    if (wParam == 0)
    {
        DoubleBeep();
        // The viewer reports radians and the edit holds degrees: 1.5708 is shown as 90 with two
        // decimals.
        angle->SetValue(Finite(m_pFormerPreview->m_dResultAngle) * kRadToDeg, 2);
        if (!ctrl)
            UpdatePreviewPictures();
    }
    else if (edit->hasFocus())
    {
        ControlsToSpar(false);
        VERTEX p{};
        // The handle turns about the end point of the spar on this former, starts at the typed
        // angle and is limited to half a turn each way.
        if (start ? m_spar.ShowStartPoint(*m_pProgetto, &p) : m_spar.ShowEndPoint(*m_pProgetto, &p))
            m_pFormerPreview->SetRotatePoint(p.x, p.y, 0.0, Finite(angle->GetValue()), FALSE, TRUE, -180.0,
                                             180.0);
    }
    return 1;
}

// Turns a viewer message into a drop, a moved point or a turned angle. Ctrl is read from the
// keyboard at this moment because the message itself does not carry it. Other messages are
// ignored.
void CDialSpar::OnViewerNotify(unsigned message)
{
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    if (message == kViewerNotifyPoint)
        OnMovePointMessage(0, nullptr, ctrl);
    else if (message == kViewerNotifyControl)
        OnRotatePointMessage(0, nullptr, ctrl);
}
