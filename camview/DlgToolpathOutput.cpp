/*
 * Runs three modal dialogs that choose toolpaths for a G-code export, a 3D DXF export and a
 * simulation. A shared base builds the choice of paths and toolpaths, and each dialog appends its
 * own rows to the same layout. The constructors read the last choices from the INI file,
 * OnInitDialog fills the controls, and OnOK reads them back, stores them and sets the result flags
 * before closing. The INI is written only in OnOK, so Cancel leaves the stored choices alone. The
 * dialogs produce no output themselves; their members carry the answers to the caller.
 */
#include "camview/DlgToolpathOutput.h"

#include "core/Globals.h"
#include "core/IniFile.h"
#include "gcode/PostProcessor.h"
#include "gcode/SimulationBuild.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <unistd.h>

bool CanWriteFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    // Must be asked before fopen: append mode creates a missing file, and afterwards a file made
    // by this test could not be told from one that was already there.
    const bool existed = ::access(path, F_OK) == 0;
    // Append mode creates a missing file and leaves an existing one as it is.
    std::FILE* f = std::fopen(path, "ab");
    if (!f)
        return false;
    std::fclose(f);
    if (!existed)
        ::unlink(path);
    return true;
}

void ReportCannotOpen(const CString& path)
{
    AfxMessageBox(LoadResString(63908) + " '" + path + "'", MB_ICONERROR);
}

CString WithExtension(const CString& path, const CString& ext)
{
    const std::string& p = path.str();
    // A dot starts an extension only when it comes after the last slash. With ext "nc",
    // "/jobs/part.tap" becomes "/jobs/part.nc", while "/jobs.v2/part" keeps its folder name and
    // becomes "/jobs.v2/part.nc".
    const size_t slash = p.find_last_of('/');
    const size_t dot = p.find_last_of('.');
    const std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? p.substr(0, dot) : p;
    return CString(stem + "." + ext.str());
}

CDlgToolpathChoice::CDlgToolpathChoice(UINT id, const char* title, const char* whatLabel, QWidget* parent)
    : CContextDialog(id, parent)
{
    setWindowTitle(QString::fromUtf8(title));
    m_pBox = new QVBoxLayout(this);
    auto* what = new QHBoxLayout;
    what->addWidget(new QLabel(QString::fromUtf8(whatLabel), this));
    m_pCosa = new QComboBox(this);
    SetDlgCtrlID(m_pCosa, IDC_TP_WHAT);
    what->addWidget(m_pCosa, 1);
    what->addWidget(new QLabel(QStringLiteral("of"), this));
    m_pBox->addLayout(what);
    m_pQuali = new QButtonGroup(this);
    const char* texts[] = {"All the Toolpaths included in this Cam project", "Only enabled Toolpaths",
                           "Only the selected Toolpath"};
    for (int i = 0; i < 3; ++i)
    {
        auto* r = new QRadioButton(QString::fromUtf8(texts[i]), this);
        // Relies on the three radio ids being consecutive from IDC_TP_ALL. The group id i is the
        // value that m_nQuali holds.
        SetDlgCtrlID(r, IDC_TP_ALL + i);
        m_pQuali->addButton(r, i);
        m_pBox->addWidget(r);
    }
}

void CDlgToolpathChoice::ShowChoice()
{
    // The count test keeps a second call from adding the items twice. The item order is fixed by
    // SetResults, which reads meaning into the index.
    if (m_pCosa->count() == 0)
        for (UINT id : {65017u, 65018u, 65019u})
            m_pCosa->addItem(LoadResString(id).ToQString());
    // Values from the INI may be out of range: the path choice then falls back to 0, and the
    // toolpath choice to 1, the enabled toolpaths.
    m_pCosa->setCurrentIndex(m_nCosa >= 0 && m_nCosa <= 2 ? m_nCosa : 0);
    if (QAbstractButton* b = m_pQuali->button(m_nQuali >= 0 && m_nQuali <= 2 ? m_nQuali : 1))
        b->setChecked(true);
}

void CDlgToolpathChoice::TakeChoice()
{
    // Qt returns -1 for a combo box without a current item and for a group without a checked
    // button; both are stored as 0.
    m_nCosa = std::max(0, m_pCosa->currentIndex());
    m_nQuali = std::max(0, m_pQuali->checkedId());
}

// Turns the path choice into two flags: 0 sets both, 1 sets only m_bMain and 2 only m_bPreDrill.
// It reads the member and not the combo box, so TakeChoice has to run first.
void CDlgToolpathChoice::SetResults()
{
    m_bMain = m_nCosa == 0 || m_nCosa == 1;
    m_bPreDrill = m_nCosa == 0 || m_nCosa == 2;
}

namespace
{
// Returns only the edit; the constructors find the browse button again through its control id to
// connect it. The parent widget owns the new controls.
QLineEdit* AddFileRow(QWidget* parent, QVBoxLayout* box, const char* label, int editId, int browseId,
                      bool readOnly)
{
    box->addWidget(new QLabel(QString::fromUtf8(label), parent));
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(360);
    CDialog::SetDlgCtrlID(edit, editId);
    auto* browse = new QPushButton(QStringLiteral("<- Browse"), parent);
    CDialog::SetDlgCtrlID(browse, browseId);
    row->addWidget(edit, 1);
    row->addWidget(browse);
    box->addLayout(row);
    return edit;
}
} // namespace

// ---- 535 ----

CDlgSaveToolpaths::CDlgSaveToolpaths(QWidget* parent)
    : CDlgToolpathChoice(IDD, "Save Toolpaths ", "Export ", parent)
{
    m_pMachine = AddFileRow(this, m_pBox,
                            "Toolpath file format (select a format compatible with your CNC controller) :",
                            IDC_TP_MACHINE, IDC_TP_BROWSE_MACHINE, true);
    m_pOutput = AddFileRow(this, m_pBox, "Output file name :", IDC_TP_OUTPUT, IDC_TP_BROWSE_OUTPUT, false);
    m_pBox->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {9, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(GetDlgItemAs<QPushButton>(IDC_TP_BROWSE_MACHINE), &QPushButton::clicked, this,
            [this] { OnBrowseMachineFile(); });
    connect(GetDlgItemAs<QPushButton>(IDC_TP_BROWSE_OUTPUT), &QPushButton::clicked, this,
            [this] { OnBrowseOutputFile(); });
    connect(m_pOutput, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
    CIniFile ini;
    m_strNomeFile = ini.GetString("CamExportGCode", "NomeFile", "");
    m_strNomeFileCon = ini.GetString("CamExportGCode", "NomeFileCon",
                                     (g_strPostProcessorFolder + "gcode_arc_mm.con").GetString());
    m_nQuali = ini.GetInt("CamExportGCode", "Quali", 1);
    m_nCosa = ini.GetInt("CamExportGCode", "Cosa", 0);
}

// Any failure, a null m_pPost included, empties the machine path. UpdateOkButton tests that path,
// so OK stays disabled until a machine file has loaded.
bool CDlgSaveToolpaths::LoadMachine()
{
    if (!m_pPost || m_strNomeFileCon.IsEmpty() || !m_pPost->LoadMachineFile(m_strNomeFileCon))
    {
        m_strNomeFileCon.Empty();
        return false;
    }
    return true;
}

BOOL CDlgSaveToolpaths::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    ShowChoice();
    // Comes before the edit is filled and the button is updated, because it may empty the path
    // that both of them use.
    LoadMachine();
    m_pMachine->setText(m_strNomeFileCon.ToQString());
    m_pOutput->setText(m_strNomeFile.ToQString());
    CenterWindow();
    UpdateOkButton();
    return TRUE;
}

void CDlgSaveToolpaths::UpdateOkButton()
{
    // The member follows the edit at every change of text, so the test below sees what is on
    // screen.
    m_strNomeFile = CString::FromQString(m_pOutput->text());
    GetDlgItem(IDOK)->setEnabled(!m_strNomeFile.IsEmpty() && !m_strNomeFileCon.IsEmpty());
}

void CDlgSaveToolpaths::FixOutputExtension()
{
    m_strNomeFile = CString::FromQString(m_pOutput->text());
    if (!m_strNomeFile.IsEmpty() && m_pPost)
        m_strNomeFile = WithExtension(m_strNomeFile, m_pPost->FileExtension);
    m_pOutput->setText(m_strNomeFile.ToQString());
}

void CDlgSaveToolpaths::OnBrowseMachineFile()
{
    // The current directory belongs to the whole process. It is moved to the post-processor folder
    // for the file dialog and put back whether or not a file was chosen.
    const QString current = QDir::currentPath();
    QDir::setCurrent(g_strPostProcessorFolder.ToQString());
    CString path = m_strNomeFileCon;
    if (AfxChooseOpenFile(&path, LoadResString(64352)))
        m_strNomeFileCon = path;
    QDir::setCurrent(current);
    // Also runs after Cancel, when it loads the previous path again. The output name takes the new
    // extension only if the load succeeded.
    if (LoadMachine())
        FixOutputExtension();
    m_pMachine->setText(m_strNomeFileCon.ToQString());
    UpdateOkButton();
}

void CDlgSaveToolpaths::OnBrowseOutputFile()
{
    if (!m_pPost)
        return;
    const CString ext = CleanVariableText(m_pPost->FileExtension);
    // A description "Arcs" with the extension "nc" gives the filter "Arcs|*.nc||", and ".nc" is
    // passed as the default extension.
    const CString filter = CleanVariableText(m_pPost->Description) + "|*." + ext + "||";
    CString path = CString::FromQString(m_pOutput->text());
    if (AfxChooseSaveFile(&path, filter, ("." + ext).GetString()))
        m_pOutput->setText(path.ToQString());
    UpdateOkButton();
}

void CDlgSaveToolpaths::OnOK()
{
    TakeChoice();
    m_strNomeFile = CString::FromQString(m_pOutput->text());
    if (m_strNomeFile.IsEmpty() || m_strNomeFileCon.IsEmpty())
        return;
    // Tested before anything is stored: on failure the dialog stays open for another name and the
    // INI keeps its earlier values.
    if (!CanWriteFile(m_strNomeFile))
    {
        ReportCannotOpen(m_strNomeFile);
        return;
    }
    CIniFile ini;
    ini.WriteString("CamExportGCode", "NomeFile", m_strNomeFile);
    ini.WriteString("CamExportGCode", "NomeFileCon", m_strNomeFileCon);
    ini.WriteInt("CamExportGCode", "Quali", m_nQuali);
    ini.WriteInt("CamExportGCode", "Cosa", m_nCosa);
    SetResults();
    EndDialog(IDOK);
}

// ---- 533 ----

CDlgExportToolpathsDxf3D::CDlgExportToolpathsDxf3D(QWidget* parent)
    : CDlgToolpathChoice(IDD, "Export Toolpaths to 3D DXF file", "Export ", parent)
{
    m_pOutput = AddFileRow(this, m_pBox, "3D DXF file name :", IDC_TP_OUTPUT, IDC_TP_BROWSE_OUTPUT, false);
    m_pBox->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {9, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(GetDlgItemAs<QPushButton>(IDC_TP_BROWSE_OUTPUT), &QPushButton::clicked, this,
            [this] { OnBrowse(); });
    connect(m_pOutput, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
    CIniFile ini;
    m_strNomeFileDXF = ini.GetString("CamExportDXF", "NomeFileDXF", "");
    m_nQuali = ini.GetInt("CamExportDXF", "Quali", 1);
    m_nCosa = ini.GetInt("CamExportDXF", "Cosa", 0);
}

BOOL CDlgExportToolpathsDxf3D::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    ShowChoice();
    m_pOutput->setText(m_strNomeFileDXF.ToQString());
    CenterWindow();
    // Needed for an empty stored name, since setting an empty edit to empty text sends no
    // textChanged.
    UpdateOkButton();
    return TRUE;
}

void CDlgExportToolpathsDxf3D::UpdateOkButton()
{
    m_strNomeFileDXF = CString::FromQString(m_pOutput->text());
    GetDlgItem(IDOK)->setEnabled(!m_strNomeFileDXF.IsEmpty());
}

void CDlgExportToolpathsDxf3D::OnBrowse()
{
    TakeChoice();
    CString path = CString::FromQString(m_pOutput->text());
    if (AfxChooseSaveFile(&path, LoadResString(62875), ".dxf"))
        m_pOutput->setText(path.ToQString());
    UpdateOkButton();
}

void CDlgExportToolpathsDxf3D::OnOK()
{
    TakeChoice();
    m_strNomeFileDXF = CString::FromQString(m_pOutput->text());
    if (m_strNomeFileDXF.IsEmpty())
        return;
    // The same order as in the G-code dialog: the write test first, then the INI, then the result
    // flags, so a refused name changes no stored setting.
    if (!CanWriteFile(m_strNomeFileDXF))
    {
        ReportCannotOpen(m_strNomeFileDXF);
        return;
    }
    CIniFile ini;
    ini.WriteString("CamExportDXF", "NomeFileDXF", m_strNomeFileDXF);
    ini.WriteInt("CamExportDXF", "Quali", m_nQuali);
    ini.WriteInt("CamExportDXF", "Cosa", m_nCosa);
    SetResults();
    EndDialog(IDOK);
}

// ---- 536 ----

CDlgSimulateToolpaths::CDlgSimulateToolpaths(QWidget* parent)
    : CDlgToolpathChoice(IDD, "Simulate Toolpaths........", "Simulate", parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Molded Block resolution :"), this));
    m_pResolution = new QComboBox(this);
    SetDlgCtrlID(m_pResolution, IDC_TP_RESOLUTION);
    for (UINT id : {65020u, 65021u, 65022u, 65023u})
        m_pResolution->addItem(LoadResString(id).ToQString());
    row->addWidget(m_pResolution, 1);
    m_pBox->addLayout(row);
    m_pPrecision = new QLabel(this);
    SetDlgCtrlID(m_pPrecision, IDC_TP_PRECISION);
    m_pBox->addWidget(m_pPrecision);
    m_pOnlyViewed = new QCheckBox(
        QStringLiteral("Show only the Block material section visible in the Graphic window"), this);
    SetDlgCtrlID(m_pOnlyViewed, IDC_TP_ONLY_VIEWED);
    m_pBox->addWidget(m_pOnlyViewed);
    m_pBox->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {9, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(m_pOnlyViewed, &QCheckBox::clicked, this, [this] { UpdatePrecisionText(); });
    // Connected after the items are added, because the first addItem moves the index from -1 to 0
    // and would run UpdatePrecisionText during construction.
    connect(m_pResolution, &QComboBox::currentIndexChanged, this, [this] { UpdatePrecisionText(); });
    CIniFile ini;
    m_nQuali = ini.GetInt("SimulateToolpath", "Quali", 1);
    m_nCosa = ini.GetInt("SimulateToolpath", "Cosa", 0);
    m_nResolution = ini.GetInt("SimulateToolpath", "Resolution", 1);
    m_bShowOnlyViewed = ini.GetInt("SimulateToolpath", "ShowOnlyViewed", 0) != 0;
}

// The chosen step is applied to the area that will be shown, so the same m_nResolution can give a
// different result for the visible section and for the whole block.
double CDlgSimulateToolpaths::GetResolution() const
{
    return SimulationResolution(m_nResolution, m_bShowOnlyViewed ? m_dVisibleArea : m_dMaterialArea);
}

void CDlgSimulateToolpaths::UpdatePrecisionText()
{
    // The controls are copied into the members first, because GetResolution computes from the
    // members.
    m_nResolution = std::max(0, m_pResolution->currentIndex());
    m_bShowOnlyViewed = m_pOnlyViewed->isChecked();
    m_pPrecision->setText(SimulationPrecisionText(GetResolution(), m_bInches).ToQString());
}

BOOL CDlgSimulateToolpaths::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    ShowChoice();
    // A stored resolution outside the four choices shows as the nearest one.
    m_pResolution->setCurrentIndex(std::clamp(m_nResolution, 0, 3));
    // Without a distinct visible section the option is forced off and disabled, which makes
    // GetResolution use the whole material area.
    if (!m_bVisibleDiffers)
        m_bShowOnlyViewed = FALSE;
    m_pOnlyViewed->setChecked(m_bShowOnlyViewed);
    m_pOnlyViewed->setEnabled(m_bVisibleDiffers);
    UpdatePrecisionText();
    CenterWindow();
    return TRUE;
}

void CDlgSimulateToolpaths::OnOK()
{
    TakeChoice();
    // Called for its effect on the members: it reads the resolution and the check box back before
    // they are written to the INI.
    UpdatePrecisionText();
    CIniFile ini;
    ini.WriteInt("SimulateToolpath", "Quali", m_nQuali);
    ini.WriteInt("SimulateToolpath", "Cosa", m_nCosa);
    ini.WriteInt("SimulateToolpath", "Resolution", m_nResolution);
    ini.WriteInt("SimulateToolpath", "ShowOnlyViewed", m_bShowOnlyViewed ? 1 : 0);
    SetResults();
    EndDialog(IDOK);
}
