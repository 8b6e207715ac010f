/*
 * Hosts the outline editor in a dialog that works on the project's own outline drawing. Menu
 * entries and buttons arrive as ids in OnCommand, which starts the matching click mode in
 * CChildViewOutlines and leaves the rest to CShapeEditorDialog. The formers checkbox bypasses that
 * path and switches a layer of the edited drawing directly. RunEditOutlines is the entry point and
 * needs a drawing that already has curves.
 */
#include "shapeeditors/DialEditOutlines.h"

#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOutlines.h"

#include <QCheckBox>

namespace
{
const ShapeMenuEntry kMenu133[] = {
#include "resources/menus/EditOutlines.inc"
};
} // namespace

CDialEditOutlines::CDialEditOutlines(CProgetto* project, QWidget* parent)
    : CShapeEditorDialog(IDD, parent), m_pProject(project), m_pOutlines(new CChildViewOutlines(project, this))
{
    setWindowTitle(QStringLiteral("Editing of the Outlines"));
    m_pShowFormers = new QCheckBox(QStringLiteral("Show Formers placement"), this);
    SetDlgCtrlID(m_pShowFormers, IDC_SHOW_FORMERS);
    BuildControls(m_pOutlines, kMenu133, static_cast<int>(std::size(kMenu133)),
                  {{IDC_ADD_SMOOTH, "&A", 473, 64109},
                   {IDC_ADD_CORNER, "&B", 474, 64110},
                   {IDC_DELETE_POINT, "&D", 475, 64111}},
                  m_pShowFormers);
    connect(m_pShowFormers, &QCheckBox::clicked, this, [this] { OnShowFormers(); });
}

CDialEditOutlines::~CDialEditOutlines() = default;

void CDialEditOutlines::PrepareEditor()
{
    m_pOutlines->SelectEditableObjects();
    m_pOutlines->BuildReferenceLines();
}

BOOL CDialEditOutlines::OnInitDialog()
{
    m_bShowFormers = 0;
    m_pShowFormers->setChecked(false);
    // Formers are offered for display from two upwards; with none or one the checkbox stays
    // hidden.
    m_pShowFormers->setVisible(m_pProject && m_pProject->Formers.GetSize() >= 2);
    return CShapeEditorDialog::OnInitDialog();
}

void CDialEditOutlines::OnShowFormers()
{
    m_bShowFormers = m_pShowFormers->isChecked() ? 1 : 0;
    // The drawing or its curves may be absent; the flag is then kept but no layer is switched.
    if (CCadDrawing* d = m_pOutlines->GetEditedDrawing(); d && d->curves)
        d->curves->SetFormersLayerState(m_bShowFormers, FALSE);
    // The layer state has changed behind the view's back, so its cached picture has to be dropped.
    m_pOutlines->InvalidateCache();
}

bool CDialEditOutlines::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_ADD_SMOOTH:
    case IDC_ADD_SMOOTH:
        m_pOutlines->StartAddSmooth();
        return true;
    case ID_ADD_CORNER:
    case IDC_ADD_CORNER:
        m_pOutlines->StartAddCorner();
        return true;
    case ID_DELETE_POINT:
    case IDC_DELETE_POINT:
        m_pOutlines->StartDelete();
        return true;
    default:
        return CShapeEditorDialog::OnCommand(id);
    }
}

INT_PTR RunEditOutlines(CProgetto& project)
{
    // Refused before the dialog is built, and reported to the caller as a cancel.
    if (!project.GetOutlineDrawing() || !project.GetOutlineDrawing()->curves)
        return IDCANCEL;
    CDialEditOutlines dialog(&project);
    return dialog.DoModal();
}
