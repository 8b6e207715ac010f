#pragma once
// CChildFrameCam: the MDI child window of a CAM project: the toolpath tree on the left and,
// on the right, the view above the command pane, the pane sizes kept from one run to the
// next. It owns its document. While it is the active child it keeps the program-wide
// tolerance, colour table, unit factor and document path of its project current.
#include <QMdiSubWindow>

#include "platform/afx/String.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDocCam;
class CSavedSplitterWnd;
class CViewCam;
class CViewCam_EditPanel;
class CViewCam_Tree;
class QWidget;

// The toolbars of the CAM project, in the order the frame shows them.
inline const std::vector<UINT>& CamToolbarOrder()
{
    static const std::vector<UINT> order = {469, 131, 130, 134, 135};
    return order;
}

// What the activation asks of the main frame. Empty ones do nothing.
struct CCamFrameSeams
{
    // The snap bar of the view in the status bar; null when it cannot be placed.
    std::function<QWidget*(CViewCam* view)> createSnapBar;
    // The status bar drops every pane after the first.
    std::function<void()> removeSnapBar;
    // Hides every toolbar and shows these as the user last left them.
    std::function<void(const std::vector<UINT>& toolbars)> showToolbars;
};
CCamFrameSeams& CamFrameSeams();

class CChildFrameCam : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CChildFrameCam(std::unique_ptr<CDocCam> document, QWidget* parent = nullptr);
    ~CChildFrameCam() override;

    bool OnCreateClient();
    void OnMDIActivate(bool active);
    // The heights of the view row and the command row for a frame of height cy.
    static std::pair<int, int> RowHeights(int cy, int frameBorder);
    void ApplyRowHeights(int cy);
    void UpdateTitle();

    CDocCam* GetDocument() const { return m_pDocument.get(); }
    CViewCam* GetView() const { return m_pView; }
    CViewCam_Tree* GetTree() const { return m_pTree; }
    CViewCam_EditPanel* GetPane() const { return m_pPane; }
    CSavedSplitterWnd* GetOuterSplitter() const { return m_pOuter; }
    CSavedSplitterWnd* GetInnerSplitter() const { return m_pInner; }
    bool ArePanesCreated() const { return m_bPanesCreated; }
    bool IsMdiActive() const { return m_bActive; }
    QWidget* GetSnapBar() const { return m_pSnapBar; }
    static constexpr int kFrameBorder = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CDocCam> m_pDocument;
    CSavedSplitterWnd* m_pOuter = nullptr;
    CSavedSplitterWnd* m_pInner = nullptr;
    CViewCam_Tree* m_pTree = nullptr;
    CViewCam* m_pView = nullptr;
    CViewCam_EditPanel* m_pPane = nullptr;
    QWidget* m_pSnapBar = nullptr;
    bool m_bPanesCreated = false;
    bool m_bActive = false;
    bool m_bClosed = false;
};
