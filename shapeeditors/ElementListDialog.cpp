/*
 * Gives list-editing dialogs their shared window behaviour, reaching the derived class only
 * through ListEditor and RestoreBackup.
 */
#include "shapeeditors/ElementListDialog.h"

#include "platform/ui/MessageBox.h"
#include "shapeeditors/ShapeEditorDialog.h"
#include "shapeeditors/ShapeEditorWnd.h"

namespace
{
constexpr int kPlaceholderId = 1010;
} // namespace

CElementListDialog::CElementListDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

void CElementListDialog::PlaceEditor()
{
    // With false the scroll area follows the view both up and down, not only when it grows.
    PlaceEditorOver(this, ListEditor(), kPlaceholderId, false);
}

void CElementListDialog::OnCancel()
{
    // Only an explicit No keeps the dialog open; an unmodified list closes without a question.
    if (m_bModified && AfxMessageBox(64072, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    // Before initialisation there may be no backup yet, so the list is left alone.
    if (m_bInitialised)
        RestoreBackup();
    EndDialog(IDCANCEL);
}

BOOL CElementListDialog::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (TakeEditorKey(event, [this] { ListEditor()->AbortCommand(); }))
        return TRUE;
    return CDialog::PreTranslateMessage(target, event);
}

void CElementListDialog::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    PaintTopStripe(this, QColor(0, 255, 0));
}

void CElementListDialog::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    PlaceEditor();
}

void CElementListDialog::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    PlaceEditor();
}
