#include "wizard/ProgettoSheet.h"

#include "controls/DialogSizing.h"
#include "project/Progetto.h"

#include <QPainter>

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
