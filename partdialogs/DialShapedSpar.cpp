/*
 * Builds and runs the dialog that edits one shaped spar, with a traits table choosing between the
 * horizontal and the vertical variant. Values move between the controls and the working spar
 * m_spar through SparToControls and ControlsToSpar, and most handlers read the controls before
 * they act. OnInitDialog starts a live edit on the project, and UpdatePreviewPictures then applies
 * the working spar there and refreshes the former list. OK applies once more and stores the sizes
 * as defaults for later spars, while Cancel undoes the live edit. Proportions are held as
 * fractions in the spar and the ini file, and are multiplied by 100 only in the edits.
 */
#include "partdialogs/DialShapedSpar.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/DialFormersNotAligned.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "partdialogs/SparPreview.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kIniSection = "DefaultSpar";
// Upper limit of the slot height as a fraction of the spar height, so a typed 95 is stored as 0.8.
constexpr double kSlotMax = 0.8;

// Replaces NaN and both infinities with the fallback, so that one bad ini value or edit can't
// spread through the spar's geometry.
double Finite(double v, double fallback = 0.0)
{
    return std::isfinite(v) ? v : fallback;
}

// Finite has to run before the clamp: std::clamp compares with < and would hand a NaN straight
// through. A non-finite input therefore counts as 0, which lies inside the ranges used in this
// file.
double ClampFinite(double v, double lo, double hi)
{
    return std::clamp(Finite(v), lo, hi);
}
} // namespace

// The values are positional and must follow the field order of CShapedSparTraits. The proportional
// height is capped at 0.5 here, against 1.0 in the vertical table, and has its own ini key so that
// the two dialogs don't overwrite each other's proportion.
const CShapedSparTraits CDialShapedSpar::kHorizontal{563,
                                                     "Set horizontal shaped spar parameters:",
                                                     CSpar::kLeftShaped,
                                                     {65062, 65063},
                                                     {17, 18},
                                                     {64534, 64535},
                                                     true,
                                                     "% of the former local width",
                                                     0.5,
                                                     "PropHeightPerc2",
                                                     true,
                                                     true,
                                                     true,
                                                     true};

// With yPosition false the constructor creates no Y edits, so code that touches m_pYFrom or m_pYTo
// must test that flag first. With twin false there is no mirror check box either, and lookups of
// IDC_MIRROR have to allow for null.
const CShapedSparTraits CDialShapedSpar::kVertical{555,
                                                   "Set vertical shaped spar parameters:",
                                                   CSpar::kUpperShaped,
                                                   {65031, 65032},
                                                   {15, 16},
                                                   {64481, 64482},
                                                   false,
                                                   "% of the former full height",
                                                   1.0,
                                                   "PropHeightPerc",
                                                   false,
                                                   false,
                                                   false,
                                                   false};

// Loads the stored defaults into m_spar, builds the controls and connects them. The controls get
// their values later, when OnInitDialog calls SparToControls. The traits are kept by reference, so
// the table passed in must outlive the dialog, as the two static tables do.
CDialShapedSpar::CDialShapedSpar(const CShapedSparTraits& traits, CPreviewCustomization& previewOptions,
                                 QWidget* pParentWnd)
    : CSparDialogBase(traits.idd, previewOptions, pParentWnd), m_traits(traits)
{
    m_spar.TipoPosizionamento = m_traits.firstKind;
    {
        CIniFile ini;
        // The spar's current value serves twice, as the default given to GetDouble and as the
        // fallback for a non-finite number. The sign is then dropped, so a stored -3 is read as 3.
        auto positive = [&](const char* key, double current)
        { return std::fabs(Finite(ini.GetDouble(kIniSection, key, current), current)); };
        m_spar.ShapedThicknessMM = positive("WidthMM", m_spar.ShapedThicknessMM);
        // WidthMM is kept equal to ShapedThicknessMM, here and in ControlsToSpar. Code that
        // changes one must change the other.
        m_spar.WidthMM = m_spar.ShapedThicknessMM;
        // Any non-zero entry becomes 1, which leaves only 0 for a fixed height and 1 for a
        // proportional one. SparToControls and UpdateHeightControls test for exactly these two
        // values.
        m_spar.HeightType = ini.GetInt(kIniSection, "HeightType", m_spar.HeightType) ? 1 : 0;
        m_spar.FixedHeightMM = positive("FixedHeightMM", m_spar.FixedHeightMM);
        // positive() already rules out values below zero, so only the upper end needs a limit. A
        // stored 0.7 becomes 0.5 in the horizontal dialog and stays 0.7 in the vertical one.
        m_spar.PropHeightPerc = std::min(positive(m_traits.propKey, m_spar.PropHeightPerc), m_traits.propMax);
        m_spar.SlotHeightPerc = std::min(positive("SlotHeightPerc", m_spar.SlotHeightPerc), kSlotMax);
        m_spar.ADD_MATERIAL_FRONT =
            ini.GetInt(kIniSection, "ADD_MATERIAL_FRONT", m_spar.ADD_MATERIAL_FRONT) ? 1 : 0;
        m_spar.LenMaterialFrontMM = positive("LenMaterialFrontMM", m_spar.LenMaterialFrontMM);
        m_spar.ADD_MATERIAL_REAR =
            ini.GetInt(kIniSection, "ADD_MATERIAL_REAR", m_spar.ADD_MATERIAL_REAR) ? 1 : 0;
        m_spar.LenMaterialRearMM = positive("LenMaterialRearMM", m_spar.LenMaterialRearMM);
    }

    setWindowTitle(m_traits.caption);
    setSizeGripEnabled(true);
    const QString um = CDialUnitaMisura().GetUnitAbbrev().ToQString();
    // A label gets a control id only when one is passed. The ones with an id can be found again
    // later, as UpdateUnitTexts does with the two Y unit labels.
    auto label = [this](const QString& text, int id = -1)
    {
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
    // Returns the pointer with its own type, so a control can be created, given its id and stored
    // in a typed member in one statement.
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
    grid->addWidget(add(new QLineEdit(this), IDC_NAME), row, 1, 1, 4);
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
    grid->addWidget(m_pKind, row, 1, 1, 4);
    ++row;
    // The row counter advances only when the Y rows exist, so the vertical dialog has no gap in
    // its grid. The "Static" texts are placeholders that UpdateUnitTexts replaces with % or the
    // length unit.
    if (m_traits.yPosition)
    {
        grid->addWidget(label("Y ="), row, 0, Qt::AlignRight);
        m_pYFrom = add(new CEditDoubleUM(this), IDC_Y_FROM);
        grid->addWidget(m_pYFrom, row, 1);
        grid->addWidget(label("Static", IDC_Y_UNIT_FROM), row, 2);
        m_pYTo = add(new CEditDoubleUM(this), IDC_Y_TO);
        grid->addWidget(m_pYTo, row, 3);
        grid->addWidget(label("Static", IDC_Y_UNIT_TO), row, 4);
        ++row;
        grid->addWidget(check("Specify Y pos. as a % of the Form total Height", IDC_Y_PERC), row, 1, 1, 4);
        ++row;
    }
    grid->addWidget(label("Spar Width :"), row, 0, Qt::AlignRight);
    m_pWidth = add(new CEditDoubleUMPos(this), IDC_WIDTH);
    grid->addWidget(m_pWidth, row, 1);
    grid->addWidget(label(um, 1303), row, 2);
    ++row;
    // Both radio buttons have the dialog as parent, and Qt makes radio buttons with the same
    // parent exclusive by default. That is why no button group is needed for Fixed and
    // Proportional.
    auto* fixed = new QRadioButton("Fixed =", this);
    SetDlgCtrlID(fixed, IDC_FIXED);
    grid->addWidget(fixed, row, 0, Qt::AlignRight);
    m_pFixedHeight = add(new CEditDoubleUMPos(this), IDC_FIXED_HEIGHT);
    grid->addWidget(m_pFixedHeight, row, 1);
    grid->addWidget(label(um, 1304), row, 2);
    ++row;
    auto* proportional = new QRadioButton("Proportional =", this);
    SetDlgCtrlID(proportional, IDC_PROPORTIONAL);
    grid->addWidget(proportional, row, 0, Qt::AlignRight);
    m_pPropHeight = add(new CEditDoublePos(this), IDC_PROP_HEIGHT);
    grid->addWidget(m_pPropHeight, row, 1);
    grid->addWidget(label(m_traits.propLabel), row, 2, 1, 3);
    ++row;
    grid->addWidget(label("Slot Height ="), row, 0, Qt::AlignRight);
    m_pSlotHeight = add(new CEditDoublePos(this), IDC_SLOT_HEIGHT);
    grid->addWidget(m_pSlotHeight, row, 1);
    grid->addWidget(label("% of the Spar Height"), row, 2, 1, 3);
    ++row;
    grid->addWidget(check("Add ", IDC_FRONT), row, 0, Qt::AlignRight);
    m_pFrontLen = add(new CEditDoubleUMPos(this), IDC_FRONT_LEN);
    grid->addWidget(m_pFrontLen, row, 1);
    grid->addWidget(label(um, 1305), row, 2);
    grid->addWidget(label(" to the Front tip of the spar"), row, 3, 1, 2);
    ++row;
    grid->addWidget(check("Add ", IDC_REAR), row, 0, Qt::AlignRight);
    m_pRearLen = add(new CEditDoubleUMPos(this), IDC_REAR_LEN);
    grid->addWidget(m_pRearLen, row, 1);
    grid->addWidget(label(um, 1306), row, 2);
    grid->addWidget(label(" to the Rear tip of the spar"), row, 3, 1, 2);

    left->addWidget(MakeButton(IDC_NOT_ALIGN, "Force the spar to NOT align to some Former"));
    left->addWidget(MakeButton(IDC_HOLES, "Add lightening holes to the Shaped Spar"));
    left->addWidget(MakeButton(IDC_SPLITS, "Split the Shaped Spar in more parts"));
    if (m_traits.twin)
        left->addWidget(check("Add also a spar mirrored to Y axe", IDC_MIRROR));
    left->addStretch(1);
    left->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));

    // The connections below look up the update, 3D and customize buttons, which this constructor
    // doesn't create itself, so this call has to stay ahead of them.
    AddFormerPreviewPanel(top);

    // The order of the items matters: the kind is computed as firstKind plus the combo index, and
    // read back the same way.
    for (UINT id : m_traits.kindTexts)
        m_pKind->addItem(LoadResString(id).ToQString());

    auto button = [this](int id) { return GetDlgItemAs<QPushButton>(id); };
    auto box = [this](int id) { return GetDlgItemAs<QCheckBox>(id); };
    connect(button(IDC_UPDATE), &QPushButton::clicked, this, [this] { UpdatePreviewPictures(); });
    connect(button(IDC_3D), &QPushButton::clicked, this,
            [this]
            {
                // Applies the edits first, because the 3D preview is built by the project and
                // receives only the preview options from here.
                UpdatePreviewPictures();
                if (m_pProgetto)
                    m_pProgetto->Create3DPreviewFormersSpars(&m_previewOptions);
            });
    connect(button(IDC_CUSTOMIZE), &QPushButton::clicked, this,
            [this]
            {
                CDialPreviewCustomization dialog(m_previewOptions, this);
                if (dialog.DoModal() == IDOK)
                    UpdateFormerPreview();
            });
    connect(button(IDC_NOT_ALIGN), &QPushButton::clicked, this, [this] { OnForceNotAlign(); });
    connect(button(IDC_HOLES), &QPushButton::clicked, this, [this] { OnLighteningHoles(); });
    connect(button(IDC_SPLITS), &QPushButton::clicked, this, [this] { OnSplitParts(); });
    // clicked is emitted for user clicks but not for setChecked, so these handlers follow the user
    // and not a refill of the controls by code. UpdateHeightControls then enables the edits that
    // belong to the new choice.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(fixed), static_cast<QAbstractButton*>(proportional),
          static_cast<QAbstractButton*>(box(IDC_FRONT)), static_cast<QAbstractButton*>(box(IDC_REAR))})
        connect(b, &QAbstractButton::clicked, this, [this] { UpdateHeightControls(); });
    if (m_traits.yPosition)
        connect(box(IDC_Y_PERC), &QCheckBox::clicked, this, [this] { OnYPercent(); });
    connect(box(IDC_LIST_ALL), &QCheckBox::clicked, this,
            [this]
            {
                FillFormerCombo();
                if (m_traits.previewOnListAll)
                    UpdateFormerPreview();
            });
    connect(m_pFormer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this]
            {
                // currentIndexChanged also fires when code changes the index. m_bFilling marks
                // such phases, and without this test a half-filled dialog would be read back into
                // the spar.
                if (m_bFilling)
                    return;
                ControlsToSpar(false);
                UpdateFormerPreview();
            });
}

// The viewer holds only a raw pointer to the drawing. Qt deletes child widgets in the QWidget
// destructor, after the members of the derived classes are gone, so the pointer is cleared while
// both objects still exist.
CDialShapedSpar::~CDialShapedSpar()
{
    m_pFormerPreview->m_pDrawing = nullptr;
}

// Copies the working spar into the controls, with m_bFilling set so that the former combo's
// handler ignores changes made on the way. Former indices are 0-based in the spar and 1-based on
// screen. Edits not yet read by ControlsToSpar are overwritten, so callers that must keep them
// read first.
void CDialShapedSpar::SparToControls()
{
    m_bFilling = true;
    GetDlgItemAs<QLineEdit>(IDC_NAME)->setText(m_spar.Nome.ToQString());
    m_pFrom->SetValue(m_spar.IndOrdinataFrom + 1);
    m_pTo->SetValue(m_spar.IndOrdinataTo + 1);
    // A kind outside the pair of this dialog selects the nearer entry, so the combo is never given
    // an index other than 0 or 1.
    m_pKind->setCurrentIndex(std::clamp(m_spar.TipoPosizionamento - m_traits.firstKind, 0, 1));
    if (m_traits.yPosition)
    {
        CheckDlgButton(IDC_Y_PERC, m_spar.USE_POSY_PERC ? 1 : 0);
        // One pair of edits shows either percentages or lengths. A stored fraction of 0.25 appears
        // as 25 with two decimals, and the TRUE argument goes with the percent form in both
        // directions. ControlsToSpar must therefore read in the same mode in which the values were
        // written.
        if (m_spar.USE_POSY_PERC)
        {
            m_pYFrom->SetValue(Finite(m_spar.PosYPerc_From) * 100.0, 2, TRUE);
            m_pYTo->SetValue(Finite(m_spar.PosYPerc_To) * 100.0, 2, TRUE);
        }
        else
        {
            m_pYFrom->SetValue(Finite(m_spar.PosYMM_From));
            m_pYTo->SetValue(Finite(m_spar.PosYMM_To));
        }
    }
    m_pWidth->SetValue(m_spar.ShapedThicknessMM);
    CheckDlgButton(IDC_FIXED, m_spar.HeightType == 0 ? 1 : 0);
    CheckDlgButton(IDC_PROPORTIONAL, m_spar.HeightType == 1 ? 1 : 0);
    m_pFixedHeight->SetValue(m_spar.FixedHeightMM);
    m_pPropHeight->SetValue(m_spar.PropHeightPerc * 100.0, 2);
    m_pSlotHeight->SetValue(m_spar.SlotHeightPerc * 100.0, 2);
    CheckDlgButton(IDC_FRONT, m_spar.ADD_MATERIAL_FRONT ? 1 : 0);
    CheckDlgButton(IDC_REAR, m_spar.ADD_MATERIAL_REAR ? 1 : 0);
    m_pFrontLen->SetValue(m_spar.LenMaterialFrontMM);
    m_pRearLen->SetValue(m_spar.LenMaterialRearMM);
    // The fast preview option belongs to the project and not to the spar, so the box is left clear
    // when there is no project.
    CheckDlgButton(IDC_FAST, m_pProgetto && m_pProgetto->FAST_SPAR_PREVIEW ? 1 : 0);
    m_bFilling = false;
}

// Reads the controls into m_spar and normalizes each number on the way, so the spar may differ
// from what is typed until SparToControls runs. writeBack affects only the two former numbers,
// which are rewritten with the range that GetFormerRange returned.
void CDialShapedSpar::ControlsToSpar(bool writeBack)
{
    m_spar.Nome = CString::FromQString(GetDlgItemAs<QLineEdit>(IDC_NAME)->text());
    int from = 0, to = 0;
    GetFormerRange(&from, &to);
    m_spar.IndOrdinataFrom = from;
    m_spar.IndOrdinataTo = to;
    if (m_pProgetto)
    {
        // The range is stored both as indices and as former ids. If an index finds no former, the
        // previous id is kept.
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
    // A combo without a selection reports -1, which the clamp turns into the first kind of the
    // pair.
    m_spar.TipoPosizionamento = m_traits.firstKind + std::clamp(m_pKind->currentIndex(), 0, 1);
    if (m_traits.yPosition)
    {
        m_spar.USE_POSY_PERC = IsDlgButtonChecked(IDC_Y_PERC) ? 1 : 0;
        if (m_spar.USE_POSY_PERC)
        {
            // Typed percentages become fractions between -1 and 1, so 150 is stored as 1.0 and -30
            // as -0.3. Only the pair for the current mode is updated; the other keeps its last
            // values.
            m_spar.PosYPerc_From = ClampFinite(m_pYFrom->GetValue(TRUE) * 0.01, -1.0, 1.0);
            m_spar.PosYPerc_To = ClampFinite(m_pYTo->GetValue(TRUE) * 0.01, -1.0, 1.0);
        }
        else
        {
            m_spar.PosYMM_From = Finite(m_pYFrom->GetValue());
            m_spar.PosYMM_To = Finite(m_pYTo->GetValue());
        }
    }
    m_spar.ShapedThicknessMM = std::fabs(Finite(m_pWidth->GetValue()));
    m_spar.WidthMM = m_spar.ShapedThicknessMM;
    m_spar.HeightType = IsDlgButtonChecked(IDC_PROPORTIONAL) ? 1 : 0;
    m_spar.FixedHeightMM = std::fabs(Finite(m_pFixedHeight->GetValue()));
    // A typed 70 becomes 0.7 and is then limited by the table, which gives 0.5 for the horizontal
    // dialog and 0.7 for the vertical one.
    m_spar.PropHeightPerc = ClampFinite(m_pPropHeight->GetValue() * 0.01, 0.0, m_traits.propMax);
    m_spar.SlotHeightPerc = ClampFinite(m_pSlotHeight->GetValue() * 0.01, 0.0, kSlotMax);
    m_spar.ADD_MATERIAL_FRONT = IsDlgButtonChecked(IDC_FRONT) ? 1 : 0;
    m_spar.ADD_MATERIAL_REAR = IsDlgButtonChecked(IDC_REAR) ? 1 : 0;
    m_spar.LenMaterialFrontMM = std::fabs(Finite(m_pFrontLen->GetValue()));
    m_spar.LenMaterialRearMM = std::fabs(Finite(m_pRearLen->GetValue()));
    if (m_pProgetto)
        m_pProgetto->FAST_SPAR_PREVIEW = IsDlgButtonChecked(IDC_FAST) ? 1 : 0;
}

// Rebuilds m_mirrored from the working spar. It returns false, leaving m_mirrored untouched,
// unless the dialog supports a twin, the spar is new, the box is checked and the kind is left or
// right shaped.
bool CDialShapedSpar::MakeMirroredSpar()
{
    if (!m_traits.twin || !m_bNewSpar || !IsDlgButtonChecked(IDC_MIRROR))
        return false;
    const int k = m_spar.TipoPosizionamento;
    if (k != CSpar::kLeftShaped && k != CSpar::kRightShaped)
        return false;
    // The id is saved before the copy and put back after it, so the twin keeps its own identity in
    // the project however often it is rebuilt.
    const int id = m_mirrored.GetId();
    m_mirrored.CopyFrom(m_spar);
    m_mirrored.SetId(id);
    m_mirrored.Nome = FormatString(LoadResString(64177).GetString(), m_spar.Nome.GetString());
    // Apart from the id and the name, the side is the only thing changed after the copy: left
    // becomes right and right becomes left.
    m_mirrored.TipoPosizionamento = k == CSpar::kLeftShaped ? CSpar::kRightShaped : CSpar::kLeftShaped;
    return true;
}

// Common path for the buttons, the sub-dialogs and OK. When ApplyWorkingSpar fails, the former
// list and the controls stay as they are.
void CDialShapedSpar::UpdatePreviewPictures()
{
    if (!ApplyWorkingSpar())
        return;
    FillFormerCombo();
    // Refilling shows the limited values in place of the typed ones, for instance 50 where 70 was
    // entered for the horizontal proportion. The vertical table turns this off.
    if (m_traits.refillAfterUpdate && m_spar.TipoPosizionamento != 0)
        SparToControls();
}

// Reads the controls first, so the enabled states follow the button that was just clicked and not
// the spar's previous values. A disabled edit keeps its number and is still read by
// ControlsToSpar.
void CDialShapedSpar::UpdateHeightControls()
{
    ControlsToSpar(false);
    m_pFixedHeight->setEnabled(m_spar.HeightType == 0);
    m_pPropHeight->setEnabled(m_spar.HeightType == 1);
    m_pFrontLen->setEnabled(m_spar.ADD_MATERIAL_FRONT != 0);
    m_pRearLen->setEnabled(m_spar.ADD_MATERIAL_REAR != 0);
}

void CDialShapedSpar::UpdateUnitTexts()
{
    if (!m_traits.yPosition)
        return;
    // The edits are saved into the spar before SparToControls refills the controls at the end.
    // Without this step, numbers typed since the last read would be lost.
    ControlsToSpar(false);
    const QString y = m_spar.USE_POSY_PERC ? QString("%") : CDialUnitaMisura().GetUnitAbbrev().ToQString();
    GetDlgItemAs<QLabel>(IDC_Y_UNIT_FROM)->setText(y);
    GetDlgItemAs<QLabel>(IDC_Y_UNIT_TO)->setText(y);
    SparToControls();
}

void CDialShapedSpar::OnYPercent()
{
    // SwitchPointPercent receives the Y edits, which the constructor creates only under this same
    // flag.
    if (m_traits.yPosition)
        SwitchPointPercent(false, m_pYFrom, m_pYTo);
}

// Applies the working spar, lets the user choose the formers it must not align to, and applies it
// again. The dialog works on spar indices in the project, so the first update makes sure it opens
// on the current edits.
void CDialShapedSpar::OnForceNotAlign()
{
    UpdatePreviewPictures();
    if (!m_pProgetto)
        return;
    // The preview must not take the focus while another modal dialog is open. The flag is set back
    // once that dialog has closed, whatever its result.
    m_pFormerPreview->m_bTakeFocus = FALSE;
    CDialFormersNotAligned dialog(this);
    dialog.m_pProgetto = m_pProgetto;
    dialog.m_sparIndices.push_back(m_nSparIndex);
    // A twin is passed along only when one is in the list; a negative index means there is none.
    if (m_nMirrorIndex >= 0)
        dialog.m_sparIndices.push_back(m_nMirrorIndex);
    // The lists are taken over before the final UpdatePreviewPictures, since that call applies the
    // working spar again and has to see the new choice.
    if (dialog.DoModal() == IDOK)
        TakeExceptionLists();
    m_pFormerPreview->m_bTakeFocus = TRUE;
    UpdatePreviewPictures();
}

// Shared by the hole and split buttons. It fills a request with a pointer to one of the two lists
// and leaves the other unset, which tells the editor what it is working on. The list belongs to
// m_spar itself, so the editor changes the working spar directly.
void CDialShapedSpar::RunElementEditor(bool splits)
{
    UpdatePreviewPictures();
    const ElementEditDialog& editor =
        splits ? ShapeEditorDialogs().splitLines : ShapeEditorDialogs().customHoles;
    // The editors are callables supplied from outside. An empty one can't be invoked, so the
    // button then does no more than refresh the preview.
    if (!m_pProgetto || !editor)
        return;
    m_pFormerPreview->m_bTakeFocus = FALSE;
    CElementEditRequest request;
    request.project = m_pProgetto;
    if (splits)
        request.splits = &m_spar.ShapedSplitLines;
    else
        request.holes = &m_spar.ShapedAlleggs;
    // The outline comes from the spar in the project's list, which the update above has just
    // applied, and not from m_spar. It is null when the index finds no spar.
    const CSpar* built = m_pProgetto->Spars.GetAt(m_nSparIndex);
    request.outline = built ? &built->ShapedFlatPart : nullptr;
    request.elementKind = 1;
    if (m_traits.slopeToEditors)
    {
        // The slant is the stretch along a plate tilted by PlateAngle, which is in radians: at
        // pi/3 the cosine is 0.5 and the slant 2. Near a right angle the cosine approaches zero,
        // so the factor falls back to 1 instead of growing without limit.
        const double c = std::cos(m_spar.PlateAngle);
        request.xReference = m_spar.Hinge.x;
        request.slant = std::fabs(c) > 1e-9 ? 1.0 / c : 1.0;
    }
    editor(request);
    m_pFormerPreview->m_bTakeFocus = TRUE;
}

void CDialShapedSpar::OnLighteningHoles()
{
    RunElementEditor(false);
}

void CDialShapedSpar::OnSplitParts()
{
    RunElementEditor(true);
}

void CDialShapedSpar::FillFormerCombo()
{
    if (m_pProgetto)
        FillFormerList();
}

void CDialShapedSpar::UpdateFormerPreview()
{
    // Only the working spar is highlighted, not its twin.
    ShowFormerPreview({m_spar.GetId()});
}

// Settles the preset, the range and the live edit before the first preview is drawn. The early
// returns leave m_bReady false, so the dialog counts as not ready when there is no project, fewer
// than two formers or no spar to edit.
BOOL CDialShapedSpar::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_bReady = false;
    m_live.SetProject(m_pProgetto);
    SparToControls();
    if (!m_pProgetto || m_pProgetto->Formers.GetSize() < 2)
        return FALSE;
    resize(1000, 620);
    // A matching preset fixes both the name and the kind, and locks the combo. The position in the
    // table gives the offset: the second preset selects firstKind + 1 and the second name.
    for (int p = 0; p < 2; ++p)
        if (m_nPreset == m_traits.presets[p])
        {
            m_spar.Nome = LoadResString(m_traits.presetNames[p]);
            m_spar.TipoPosizionamento = m_traits.firstKind + p;
            m_pKind->setEnabled(false);
            SparToControls();
        }
    if (m_bNewSpar)
    {
        // A new spar starts over the whole length. With 10 formers the indices are 0 and 9, shown
        // as 1 and 10. The size test above guarantees that both lookups find a former.
        m_spar.IndOrdinataFrom = 0;
        m_spar.IndOrdinataTo = m_pProgetto->Formers.GetSize() - 1;
        m_spar.IdOrdinataFrom = m_pProgetto->Formers.GetAt(0)->GetId();
        m_spar.IdOrdinataTo = m_pProgetto->Formers.GetAt(m_spar.IndOrdinataTo)->GetId();
        // The twin is added after the working spar has been entered, and each index is read only
        // after the call that settles it. Without a twin, SetTwin receives null.
        m_live.BeginNew(m_spar);
        m_nSparIndex = m_live.GetSparIndex();
        m_live.SetTwin(MakeMirroredSpar() ? &m_mirrored : nullptr);
        m_nMirrorIndex = m_live.GetMirrorIndex();
    }
    else
    {
        // Mirroring is offered only for new spars. The lookup may return null because the vertical
        // dialog has no such box.
        if (QWidget* mirror = GetDlgItem(IDC_MIRROR))
            mirror->hide();
        if (!m_live.BeginEdit(m_nSparIndex, m_spar))
            return FALSE;
        m_nMirrorIndex = -1;
    }
    // The branches above may have changed the range or the whole spar since the controls were last
    // filled, and the calls below read the controls back, so they must match first.
    SparToControls();
    m_pFormerPreview->m_pDrawing = m_pFormerDrawing.get();
    CenterWindow();
    m_bReady = true;
    FillFormerCombo();
    UpdateFormerPreview();
    UpdateUnitTexts();
    UpdatePreviewPictures();
    UpdateHeightControls();
    return TRUE;
}

// Applies the final edits before saving, so the stored defaults are the normalized values. The
// keys must match those read in the constructor. The proportion has a key per dialog, while the
// others are shared by both. Name, range, kind and Y position are not stored.
void CDialShapedSpar::OnOK()
{
    UpdatePreviewPictures();
    CIniFile ini;
    ini.WriteDouble(kIniSection, "WidthMM", m_spar.ShapedThicknessMM);
    ini.WriteInt(kIniSection, "HeightType", m_spar.HeightType);
    ini.WriteDouble(kIniSection, "FixedHeightMM", m_spar.FixedHeightMM);
    ini.WriteDouble(kIniSection, m_traits.propKey, m_spar.PropHeightPerc);
    ini.WriteDouble(kIniSection, "SlotHeightPerc", m_spar.SlotHeightPerc);
    ini.WriteInt(kIniSection, "ADD_MATERIAL_FRONT", m_spar.ADD_MATERIAL_FRONT);
    ini.WriteDouble(kIniSection, "LenMaterialFrontMM", m_spar.LenMaterialFrontMM);
    ini.WriteInt(kIniSection, "ADD_MATERIAL_REAR", m_spar.ADD_MATERIAL_REAR);
    ini.WriteDouble(kIniSection, "LenMaterialRearMM", m_spar.LenMaterialRearMM);
    EndDialog(IDOK);
}

void CDialShapedSpar::OnCancel()
{
    CancelLiveEdit();
}
