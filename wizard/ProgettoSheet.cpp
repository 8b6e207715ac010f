#include "wizard/ProgettoSheet.h"

#include "controls/DialogSizing.h"
#include "project/Progetto.h"

#include "platform/ui/StringTable.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>

namespace
{
const UINT kSaveMenu[] = {
#include "resources/menus/ProjectSave.inc"
};
} // namespace

CProgettoSheet::CProgettoSheet(CProgetto& project, QWidget* pParentWnd)
    : CContextPropertySheet(kCaptionId, pParentWnd, 0), m_project(project)
{
    SetWizardMode();
}

BOOL CProgettoSheet::OnInitDialog()
{
    const BOOL result = CContextPropertySheet::OnInitDialog();
    FitSheetToMainWindow(this);
    return result;
}

void CProgettoSheet::OnCancel()
{
    if (!m_project.QueryExit())
        return;
    CContextPropertySheet::OnCancel();
}

QColor CProgettoSheet::StatusColourRgb(int index)
{
    switch (index)
    {
    case 0:
        return QColor(255, 0, 0);
    case 1:
        return QColor(255, 255, 0);
    default:
        return QColor(0, 255, 0);
    }
}

void CProgettoSheet::SetStatusColour(int index)
{
    m_project.SetStatusColour(index);
    repaint(0, 0, width(), kColourBarHeight);
}

void CProgettoSheet::paintEvent(QPaintEvent* event)
{
    CContextPropertySheet::paintEvent(event);
    // A value beyond the last colour is stored back as the last one.
    m_project.StatusColour = m_project.GetStatusColour();
    QPainter painter(this);
    painter.fillRect(0, 0, width(), kColourBarHeight, StatusColourRgb(m_project.StatusColour));
}

std::unique_ptr<QMenu> CProgettoSheet::MakeSaveMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (UINT id : kSaveMenu)
        menu->addAction(QString::fromUtf8(static_cast<const char*>(LoadResString(id))))->setData(id);
    return menu;
}

void CProgettoSheet::ShowSaveMenu()
{
    const std::unique_ptr<QMenu> menu = MakeSaveMenu();
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnSaveCommand(chosen->data().toUInt());
}

bool CProgettoSheet::OnSaveCommand(UINT id)
{
    switch (id)
    {
    case ID_PROJECT_SAVE:
        return m_project.OnSave();
    case ID_PROJECT_RENAME_AND_SAVE:
        return m_project.OnRenameAndSave();
    case ID_PROJECT_SAVE_AS:
        return m_project.OnSaveAs();
    case ID_PROJECT_SAVE_COPY_AS:
        return m_project.OnSaveCopyAs();
    default:
        return false;
    }
}
