/*
 * Lets the user set up one toolpath record, for profiling or for machining along vectors, together
 * with its pre-drilling. A shared base builds the controls from a Kind table, and the two derived
 * constructors only supply that table. The record holds lengths in millimetres; inches appear only
 * in the controls and in the drawing's settings. LoadControls moves the record into the controls,
 * SaveControls moves it back, and OnOK checks the heights and collects the object ids. Tool and
 * file dialogs are reached through a shared table of replaceable functions.
 */
#include "camview/DlgToolpathParams.h"

#include "camview/DlgEditTool.h"
#include "camview/DlgToolDatabase.h"
#include "controls/EditDouble.h"
#include "controls/Label.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kMMPerInch = 25.4;

// An empty resource string gives way to the built-in text, so a caption or message is not left
// blank.
CString StringOr(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// Returns an empty string on Cancel, which the callers take as "do nothing".
CString RunFileDialog(QWidget* parent, bool save, const CString& proposed, const CString& filter)
{
    // The filter is a list of description and pattern pairs. "Vectors (*.pt3)|*.pt3||" splits into
    // two parts once the empty ones are dropped, and only the description is kept, because Qt
    // reads the pattern from its parentheses.
    QStringList parts = filter.ToQString().split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The proposed name supplies the suffix: "Vector.pt3" gives "pt3", which Qt adds to a typed
    // name that has none. An empty proposal sets neither suffix nor file.
    const int dot = proposed.ReverseFind('.');
    if (dot >= 0)
        dialog.setDefaultSuffix(proposed.Mid(dot + 1).ToQString());
    if (!proposed.IsEmpty())
        dialog.selectFile(proposed.ToQString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CString();
    return CString::FromQString(dialog.selectedFiles().first());
}

// The tool's name, or the undefined text in red, in the dialog's font.
void ShowTool(CLabel* label, const QWidget* dialog, const CTool& tool)
{
    // A negative Tipo stands for "no tool chosen"; the OK buttons apply the same test.
    const bool undefined = tool.Tipo < 0;
    const QString face =
        dialog->font().family().isEmpty() ? QStringLiteral("Arial") : dialog->font().family();
    label->SetFont(CString::FromQString(face), std::max(8, dialog->fontInfo().pixelSize()),
                   undefined ? RGB(255, 0, 0) : RGB(0, 0, 0), 0);
    label->setText(undefined ? StringOr(IDS_UNDEFINED_TOOL, "Undefined Tool.....").ToQString()
                             : tool.Nome.ToQString());
    label->update();
}
} // namespace

// The table is built at the first call and handed out by reference, so an entry replaced by a
// caller is used by every later call. Entries may be empty, which is why the dialogs test them
// before calling.
CToolpathDialogSeams& ToolpathDialogSeams()
{
    static CToolpathDialogSeams seams = []
    {
        CToolpathDialogSeams s;
        s.selectTool = [](QWidget* parent, CTool* chosen)
        {
            CDlgToolDatabase dialog(parent);
            dialog.m_bSelectMode = TRUE;
            if (dialog.DoModal() != IDOK)
                return false;
            // Reached only after OK; when the function returns false the caller's tool is
            // untouched.
            chosen->Copy(dialog.m_Result);
            return true;
        };
        s.editTool = [](QWidget* parent, CTool* tool)
        {
            CDlgEditTool dialog(parent);
            // The edit dialog works on its own copy, so Cancel cannot leave a half-edited tool
            // behind.
            dialog.m_Tool.Copy(*tool);
            if (dialog.DoModal() != IDOK)
                return false;
            tool->Copy(dialog.m_Tool);
            return true;
        };
        s.chooseFile = &RunFileDialog;
        return s;
    }();
    return seams;
}

// ---- 534 ----

CDlgPreDrilling::CDlgPreDrilling(QWidget* parent, const CToolpath& record, bool inches, bool bridgePlunges)
    : CContextDialog(IDD, parent), m_Toolpath(record), m_bInches(inches), m_bBridgePlunges(bridgePlunges)
{
    setWindowTitle(QStringLiteral("Pre Drilling of Toolpath Plunges"));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pClearance = new CEditDouble(this);
    SetDlgCtrlID(m_pClearance, IDC_CLEARANCE);
    m_pUnit = new QLabel(this);
    SetDlgCtrlID(m_pUnit, IDC_UNIT);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pClearance);
    row->addWidget(m_pUnit);
    form->addRow(QStringLiteral("Plunge Clearance :"), row);
    box->addLayout(form);
    m_pPeck = new QCheckBox(QStringLiteral("Use Peck Drilling (stepped drilling)"), this);
    SetDlgCtrlID(m_pPeck, IDC_PECK);
    box->addWidget(m_pPeck);
    m_pBridgePlunges = new QCheckBox(QStringLiteral("Apply Pre Drilling to Bridges Plunges"), this);
    SetDlgCtrlID(m_pBridgePlunges, IDC_BRIDGE_PLUNGES);
    box->addWidget(m_pBridgePlunges);
    auto* group = new QGroupBox(QStringLiteral("Pre Drilling Tool : "), this);
    auto* g = new QHBoxLayout(group);
    m_pTool = new CLabel(group);
    SetDlgCtrlID(m_pTool, IDC_TOOL_LABEL);
    g->addWidget(m_pTool, 1);
    auto* select = new QPushButton(QStringLiteral("Select Tool"), group);
    SetDlgCtrlID(select, IDC_SELECT_TOOL);
    auto* edit = new QPushButton(QStringLiteral("Edit Tool"), group);
    SetDlgCtrlID(edit, IDC_EDIT_TOOL);
    g->addWidget(select);
    g->addWidget(edit);
    box->addWidget(group);
    box->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));
    connect(select, &QPushButton::clicked, this,
            [this]
            {
                // The picked tool goes into this dialog's copy at once, yet it reaches the
                // caller's record only if this dialog is closed with OK too.
                CTool chosen;
                if (ToolpathDialogSeams().selectTool && ToolpathDialogSeams().selectTool(this, &chosen))
                {
                    m_Toolpath.PreDrillTool.Copy(chosen);
                    UpdateTool();
                }
            });
    connect(edit, &QPushButton::clicked, this,
            [this]
            {
                CTool copy(m_Toolpath.PreDrillTool);
                if (ToolpathDialogSeams().editTool && ToolpathDialogSeams().editTool(this, &copy))
                {
                    m_Toolpath.PreDrillTool.Copy(copy);
                    UpdateTool();
                }
            });
}

BOOL CDlgPreDrilling::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // Only kinds of toolpath that can have bridge plunges offer this option.
    m_pBridgePlunges->setEnabled(m_bBridgePlunges);
    m_pUnit->setText(
        (m_bInches ? StringOr(IDS_UNIT_INCHES, "inches") : StringOr(IDS_UNIT_MM, "mm")).ToQString());
    // The clearance is stored in millimetres: 2.0 is shown as 2.0 in a metric drawing and as about
    // 0.0787 in an inch drawing.
    m_pClearance->SetValue(m_bInches ? m_Toolpath.PlungeClearance / kMMPerInch : m_Toolpath.PlungeClearance,
                           m_bInches ? 5 : 2);
    m_pPeck->setChecked(m_Toolpath.PreDrillPeck != 0);
    // Set even when the box is disabled, so OnOK writes the stored flag back unchanged.
    m_pBridgePlunges->setChecked(m_Toolpath.PreDrillBridgePlunges != 0);
    UpdateTool();
    return TRUE;
}

void CDlgPreDrilling::UpdateTool()
{
    ShowTool(m_pTool, this, m_Toolpath.PreDrillTool);
    // A pre-drilling tool is required, so OK follows the tool after each selection or edit.
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(m_Toolpath.PreDrillTool.Tipo >= 0);
}

void CDlgPreDrilling::OnOK()
{
    if (m_Toolpath.PreDrillTool.Tipo < 0)
        return;
    // Reverses the conversion made in OnInitDialog, so an entry of 0.1 inches is stored as 2.54.
    m_Toolpath.PlungeClearance = m_pClearance->GetValue() * (m_bInches ? kMMPerInch : 1.0);
    m_Toolpath.PreDrillPeck = m_pPeck->isChecked() ? 1 : 0;
    m_Toolpath.PreDrillBridgePlunges = m_pBridgePlunges->isChecked() ? 1 : 0;
    EndDialog(IDOK);
}

// ---- the two toolpath dialogs ----

CDlgToolpathBase::CDlgToolpathBase(const Kind& kind, QWidget* parent)
    : CContextDialog(kind.id, parent), m_kind(kind)
{
    setWindowTitle(QString::fromLatin1(kind.caption));
    m_Toolpath.Type = kind.type;
    m_Toolpath.Name = StringOr(kind.name, kind.nameFallback);
    m_Toolpath.MainTool.Tipo = TOOL_GROUP;

    auto* box = new QVBoxLayout(this);
    auto* nameRow = new QFormLayout;
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    nameRow->addRow(QStringLiteral("Toolpath name :"), m_pName);
    box->addLayout(nameRow);

    auto* middle = new QHBoxLayout;
    auto* form = new QFormLayout;
    // This order is shared with kEditIds, kUnitIds and the arrays in LoadControls and
    // SaveControls. OnOK also uses it by number, 1 for the final depth and 4 for Safe Z, so a new
    // row has to be added in all of these places.
    const char* captions[8] = {
        "Start Depth :",     "Final Depth :",      "Allowance :",        "Tolerance :",
        "Machine Safe Z  :", "Home Position X  :", "Home Position Y  :", "Home Position Z  :"};
    for (int i = 0; i < 8; ++i)
    {
        m_edits[i] = new CEditDouble(this);
        SetDlgCtrlID(m_edits[i], kEditIds[i]);
        m_units[i] = new QLabel(QStringLiteral("mm"), this);
        SetDlgCtrlID(m_units[i], kUnitIds[i]);
        auto* row = new QHBoxLayout;
        row->addWidget(m_edits[i]);
        row->addWidget(m_units[i]);
        form->addRow(QString::fromLatin1(captions[i]), row);
    }
    middle->addLayout(form);

    auto* right = new QVBoxLayout;
    auto* toolGroup = new QGroupBox(QString::fromLatin1(kind.toolGroup), this);
    auto* tg = new QVBoxLayout(toolGroup);
    m_pTool = new CLabel(toolGroup);
    SetDlgCtrlID(m_pTool, IDC_TOOL_LABEL);
    tg->addWidget(m_pTool);
    auto* toolButtons = new QHBoxLayout;
    auto* selectTool = new QPushButton(QStringLiteral("Select Tool"), toolGroup);
    SetDlgCtrlID(selectTool, IDC_SELECT_TOOL);
    auto* editTool = new QPushButton(QStringLiteral("Edit Tool"), toolGroup);
    SetDlgCtrlID(editTool, IDC_EDIT_TOOL);
    toolButtons->addWidget(selectTool);
    toolButtons->addWidget(editTool);
    tg->addLayout(toolButtons);
    right->addWidget(toolGroup);

    auto* selGroup = new QGroupBox(QString::fromLatin1(kind.selectionGroup), this);
    auto* sg = new QVBoxLayout(selGroup);
    m_pSelection = new CLabel(selGroup);
    SetDlgCtrlID(m_pSelection, IDC_SELECTION_LABEL);
    sg->addWidget(m_pSelection);
    auto* selectObjects = new QPushButton(QString::fromLatin1(kind.selectButton), selGroup);
    SetDlgCtrlID(selectObjects, IDC_SELECT_OBJECTS);
    sg->addWidget(selectObjects);
    right->addWidget(selGroup);

    m_pPreDrill = new QCheckBox(QStringLiteral("Apply Pre Drilling to Toolpath Plunges"), this);
    SetDlgCtrlID(m_pPreDrill, IDC_PRE_DRILL);
    right->addWidget(m_pPreDrill);
    auto* preDrill = new QPushButton(QStringLiteral("Set Pre Drilling parameters"), this);
    SetDlgCtrlID(preDrill, IDC_PRE_DRILL_PARAMETERS);
    right->addWidget(preDrill);
    // Exists only for kinds that ask for it; the other methods test the pointer before using it.
    if (kind.cornerOvercut)
    {
        m_pCornerOvercut = new QCheckBox(QStringLiteral("Apply concave corner overcut"), this);
        SetDlgCtrlID(m_pCornerOvercut, IDC_CORNER_OVERCUT);
        right->addWidget(m_pCornerOvercut);
    }
    auto* files = new QGroupBox(QStringLiteral("Toolpath parameters : "), this);
    auto* fl = new QHBoxLayout(files);
    auto* save = new QPushButton(QStringLiteral("Save as..."), files);
    SetDlgCtrlID(save, IDC_SAVE_PARAMETERS);
    auto* load = new QPushButton(QStringLiteral("Browse..."), files);
    SetDlgCtrlID(load, IDC_LOAD_PARAMETERS);
    fl->addWidget(save);
    fl->addWidget(load);
    right->addWidget(files);
    right->addStretch(1);
    middle->addLayout(right);
    box->addLayout(middle);
    box->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));

    connect(selectTool, &QPushButton::clicked, this, [this] { OnSelectTool(); });
    connect(editTool, &QPushButton::clicked, this, [this] { OnEditTool(); });
    connect(selectObjects, &QPushButton::clicked, this, [this] { OnSelectObjects(); });
    // clicked reports only user actions. The setChecked calls in LoadControls and
    // OnPreDrillParameters would reach the handler through toggled and could open the pre-drilling
    // dialog unasked.
    connect(m_pPreDrill, &QCheckBox::clicked, this, [this] { OnPreDrillCheck(); });
    connect(preDrill, &QPushButton::clicked, this, [this] { OnPreDrillParameters(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveParameters(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoadParameters(); });
}

// The sheet thickness is kept in drawing units: 0.5 in an inch drawing returns 12.7. Without a
// drawing the thickness counts as 0.
double CDlgToolpathBase::MaterialThicknessMM() const
{
    if (!m_pDrawing)
        return 0.0;
    return m_pDrawing->settings.sheetThickness * (m_pDrawing->IsInches() ? kMMPerInch : 1.0);
}

// The one test of which objects this kind can machine, used both for counting the selection and
// for collecting the ids.
bool CDlgToolpathBase::IsMachinedKind(int type) const
{
    return std::find(m_kind.objectTypes.begin(), m_kind.objectTypes.end(), type) != m_kind.objectTypes.end();
}

// Needs m_pDrawing set beforehand for the thickness, the tolerance and the units. The name and the
// tools are left as they are.
void CDlgToolpathBase::ResetToDefaults()
{
    const double t = MaterialThicknessMM();
    const bool inches = m_pDrawing && m_pDrawing->IsInches();
    m_Toolpath.StartDepth = 0;
    // Profiling cuts through the full thickness. Other kinds start at half of it but no deeper
    // than 1 mm: 18 mm gives 1.0 and 1.5 mm gives 0.75.
    if (m_kind.type == TOOLPATH_PROFILING)
        m_Toolpath.FinalDepth = t;
    else
        m_Toolpath.FinalDepth = t / 2 <= 1.0 ? t / 2 : 1.0;
    m_Toolpath.Allowance = 0;
    m_Toolpath.Tolerance = m_pDrawing ? m_pDrawing->settings.tolerance * (inches ? kMMPerInch : 1.0) : 0.0;
    // Places Safe Z 5 mm above the thickness, or 6.35 mm (a quarter inch) in inch drawings: 18 mm
    // gives 23, and half an inch gives 12.7 + 6.35 = 19.05.
    m_Toolpath.SafeZ = t + (inches ? 6.35 : 5.0);
    m_Toolpath.HomeX = 0;
    m_Toolpath.HomeY = 0;
    // Starts equal to Safe Z, the lowest value that SaveControls allows for it.
    m_Toolpath.HomeZ = m_Toolpath.SafeZ;
    m_Toolpath.PreDrill = 0;
    m_Toolpath.PreDrillBridgePlunges = 0;
    m_Toolpath.PreDrillPeck = 0;
    m_Toolpath.PlungeClearance = 2.0;
    if (m_kind.cornerOvercut)
        m_Toolpath.CornerOvercut = 0;
}

// Counts the live selection at each call, so the label and the OK button agree with the drawing at
// the moment they are updated. A missing drawing or curve list counts as nothing selected.
int CDlgToolpathBase::CountSelected() const
{
    const CGVKCurves* curves = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
    if (!curves)
        return 0;
    int n = 0;
    for (const CCadObject* o : *curves)
        if (o->IsSelected() && IsMachinedKind(o->GetType()))
            ++n;
    return n;
}

BOOL CDlgToolpathBase::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    if (!m_pDrawing)
        return TRUE;
    // Has to be known before LoadControls, which converts the values by it.
    m_bInches = m_pDrawing->IsInches() != FALSE;
    const QString unit =
        (m_bInches ? StringOr(IDS_UNIT_INCHES, "inches") : StringOr(IDS_UNIT_MM, "mm")).ToQString();
    for (QLabel* l : m_units)
        l->setText(unit);
    CenterWindow();
    LoadControls();
    UpdateToolLabel();
    UpdateSelectionLabel();
    UpdateOkButton();
    return TRUE;
}

void CDlgToolpathBase::LoadControls()
{
    m_pName->setText(m_Toolpath.Name.ToQString());
    m_pPreDrill->setChecked(m_Toolpath.PreDrill != 0);
    if (m_pCornerOvercut)
        m_pCornerOvercut->setChecked(m_Toolpath.CornerOvercut != 0);
    // Same order as the captions in the constructor; a swapped entry would show one length under
    // the name of another.
    const double values[8] = {m_Toolpath.StartDepth, m_Toolpath.FinalDepth, m_Toolpath.Allowance,
                              m_Toolpath.Tolerance,  m_Toolpath.SafeZ,      m_Toolpath.HomeX,
                              m_Toolpath.HomeY,      m_Toolpath.HomeZ};
    for (int i = 0; i < 8; ++i)
        m_edits[i]->SetValue(m_bInches ? values[i] / kMMPerInch : values[i], m_bInches ? 5 : 2);
}

// Copies the controls into the record and brings the heights into a usable relation. The controls
// are not refreshed, so a corrected height shows only after the next LoadControls.
void CDlgToolpathBase::SaveControls()
{
    m_Toolpath.Name = CString::FromQString(m_pName->text());
    m_Toolpath.PreDrill = m_pPreDrill->isChecked() ? 1 : 0;
    if (m_pCornerOvercut)
        m_Toolpath.CornerOvercut = m_pCornerOvercut->isChecked() ? 1 : 0;
    double* fields[8] = {&m_Toolpath.StartDepth, &m_Toolpath.FinalDepth, &m_Toolpath.Allowance,
                         &m_Toolpath.Tolerance,  &m_Toolpath.SafeZ,      &m_Toolpath.HomeX,
                         &m_Toolpath.HomeY,      &m_Toolpath.HomeZ};
    for (int i = 0; i < 8; ++i)
    {
        const double v = m_edits[i]->GetValue();
        // An entry that is not a finite number leaves the earlier value of its field in place.
        if (std::isfinite(v))
            *fields[i] = m_bInches ? v * kMMPerInch : v;
    }
    // Safe Z is taken as a distance, so -5 becomes 5. Home Z is then raised to it if lower: with
    // Safe Z 5 a Home Z of 3 becomes 5. The sign has to be removed first, or the comparison would
    // use the negative value.
    m_Toolpath.SafeZ = std::fabs(m_Toolpath.SafeZ);
    m_Toolpath.HomeZ = std::max(m_Toolpath.SafeZ, m_Toolpath.HomeZ);
}

void CDlgToolpathBase::UpdateToolLabel()
{
    ShowTool(m_pTool, this, m_Toolpath.MainTool);
}

void CDlgToolpathBase::UpdateSelectionLabel()
{
    const int n = CountSelected();
    const QString format = StringOr(m_kind.selection, m_kind.selectionFallback).ToQString();
    const QString face = font().family().isEmpty() ? QStringLiteral("Arial") : font().family();
    m_pSelection->SetFont(CString::FromQString(face), std::max(8, fontInfo().pixelSize()),
                          n == 0 ? RGB(255, 0, 0) : RGB(0, 0, 0), 0);
    // The count is inserted by plain text replacement, not by a printf-style call, so a resource
    // string without "%i" is simply shown as it stands.
    m_pSelection->setText(QString(format).replace(QStringLiteral("%i"), QString::number(n)));
    m_pSelection->update();
}

void CDlgToolpathBase::UpdateOkButton()
{
    // Both conditions are needed: something this kind can machine is selected, and a main tool is
    // defined.
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(CountSelected() > 0 && m_Toolpath.MainTool.Tipo >= 0);
}

void CDlgToolpathBase::OnSelectObjects()
{
    // The entries are saved first because this closes the dialog. IDR_SELECT lets the caller tell
    // the request from OK and Cancel; the checks in OnOK are not run and ObjectIds is not rebuilt
    // on this path.
    SaveControls();
    EndDialog(IDR_SELECT);
}

void CDlgToolpathBase::OnLoadParameters()
{
    if (!ToolpathDialogSeams().chooseFile)
        return;
    const CString path = ToolpathDialogSeams().chooseFile(this, false, CString(),
                                                          StringOr(m_kind.filter, m_kind.filterFallback));
    if (path.IsEmpty())
        return;
    // A file that cannot be read is reported by the record and keeps the values.
    if (m_Toolpath.LoadParamFile(path))
    {
        // The loaded record replaces what is on screen, including entries typed but not yet saved.
        // The file may bring another tool, so the label and the OK button follow.
        LoadControls();
        UpdateToolLabel();
        UpdateOkButton();
    }
}

void CDlgToolpathBase::OnSaveParameters()
{
    if (!ToolpathDialogSeams().chooseFile)
        return;
    const CString path = ToolpathDialogSeams().chooseFile(this, true, CString(m_kind.defaultFile),
                                                          StringOr(m_kind.filter, m_kind.filterFallback));
    if (path.IsEmpty())
        return;
    // Makes the file hold what is on screen. It runs only after a path was chosen, so cancelling
    // the file dialog leaves the record unchanged.
    SaveControls();
    m_Toolpath.SaveParamFile(path);
}

void CDlgToolpathBase::OnSelectTool()
{
    CTool chosen;
    if (!ToolpathDialogSeams().selectTool || !ToolpathDialogSeams().selectTool(this, &chosen))
        return;
    m_Toolpath.MainTool.Copy(chosen);
    UpdateToolLabel();
    UpdateOkButton();
}

void CDlgToolpathBase::OnEditTool()
{
    // Edited as a copy and written back only on success, so a cancelled edit keeps the current
    // tool.
    CTool copy(m_Toolpath.MainTool);
    if (!ToolpathDialogSeams().editTool || !ToolpathDialogSeams().editTool(this, &copy))
        return;
    m_Toolpath.MainTool.Copy(copy);
    UpdateToolLabel();
    UpdateOkButton();
}

void CDlgToolpathBase::OnPreDrillCheck()
{
    m_Toolpath.PreDrill = m_pPreDrill->isChecked() ? 1 : 0;
    if (m_pCornerOvercut)
        m_Toolpath.CornerOvercut = m_pCornerOvercut->isChecked() ? 1 : 0;
    // Ticking the box without a pre-drilling tool opens the parameters at once, because the option
    // cannot stay on without one.
    if (m_Toolpath.PreDrill && m_Toolpath.PreDrillTool.Tipo < 0)
        OnPreDrillParameters();
}

// The record passed in changes only on OK. It gets the whole record back, not just the
// pre-drilling fields, so it must already hold whatever is to be kept.
bool CDlgToolpathBase::RunPreDrilling(CToolpath* record)
{
    CDlgPreDrilling dialog(this, *record, m_bInches, m_kind.bridgePlunges);
    if (dialog.DoModal() != IDOK)
        return false;
    *record = dialog.m_Toolpath;
    return true;
}

void CDlgToolpathBase::OnPreDrillParameters()
{
    CToolpath copy(m_Toolpath);
    if (RunPreDrilling(&copy))
        m_Toolpath = copy;
    // Still no tool after the dialog, for example after Cancel, so the option is withdrawn and the
    // box cleared below. With a tool defined, Cancel leaves the tick as it was.
    if (m_Toolpath.PreDrill && m_Toolpath.PreDrillTool.Tipo < 0)
        m_Toolpath.PreDrill = 0;
    m_pPreDrill->setChecked(m_Toolpath.PreDrill != 0);
}

void CDlgToolpathBase::OnOK()
{
    SaveControls();
    const double t = MaterialThicknessMM();
    const bool zeroAtTop = m_pDrawing && m_pDrawing->settings.zOrigin == 1;
    // With the origin at the top Safe Z only has to be above 0. Otherwise it is measured from the
    // bottom and must clear the material: for 18 mm, 18 is refused and 18.5 passes. The 1e-7
    // margin makes an equal height fail.
    const bool safeOk = zeroAtTop ? m_Toolpath.SafeZ >= 1e-7 : m_Toolpath.SafeZ - t >= 1e-7;
    if (!safeOk)
    {
        AfxMessageBox(StringOr(IDS_SAFE_Z_TOO_LOW,
                               "Safe Z is an absolute value and must be greater than the "
                               "thickness of the Material if the origin is in the bottom."),
                      MB_OK | MB_ICONERROR);
        m_edits[4]->setFocus();
        return;
    }
    // Only a question, not a refusal. The slack lets a depth equal to the thickness, the default
    // for profiling, pass without asking. Any answer but Yes returns to the final depth and keeps
    // the dialog open.
    if (m_Toolpath.FinalDepth > t + 1e-7 &&
        AfxMessageBox(StringOr(IDS_FINAL_DEPTH_TOO_DEEP,
                               "The Final Depth is greater than Material Thickness.\n"
                               "Are you sure you want proceed?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
    {
        m_edits[1]->setFocus();
        return;
    }
    // Emptied first so that ids from an earlier run are not kept. The list is then rebuilt from
    // the current selection, and it holds ids instead of pointers to the drawing's objects.
    m_Toolpath.ObjectIds.clear();
    if (const CGVKCurves* curves = m_pDrawing ? m_pDrawing->GetCurves() : nullptr)
        for (int i = 1; i < curves->GetSize(); ++i)
        {
            const CCadObject* o = curves->GetAt(i);
            if (IsMachinedKind(o->GetType()) && o->IsSelected() && o->id > 1)
                m_Toolpath.ObjectIds.push_back(o->id);
        }
    EndDialog(IDOK);
}

// The Kind values are positional, each resource id standing directly before its fallback text.
// Both flags are true, so this dialog has the corner overcut box and enables pre-drilling of
// bridge plunges. Only regions count as selected.
CDlgProfilingToolpath::CDlgProfilingToolpath(QWidget* parent)
    : CDlgToolpathBase(Kind{IDD,
                            "Profiling Toolpath",
                            TOOLPATH_PROFILING,
                            64318,
                            "Profiling Path - Unnamed",
                            64320,
                            "%i selected Region(s)",
                            "pt1",
                            "Profiling.pt1",
                            64319,
                            "Profiling Tool Path parameters .pt1 (*.pt1)|*.pt1||",
                            "Profiling Tool : ",
                            "Selected Regions : ",
                            "Select Regions",
                            true,
                            true,
                            {CAD_OBJ_REGION}},
                       parent)
{
}

// Accepts open shapes as well as regions. Both flags are false: there is no corner overcut box,
// and the bridge option in the pre-drilling dialog is disabled. Since the type is not
// TOOLPATH_PROFILING, ResetToDefaults gives it the shallow final depth.
CDlgAlongVectorToolpath::CDlgAlongVectorToolpath(QWidget* parent)
    : CDlgToolpathBase(Kind{IDD,
                            "Machine along Vector Toolpath",
                            TOOLPATH_ALONG_VECTOR,
                            64395,
                            "Along Vector Path - Unnamed",
                            64346,
                            "%i selected Vector(s)",
                            "pt3",
                            "Vector.pt3",
                            64345,
                            "Along Vector Tool Path param. .pt3 (*.pt3)|*.pt3||",
                            "Machine long vector Tool : ",
                            "Selected Vectors (Regions and Curves) : ",
                            "Select Vectors",
                            false,
                            false,
                            {CAD_OBJ_LINE, CAD_OBJ_ARC, CAD_OBJ_POLYLINE, CAD_OBJ_REGION}},
                       parent)
{
}
