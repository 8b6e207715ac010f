/*
 * Puts a label editor view into the shared shape-editor dialog, adds the delete command to those
 * the base class handles, and lets the view work directly on the drawing it was given.
 */
#include "shapeeditors/DialEditLabels.h"

#include "drawing/CadDrawing.h"
#include "shapeeditors/ChildViewLabels.h"

namespace
{
const ShapeMenuEntry kMenu472[] = {
#include "resources/menus/EditLabels.inc"
};
} // namespace

CDialEditLabels::CDialEditLabels(CCadDrawing* drawing, QWidget* parent)
    : CShapeEditorDialog(IDD, parent), m_pDrawing(drawing), m_pLabels(new CChildViewLabels(drawing, this))
{
    setWindowTitle(QStringLiteral("Adjust the Labels position or remove some of them"));
    m_bStripe = false;
    BuildControls(m_pLabels, kMenu472, static_cast<int>(std::size(kMenu472)),
                  {{IDC_DELETE_LABEL, "&D", 531, 64393}}, nullptr);
}

CDialEditLabels::~CDialEditLabels() = default;

void CDialEditLabels::PrepareEditor()
{
    m_pLabels->SelectLabels();
    m_pLabels->AddAxisLines();
}

BOOL CDialEditLabels::OnInitDialog()
{
    const BOOL result = CShapeEditorDialog::OnInitDialog();
    // Set after the base class has run, so that -1 is the value that stands when the dialog opens.
    m_pLabels->m_nTransparency = -1;
    return result;
}

bool CDialEditLabels::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_DELETE_LABEL:
    case IDC_DELETE_LABEL:
        m_pLabels->StartDeleteLabel();
        return true;
    default:
        return CShapeEditorDialog::OnCommand(id);
    }
}

INT_PTR RunEditLabels(CCadDrawing* drawing)
{
    // A drawing without curves counts as no drawing: the caller gets IDCANCEL and no dialog is
    // built.
    if (!drawing || !drawing->curves)
        return IDCANCEL;
    CDialEditLabels dialog(drawing);
    return dialog.DoModal();
}
