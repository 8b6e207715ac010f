#pragma once
// CMultiPaneStatusBar: the main frame's status bar. Panes can be added and removed while
// the program runs and can host child windows; the CAD and CAM frames add their own panes
// and the main frame removes them again.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QStatusBar>

#include <vector>

class QFrame;
class QHBoxLayout;
class QLabel;

// Pane styles, as the status bar numbers them.
enum : UINT
{
    SBPS_NORMAL = 0x0000,
    SBPS_NOBORDERS = 0x0100,
    SBPS_POPOUT = 0x0200,
    SBPS_DISABLED = 0x04000000,
    SBPS_STRETCH = 0x08000000,
};

struct CPaneInfo
{
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    CString text;
};
using CPaneInfoArray = std::vector<CPaneInfo>;

class CMultiPaneStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit CMultiPaneStatusBar(QWidget* parent = nullptr);
    ~CMultiPaneStatusBar() override;

    // Replaces the panes by one pane per id (style 0, width 0, empty text).
    void SetIndicators(const std::vector<UINT>& ids);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT id) const;

    BOOL AddPane(UINT id, int index);
    BOOL RemovePane(UINT id);
    BOOL AddPaneControl(QWidget* control, UINT id, BOOL autoDestroy);
    BOOL GetPaneInfoEx(int index, CPaneInfo* info) const;
    BOOL SetPaneInfoEx(int index, const CPaneInfo& info);
    void SetPaneText(int index, const CString& text);
    // The box that shows a pane (for tests and screenshots).
    QFrame* PaneBox(int index) const;

private:
    struct Pane
    {
        CPaneInfo info;
        QFrame* box = nullptr;
        QLabel* label = nullptr;
    };
    struct Control
    {
        QWidget* window;
        UINT paneId;
        BOOL autoDestroy;
    };
    Pane MakePane(const CPaneInfo& info);
    void ApplyInfo(Pane& pane);
    void ReleaseControl(const Control& control);

    QWidget* m_pHost;
    QHBoxLayout* m_pLayout;
    std::vector<Pane> m_panes;
    std::vector<Control> m_controls;
};
