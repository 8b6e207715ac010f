#pragma once
// CToolBarEx: the main frame's toolbars. Beside a plain tool bar it knows its resource id,
// the titles of the related toolbars its context menu offers, text and icon options,
// controls placed on buttons, and it keeps its button layout in the registry profile
// (section "Settings", value "ToolBarEx<n>" with n counting the toolbars made so far).
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <QToolBar>

#include <vector>

class CMainFrame;

class CToolBarEx : public QToolBar
{
    Q_OBJECT
public:
    explicit CToolBarEx(CMainFrame* frame);
    ~CToolBarEx() override;

    // Buttons of a toolbar resource: command ids, 0 for a separator.
    bool LoadToolBar(UINT id, const std::vector<UINT>& buttons);
    // Text option 2 and icon option 0; records the buttons as the customisable set.
    void Init();
    void RestoreState();
    void SaveState();
    // 0 text below the images, 1 text to the right, 2 no text.
    void SetTextOptions(int option, BOOL recalc = TRUE);
    // 0 images of 20 by 20 pixels, 1 of 24 by 24.
    void SetIconOptions(int option, BOOL recalc = TRUE);
    // Places the control on the button with the command id; the button's place takes the
    // control's width. The toolbar owns the control. Null when there is no such button.
    QWidget* InsertControl(QWidget* control, UINT commandId, int width);

    UINT m_nToolbarId = 0;
    CString m_strRegKey;
    CString m_strRegValue;
    CStringArray m_relatedTitles;
    int m_nTextOptions = -1;
    int m_nIconOptions = -1;
    bool m_bHostsControls = false;
    std::vector<UINT> m_buttons;
    std::vector<QWidget*> m_controls;
    std::vector<QAction*> m_controlPlaces;

    // The number of toolbars made so far (the registry values count from 1).
    static int& InstanceCounter();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateControlsForOrientation(Qt::Orientation orientation);

    CMainFrame* m_pFrame;
};
