#pragma once
// CPropertyTree: a two-column property grid shaped as a tree. The root's children are
// categories drawn as coloured bands; their properties are rows with the name left of a
// movable divider and the value right of it, edited in place by the item's control. A
// description pane at the bottom can show the focused row's name and description.
#include "controls/PropertyItem.h"
#include "platform/afx/AfxTypes.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QWidget>

class CPropertyTree;

// The window that draws the rows and takes the input; the item controls are children of
// its viewport.
class CPropertyListWnd : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CPropertyListWnd(CPropertyTree* tree);
    bool IsDragging() const { return m_bColDrag; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool InputDisabled() const;
    CPropertyTree* m_pTree;
    bool m_bColDrag = false;
    int m_nColDragX = 0;
};

// The description pane.
class CPropertyInfoPane : public QWidget
{
    Q_OBJECT
public:
    explicit CPropertyInfoPane(CPropertyTree* tree);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CPropertyTree* m_pTree;
};

class CPropertyTree : public QWidget
{
    Q_OBJECT
public:
    // Style bits.
    enum : UINT
    {
        PTS_SHOWINFO = 1,
        PTS_NOTIFY = 2,
        PTS_DISPLAYNOSEL = 4,
        PTS_MARGINFACE = 8,
        PTS_CATEGORYCOLORS = 16,
    };
    // Notification codes, sent as the signals below.
    enum : int
    {
        PTN_INSERTITEM = -1101,
        PTN_DELETEITEM = -1102,
        PTN_ITEMCHANGED = -1105,
        PTN_SELCHANGE = -1107,
        PTN_ITEMEXPANDING = -1108,
        PTN_COLUMNCLICK = -1109,
        PTN_PROPCLICK = -1110,
    };
    // Hit test codes.
    enum : int
    {
        HTLABEL = 2024,
        HTCOLUMN = 2025,
        HTEXPAND = 2026,
        HTATTRIBUTE = 2027,
        HTCLIENT = 2028,
    };
    static constexpr int kMargin = 16;
    static constexpr int kLineStep = 21;

    CPropertyTree(QWidget* parent = nullptr);
    ~CPropertyTree() override;

    // A child of parent with the id as object name, placed over rect, with the style bits.
    BOOL Create(const QRect& rect, QWidget* parent, UINT id, UINT style);
    UINT GetStyle() const { return m_nStyle; }

    // Notifications are signalled only while on; the window is whoever listens.
    void SetNotify(BOOL on, QObject* window = nullptr);
    void SetMarginStyle(BOOL on);

    CPropertyItem* InsertItem(CPropertyItem* item, CPropertyItem* parent = nullptr);
    void DeleteItem(CPropertyItem* item);
    void DeleteAllItems();
    CPropertyItem* GetRootItem() { return &m_root; }
    const CPropertyItem* GetRootItem() const { return &m_root; }

    void SetColumn(int x);
    int GetColumn() const { return m_nColumn; }
    int GetScrollY() const { return m_nScrollY; }

    void SetFocusedItem(CPropertyItem* item);
    CPropertyItem* GetFocusedItem() const { return m_pFocused; }
    BOOL FocusFirst();
    BOOL FocusLast();
    BOOL FocusNext();
    BOOL FocusPrevious();
    void SelectAll(BOOL select = TRUE, CPropertyItem* subtree = nullptr);
    void ExpandAll();
    // Expands or collapses as a click does: -1108 may refuse it.
    bool ToggleExpand(CPropertyItem* item);

    int HitTest(const QPoint& pt) const;
    CPropertyItem* ItemAt(const QPoint& pt) const;
    void UpdateItemControls();
    void RefreshItems(CPropertyItem* item = nullptr);
    // Activates a property for editing unless it is read-only, a category, or -1110 refuses.
    bool ActivateItem(CPropertyItem* item);

    static QFont GetFontNormal();
    static QFont GetFontBold();

    CPropertyListWnd* GetListWnd() const { return m_wndList; }
    CPropertyInfoPane* GetInfoPane() const { return m_wndInfo; }
    CPropertyItem* GetVisibleFirst() const { return m_pVisibleFirst; }
    // Rebuilds the chain of rows and their geometry, as the painting does.
    void LayoutRows();
    // Sends the notification as its signal; non-zero when a listener refused.
    INT_PTR SendNotify(int code, CPropertyItem* item);
    void UpdateScrollRange();
    void EnsureVisible(CPropertyItem* item);
    void DisableInput(BOOL disable) { m_bDisableInput = disable ? 1 : 0; }
    BOOL IsInputDisabled() const { return m_bDisableInput; }

signals:
    void itemInserted(CPropertyItem* item);
    // Null for the whole tree.
    void itemDeleting(CPropertyItem* item);
    void itemCommitted(CPropertyItem* item);
    void focusChanged(CPropertyItem* item);
    // A listener sets cancel to refuse.
    void itemExpanding(CPropertyItem* item, bool& cancel);
    void columnDragStarting(CPropertyItem* item, bool& cancel);
    void itemActivating(CPropertyItem* item, bool& cancel);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The keyed tree forgets the keys of a deleted item.
    virtual void OnItemDeleted(CPropertyItem*) {}

private:
    friend class CPropertyListWnd;
    friend class CPropertyInfoPane;
    void DeleteChildren(CPropertyItem* item);
    void Unlink(CPropertyItem* item);
    int LayoutItem(CPropertyItem* item, int y, int indent, CPropertyItem**& tail);
    void PaintRows(QPainter& dc);
    int PaintItem(QPainter& dc, CPropertyItem* item);
    void Relayout();
    bool InChain(const CPropertyItem* item) const;
    CPropertyItem* LastVisible() const;
    CPropertyItem* PreviousVisible(const CPropertyItem* item) const;
    void FocusAndNotify(CPropertyItem* item);
    void AutosizeColumn();
    void CommitActiveExcept(CPropertyItem* keep);
    int ClientWidth() const;
    int ClientHeight() const;

    CPropertyInfoPane* m_wndInfo;
    CPropertyItem m_root;
    CPropertyItem* m_pVisibleFirst = nullptr;
    CPropertyItem* m_pFocused = nullptr;
    int m_nColumn = 150;
    int m_nScrollY = 0;
    CPropertyListWnd* m_wndList;
    int m_bDisableInput = 0;
    int m_nNextId = 0;
    QObject* m_pNotify = nullptr;
    UINT m_nStyle = 0;
};
