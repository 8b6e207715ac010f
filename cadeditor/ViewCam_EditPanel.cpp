/*
 * Adapts the CAD command pane to a CAM view by overriding its colours, line wrapping and key
 * handling, while the transcript itself stays with the base class. Special keys are turned into
 * command ids and go through OnCommand, as do commands that reach the pane from outside. OnCommand
 * either handles an id itself or passes it to one of three callbacks, which have to be set for the
 * command to have an effect.
 */
#include "cadeditor/ViewCam_EditPanel.h"

#include "cadeditor/CadCommands.h"
#include "core/Globals.h"
#include "core/Opzioni.h"

#include <QKeyEvent>

namespace
{
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
} // namespace

CViewCam_EditPanel::CViewCam_EditPanel(QWidget* parent) : CViewCad_EditPanel(parent)
{
    setObjectName(QStringLiteral("CamCommandPane"));
    // Long lines wrap.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void CViewCam_EditPanel::ApplyStyle()
{
    // Comes first because it sets the font and also the CAD colours, which the palette below then
    // replaces.
    ApplyFontAndColours();
    const COpzioni& o = g_Opzioni;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(o.m_crColoreSfondoTestoEditViewCam));
    pal.setColor(QPalette::Text, ToQColor(o.m_crColoreTestoEditViewCam));
    setPalette(pal);
    update();
}

// Not virtual: a call through a CViewCad_EditPanel pointer would run the base version alone and
// leave the CAD colours.
void CViewCam_EditPanel::OnInitialUpdate()
{
    CViewCad_EditPanel::OnInitialUpdate();
    ApplyStyle();
}

bool CViewCam_EditPanel::OnCommand(UINT id)
{
    auto send = [](const std::function<void(UINT)>& to, UINT command)
    {
        if (!to)
            return false;
        to(command);
        return true;
    };
    switch (id)
    {
    case ID_CAD_BACKSPACE:
        OnBackspace();
        return true;
    case ID_CAD_KEY_LEFT:
    case ID_CAD_KEY_UP:
        return true;
    case ID_CAM_NEW_PROJECT:
    case ID_APP_CRASH_RECOVERY:
    case ID_APP_LANGUAGE_ENGLISH:
    case ID_APP_LANGUAGE_ITALIAN:
        return send(m_targets.application, id);
    // This id equals ID_CAM_VIEW_FIRST, and the application ids above also lie inside the view's
    // range. Their own cases must stay, or the range test below would send them to the view.
    case ID_FRAME_PROJECTS:
        return send(m_targets.frame, id);
    case ID_FILE_PRINT_CAM:
    case ID_FILE_PRINT_PREVIEW_CAM:
        return send(m_targets.view, id);
    default:
        if (id >= ID_CAM_VIEW_FIRST && id <= ID_CAM_VIEW_LAST)
            return send(m_targets.view, id);
        return false;
    }
}

void CViewCam_EditPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Backspace:
        OnCommand(ID_CAD_BACKSPACE);
        return;
    case Qt::Key_Left:
        OnCommand(ID_CAD_KEY_LEFT);
        return;
    case Qt::Key_Up:
        OnCommand(ID_CAD_KEY_UP);
        return;
    // Enter and Escape take the route through m_targets here, not the base class's m_pView. The
    // key is used up even if OnCommand returns false.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnCommand(ID_CAD_ENTER);
        return;
    case Qt::Key_Escape:
        OnCommand(ID_CAD_ESC);
        return;
    default:
        CViewCad_EditPanel::keyPressEvent(event);
    }
}
