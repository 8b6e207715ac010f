#pragma once
// CChildFrameCad: the MDI child window of a CAD drawing: a two-row splitter with the view
// above and the command pane below. It owns its document. While it is the active child it
// keeps the program-wide drawing tolerance, colour table, unit factor and document path
// of its drawing current.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QMdiSubWindow>

#include "platform/afx/String.h"

#include <functional>
#include <memory>
#include <utility>

class CDocCad;
class CSavedSplitterWnd;
class CViewCad;
class CViewCad_EditPanel;
class QWidget;

// What the frame's activation asks of the main frame and of the toolbar combos. Empty ones
// do nothing.
struct CCadFrameSeams
{
    // The toolbar's layer, colour, fill-colour and transparency controls and the property
    // values of the selection show the view's.
    std::function<void(CViewCad* view)> refreshToolbarCombos;
    // The snap bar of the view on the main frame's band bar; null when its band cannot be had.
    std::function<QWidget*(CViewCad* view)> createSnapBar;
    // The band bar loses every band but the first (the view's snap bar goes with them).
    std::function<void(CViewCad* view)> removeSnapBar;
};
CCadFrameSeams& CadFrameSeams();

class CChildFrameCad : public QMdiSubWindow
{
    Q_OBJECT
public:
    // Takes the document over.
    explicit CChildFrameCad(std::unique_ptr<CDocCad> document, QWidget* parent = nullptr);
    ~CChildFrameCad() override;

    bool OnCreateClient();
    void OnMDIActivate(bool active);
    // The ideal heights of the view row and the command row for a frame of height cy.
    static std::pair<int, int> RowHeights(int cy, int frameBorder);
    void ApplyRowHeights(int cy);

    CDocCad* GetDocument() const { return m_pDocument.get(); }
    CViewCad* GetView() const { return m_pView; }
    CViewCad_EditPanel* GetPane() const { return m_pPane; }
    CSavedSplitterWnd* GetSplitter() const { return m_pSplitter; }
    bool IsSplitterCreated() const { return m_bSplitterCreated; }
    bool IsMdiActive() const { return m_bActive; }
    // The document's title, with a star while it is modified.
    void UpdateTitle();
    // The frame border height the row heights are computed with.
    static constexpr int kFrameBorder = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<CDocCad> m_pDocument;
    CSavedSplitterWnd* m_pSplitter = nullptr;
    CViewCad* m_pView = nullptr;
    CViewCad_EditPanel* m_pPane = nullptr;
    bool m_bSplitterCreated = false;
    bool m_bActive = false;
    bool m_bClosed = false;
};
