#pragma once
// CToolBarEx: the main frame's toolbars. Beside a plain tool bar it knows its resource id,
// the titles of the related toolbars its context menu offers, text and icon options,
// controls placed on buttons, a Customize dialog (double click on the bar) and it keeps
// its button layout in the registry profile (section "Settings", value "ToolBarEx<n>"
// with n counting the toolbars made so far).
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <QToolBar>

#include <memory>
#include <vector>

class CMainFrame;
class QMenu;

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

    // The buttons on the bar in order, 0 for a separator; and the layout made from such a
    // list (ids outside the recorded set are left out).
    std::vector<UINT> GetButtonLayout() const;
    void SetButtonLayout(const std::vector<UINT>& layout);
    // The button of a command id on the bar, null when it is not there.
    QAction* FindButton(UINT id) const;
    // The recorded set's command ids in their first order, and that first layout.
    const std::vector<UINT>& RecordedButtons() const { return m_buttons; }
    const std::vector<UINT>& InitialLayout() const { return m_initialLayout; }
    // The action that stands for a recorded command id (a control's place for a control).
    QAction* ActionOf(UINT id) const;
    // Back to the buttons the resource showed at first, with no text labels.
    void ResetButtons();
    // Text options, layout changes and resizes all end here: the bar and the frame are laid
    // out again.
    void RecalcLayout();

    // Opens the Customize dialog modally; saves the state when it closes.
    void Customize();
    // The context menu of the bar: the toolbars of its group, checked when visible; null
    // when the bar has no buttons or no recorded set.
    std::unique_ptr<QMenu> BuildContextMenu();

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
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateControlsForOrientation(Qt::Orientation orientation);

    CMainFrame* m_pFrame;
    std::vector<UINT> m_initialLayout;
};
