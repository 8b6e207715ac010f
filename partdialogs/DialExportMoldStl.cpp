/*
 * Builds a fuselage mold from the project's formers, as a whole or as one half with an optional
 * block, then previews it or saves it as a binary STL. Opening the dialog measures the formers to
 * get the smallest usable block and fills the boxes from stored or derived values. Both build
 * commands follow the same path: buttons off, controls read and corrected, corrected values
 * written back, mesh built, buttons on again. Sizes are held in millimetres, and only the finished
 * mesh is converted to inches. A ready flag, set once the measuring succeeds, guards building and
 * the saving of settings.
 */
#include "partdialogs/DialExportMoldStl.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kSection = "ExportStl";
// One divided by 25.4, so a 100 mm edge becomes about 3.937 in the file.
constexpr double kInchPerMM = 0.03937007874015748;

bool InInches()
{
    return g_pUnitHelper ? g_pUnitHelper->IsInch() : CDialUnitaMisura().IsInch();
}

// The button gets two numbers: the dialog control ID, and the value used as its ID in the group.
// Because of the second, checkedId() directly returns the number stored in the settings members.
QRadioButton* AddRadio(QButtonGroup* group, QWidget* parent, int id, const char* text, int value)
{
    auto* r = new QRadioButton(text, parent);
    CDialog::SetDlgCtrlID(r, id);
    group->addButton(r, value);
    return r;
}
} // namespace

CDialExportMoldStl::CDialExportMoldStl(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle("Export a mold to a STL file");
    m_strUnit = g_pUnitHelper ? g_pUnitHelper->GetUnitAbbrev() : CDialUnitaMisura().GetUnitAbbrev();
    auto* box = new QVBoxLayout(this);
    auto* kind = new QGroupBox(" Mold type : ", this);
    auto* kindGrid = new QGridLayout(kind);
    m_pMoldGroup = new QButtonGroup(this);
    kindGrid->addWidget(AddRadio(m_pMoldGroup, kind, IDC_FULL, "Full fuselage - positive mold", 0), 0, 0, 1,
                        3);
    kindGrid->addWidget(AddRadio(m_pMoldGroup, kind, IDC_HALF, "Half fuselage", 1), 1, 0, 1, 3);
    kindGrid->addWidget(new QLabel("Optional extrusion Height :", kind), 2, 0);
    m_pExtrusion = new CEditDoubleUMPos(kind);
    SetDlgCtrlID(m_pExtrusion, IDC_EXTRUSION);
    kindGrid->addWidget(m_pExtrusion, 2, 1);
    kindGrid->addWidget(new QLabel(m_strUnit.ToQString(), kind), 2, 2);
    m_pSideGroup = new QButtonGroup(this);
    kindGrid->addWidget(AddRadio(m_pSideGroup, kind, IDC_LEFT, "Left Side", 0), 3, 0);
    kindGrid->addWidget(AddRadio(m_pSideGroup, kind, IDC_RIGHT, "Right Side", 1), 3, 1);
    m_pHalfGroup = new QButtonGroup(this);
    const char* halfTexts[] = {"Opened Shell (no STL rules compliant)", "Closed Shell ",
                               "Positive Half fuselage over a block", "Negative Half fuselage into a block"};
    // The loop index is the control offset, the half type and the grid row offset at once. The
    // four control IDs must therefore stay consecutive, and reordering the texts changes what
    // types 2 and 3 mean in the code below.
    for (int i = 0; i < 4; ++i)
        kindGrid->addWidget(AddRadio(m_pHalfGroup, kind, IDC_HALF_OPEN + i, halfTexts[i], i), 4 + i, 0, 1, 3);
    box->addWidget(kind);

    auto* block = new QGroupBox(" Block : ", this);
    auto* blockGrid = new QGridLayout(block);
    m_pLengthLabel = new QLabel("Lenght :", block);
    SetDlgCtrlID(m_pLengthLabel, IDC_LENGTH_LABEL);
    m_pWidthLabel = new QLabel("Width :", block);
    SetDlgCtrlID(m_pWidthLabel, IDC_WIDTH_LABEL);
    m_pHeightLabel = new QLabel("Height :", block);
    SetDlgCtrlID(m_pHeightLabel, IDC_HEIGHT_LABEL);
    m_pBlockLength = new CEditDoubleUMPos(block);
    SetDlgCtrlID(m_pBlockLength, IDC_BLOCK_LENGTH);
    m_pBlockWidth = new CEditDoubleUMPos(block);
    SetDlgCtrlID(m_pBlockWidth, IDC_BLOCK_WIDTH);
    m_pBlockHeight = new CEditDoubleUMPos(block);
    SetDlgCtrlID(m_pBlockHeight, IDC_BLOCK_HEIGHT);
    blockGrid->addWidget(m_pLengthLabel, 0, 0);
    blockGrid->addWidget(m_pBlockLength, 0, 1);
    blockGrid->addWidget(m_pWidthLabel, 1, 0);
    blockGrid->addWidget(m_pBlockWidth, 1, 1);
    blockGrid->addWidget(m_pHeightLabel, 2, 0);
    blockGrid->addWidget(m_pBlockHeight, 2, 1);
    box->addWidget(block);

    auto* resolution = new QGroupBox(" Resolution : ", this);
    auto* resGrid = new QGridLayout(resolution);
    resGrid->addWidget(new QLabel("Along :", resolution), 0, 0);
    m_pAlong = new CEditIntPos(resolution);
    SetDlgCtrlID(m_pAlong, IDC_ALONG);
    resGrid->addWidget(m_pAlong, 0, 1);
    resGrid->addWidget(new QLabel("Around :", resolution), 1, 0);
    m_pAround = new CEditIntPos(resolution);
    SetDlgCtrlID(m_pAround, IDC_AROUND);
    resGrid->addWidget(m_pAround, 1, 1);
    box->addWidget(resolution);
    box->addLayout(MakeButtonRow({{IDC_PREVIEW, "3D Preview"},
                                  {IDC_CREATE, "Create STL file"},
                                  {IDCANCEL, "Exit"},
                                  {IDHELP, "&Help"}}));

    // The left and right buttons are left out because the choice of side changes no enabled state
    // or label. idClicked comes only from clicks, not from setChecked, so OnInitDialog has to call
    // UpdateControls itself.
    for (QButtonGroup* g : {m_pMoldGroup, m_pHalfGroup})
        connect(g, &QButtonGroup::idClicked, this, [this](int) { UpdateControls(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PREVIEW), &QPushButton::clicked, this, [this] { On3DPreview(); });
    connect(GetDlgItemAs<QPushButton>(IDC_CREATE), &QPushButton::clicked, this, [this] { OnCreateStl(); });
}

// The string resource is itself the format, so its text must take exactly one string argument, the
// size with its unit.
CString CDialExportMoldStl::FormatMinimum(UINT id, double mm) const
{
    CDialUnitaMisura local;
    const CDialUnitaMisura& units = g_pUnitHelper ? *g_pUnitHelper : local;
    CString text;
    text.Format(LoadResString(id).GetString(), units.FormatWithUnit(mm, 0, 2).GetString());
    return text;
}

BOOL CDialExportMoldStl::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The three members must hold values that exist as button IDs, since button() returns null for
    // an unknown one.
    m_pMoldGroup->button(m_nMoldType)->setChecked(true);
    m_pSideGroup->button(m_nSide)->setChecked(true);
    m_pHalfGroup->button(m_nHalfType)->setChecked(true);
    if (!m_pProgetto || m_pProgetto->Formers.GetSize() < 2)
    {
        // Nothing to build: the buttons that would build stay off.
        for (int id : {IDC_PREVIEW, IDC_CREATE})
            GetDlgItem(id)->setEnabled(false);
        // Leaves m_bReady false, so the build commands return at once and closing does not
        // overwrite the stored settings.
        return TRUE;
    }
    double lowest = 0, highest = 0;
    m_pProgetto->GetFormersVerticalExtent(&lowest, &highest);
    // Starting from zero means the half height is measured outward from x = 0 and can't become
    // negative.
    double right = 0;
    for (int i = 0; i < m_pProgetto->Formers.GetSize(); ++i)
    {
        CCadObject& shape = m_pProgetto->Formers.GetAt(i)->Shape;
        if (shape.type == CAD_OBJ_EMPTY)
            continue;
        CRectD r;
        shape.GetExtents(&r);
        right = std::max(right, r.right);
    }
    // An inverted range means no extent was found; zeroing it keeps the minimum width at 2 mm
    // instead of a meaningless negative size.
    if (lowest > highest)
        lowest = highest = 0;
    const COrdinate& formers = m_pProgetto->Formers;
    // Takes the first and last formers as the two ends, so the list must be in order of position.
    // Formers from 0 to 850 mm give a minimum of 852 mm.
    m_dMinLength = formers.GetAt(formers.GetSize() - 1)->PosMM - formers.GetAt(0)->PosMM + 2;
    m_dMinWidth = highest - lowest + 2;
    m_dMinHeight = right + 2;
    m_pLengthLabel->setText(FormatMinimum(64464, m_dMinLength).ToQString());
    m_pWidthLabel->setText(FormatMinimum(64465, m_dMinWidth).ToQString());
    CIniFile ini;
    m_dExtrusion = ini.GetDouble(kSection, "ExtrusionMM", 0.0);
    m_nAlong = ini.GetInt(kSection, "NumOrdinateTemp", 50);
    m_nAround = ini.GetInt(kSection, "NumAround", 150);
    // The default is 9 to 10 mm above the minimum, so ReadControls won't raise it: 852.6 becomes
    // 862.
    m_dBlockLength = std::floor(m_dMinLength) + 10;
    m_dBlockWidth = std::floor(m_dMinWidth) + 10;
    m_dBlockHeight = std::floor(m_dMinHeight) + 10;
    // Must be set before EnableButtons, which keeps the build buttons off until the dialog is
    // ready.
    m_bReady = true;
    WriteControls();
    UpdateControls();
    EnableButtons(true);
    return TRUE;
}

void CDialExportMoldStl::ReadControls()
{
    // checkedId() is -1 when nothing is checked; that becomes the first choice, 0.
    m_nMoldType = std::max(0, m_pMoldGroup->checkedId());
    m_nHalfType = std::max(0, m_pHalfGroup->checkedId());
    m_nSide = std::max(0, m_pSideGroup->checkedId());
    m_nAlong = std::clamp(m_pAlong->GetValue(), 10, 200);
    m_nAround = std::clamp(m_pAround->GetValue(), 100, 500);
    // A NaN would pass through std::max unchanged because its comparisons are false. Turned into
    // zero first, it ends up at the minimum.
    auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    m_dBlockWidth = std::max(finite(m_pBlockWidth->GetValue()), m_dMinWidth);
    m_dBlockLength = std::max(finite(m_pBlockLength->GetValue()), m_dMinLength);
    // Uses the half type read above, so that must come first. Only the negative mold has to
    // contain the whole half depth; for the others 1 mm is enough.
    m_dBlockHeight = std::max(finite(m_pBlockHeight->GetValue()), m_nHalfType == 3 ? m_dMinHeight : 1.0);
    const double extrusion = finite(m_pExtrusion->GetValue());
    m_dExtrusion = extrusion > 0 ? extrusion : 0.0;
}

void CDialExportMoldStl::WriteControls()
{
    m_pAlong->SetValue(m_nAlong);
    m_pAround->SetValue(m_nAround);
    m_pBlockWidth->SetValue(m_dBlockWidth);
    m_pBlockLength->SetValue(m_dBlockLength);
    m_pBlockHeight->SetValue(m_dBlockHeight);
    m_pExtrusion->SetValue(m_dExtrusion);
}

// Works from the checked buttons, not the members, which may be out of date until the next
// ReadControls. It changes no sizes: a height below the minimum shown is raised only when the
// controls are read.
void CDialExportMoldStl::UpdateControls()
{
    const int mold = m_pMoldGroup->checkedId();
    const int half = m_pHalfGroup->checkedId();
    const bool isHalf = mold == 1;
    m_pExtrusion->setEnabled(isHalf);
    for (QAbstractButton* b : m_pSideGroup->buttons())
        b->setEnabled(isHalf);
    for (QAbstractButton* b : m_pHalfGroup->buttons())
        b->setEnabled(isHalf);
    const bool onBlock = isHalf && (half == 2 || half == 3);
    for (QWidget* w : {static_cast<QWidget*>(m_pBlockLength), static_cast<QWidget*>(m_pBlockWidth),
                       static_cast<QWidget*>(m_pBlockHeight)})
        w->setEnabled(onBlock);
    m_pHeightLabel->setText(FormatMinimum(64466, half == 3 ? m_dMinHeight : 0.0).ToQString());
}

CMoldSettings CDialExportMoldStl::MakeSettings() const
{
    CMoldSettings s;
    s.kind = m_nMoldType;
    s.extrusionMM = m_dExtrusion;
    s.leftSide = m_nSide == 0 ? 1 : 0;
    s.halfKind = m_nHalfType;
    s.blockLengthMM = m_dBlockLength;
    s.blockWidthMM = m_dBlockWidth;
    // A negative mold needs room for the extrusion as well as the half. With an extrusion of 20
    // and a minimum of 62, a block height of 72 is passed on as 82, while the member and its box
    // keep 72.
    s.blockHeightMM =
        m_nHalfType == 3 ? std::max(m_dBlockHeight, m_dExtrusion + m_dMinHeight) : m_dBlockHeight;
    return s;
}

// Fills the caller's mesh, which must not be null. Without a project it returns false and leaves
// the mesh untouched.
bool CDialExportMoldStl::BuildMold(CStlFile* stl, bool preview)
{
    if (!m_pProgetto)
        return false;
    CWaitCursor wait;
    int along = m_nAlong, around = m_nAround;
    if (preview)
    {
        // The preview limits only lower the local copies, so the resolution chosen for the file is
        // kept.
        along = std::min(along, static_cast<int>(kPreviewAlong));
        around = std::min(around, static_cast<int>(kPreviewAround));
    }
    bool ok = m_nMoldType == 0 ? m_pProgetto->CreateMold(stl, along, around)
                               : m_pProgetto->CreateMoldCustom(stl, along, around, MakeSettings());
    stl->RemoveDegenerateFacets();
    // Scaling comes last because the project and the mold settings work in millimetres.
    if (InInches())
        stl->ScaleAll(kInchPerMM);
    return ok;
}

// Called with false before a build and true after it. Exit and Help come back in any case, the
// build buttons only when the dialog is ready.
void CDialExportMoldStl::EnableButtons(bool on)
{
    for (int id : {int(IDHELP), int(IDCANCEL), int(IDC_CREATE), int(IDC_PREVIEW)})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on && (m_bReady || id == IDHELP || id == IDCANCEL));
    // Runs after the loop, which has just enabled the preview button, to turn it off again when no
    // preview dialog is available.
    if (on && !CStlFile::HasPreviewDialog())
        GetDlgItem(IDC_PREVIEW)->setEnabled(false);
}

void CDialExportMoldStl::On3DPreview()
{
    if (!m_bReady)
        return;
    EnableButtons(false);
    ReadControls();
    // Shows the user the limited values that the build really uses; an along count of 5, for
    // example, turns into 10.
    WriteControls();
    CStlFile stl;
    if (BuildMold(&stl, true))
        stl.ShowPreview("Mold");
    EnableButtons(true);
}

void CDialExportMoldStl::OnCreateStl()
{
    if (!m_bReady)
        return;
    EnableButtons(false);
    ReadControls();
    WriteControls();
    CStlFile stl;
    const bool built = BuildMold(&stl, false);
    if (m_strFileName.IsEmpty())
        m_strFileName = "Mold.stl";
    CString path = m_strFileName;
    // A failed build stops here without asking for a name. The chosen path is remembered only when
    // the user confirms, and is then offered the next time.
    if (built && AfxChooseSaveFile(&path, LoadResString(64469), ".stl"))
    {
        CWaitCursor wait;
        m_strFileName = path;
        stl.SaveBinary(path);
    }
    EnableButtons(true);
}

void CDialExportMoldStl::OnCancel()
{
    if (m_bReady)
    {
        // Reading first means that the stored values are already within their limits. Block sizes
        // are not stored, since OnInitDialog derives them from the current formers.
        ReadControls();
        CIniFile ini;
        ini.WriteDouble(kSection, "ExtrusionMM", m_dExtrusion);
        ini.WriteInt(kSection, "NumOrdinateTemp", m_nAlong);
        ini.WriteInt(kSection, "NumAround", m_nAround);
    }
    CContextDialog::OnCancel();
}
