#pragma once
// CPropertyItem: one row of the property tree. A plain item is a category or a read-only
// label; the kinds of PropertyItemKinds.h own a control of the tree's list window that
// shows and edits their value in the value column.
#include "platform/afx/AfxTypes.h"
// moc cannot parse the C++20 library headers that String.h pulls in; it needs none.
#ifndef Q_MOC_RUN
#include "platform/afx/String.h"
#endif

#include <QColor>
#include <QRect>

class QPainter;
class CPropertyTree;

class CPropertyItem
{
public:
    // Kind codes.
    enum : int
    {
        KIND_PLAIN = 1,
        KIND_COMBO = 4,
        KIND_EDIT = 6,
        KIND_SUPERCOMBO = 13,
        KIND_BUTTON = 14,
        KIND_LIST = 15,
    };

    CPropertyItem();
    virtual ~CPropertyItem();
    CPropertyItem(const CPropertyItem&) = delete;
    CPropertyItem& operator=(const CPropertyItem&) = delete;

    // Draws the value when the control is not showing it.
    virtual void DrawValue(QPainter& dc, const QRect& rcValue);
    // Shows the control over the value rectangle and gives it the focus.
    virtual void ActivateControl() {}
    // Moves the control over the value rectangle and hides it unless it has the focus.
    virtual void Reposition() {}
    virtual void MoveControl() {}
    virtual void OnCommit() {}
    virtual void DestroyControl() {}
    virtual void OnDeselect() {}
    virtual void OnSelect() {}
    virtual void OnParentExpand(bool /*expanded*/) {}

    void SetId(int id) { m_nId = id; }
    int GetId() const { return m_nId; }
    CPropertyItem* GetParent() const { return m_pParent; }
    void SetParent(CPropertyItem* parent) { m_pParent = parent; }
    CPropertyItem* GetFirstChild() const { return m_pFirstChild; }
    CPropertyItem* GetNextSibling() const { return m_pNextSibling; }
    CPropertyItem* GetNextVisible() const { return m_pNextVisible; }
    bool HasChildren() const { return m_pFirstChild != nullptr; }
    CPropertyTree* GetTree() const { return m_pTree; }
    int GetKind() const { return m_nKind; }

    void SetUserFlag(DWORD value) { m_nUserFlag = value; }
    DWORD GetUserFlag() const { return m_nUserFlag; }
    void SetName(const char* name) { m_strName = name ? name : ""; }
    void SetName(UINT stringId);
    void SetDescription(const char* text) { m_strDescription = text ? text : ""; }
    void SetDescription(UINT stringId);
    const CString& GetName() const { return m_strName; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetHeight(int pixels) { m_nHeight = pixels; }
    int GetHeight() const { return m_nHeight; }
    void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    void SetCategoryColors(QColor background, QColor text);
    void SetMultiLineName(BOOL on) { m_bMultiLineName = on; }

    void Select(BOOL select);
    BOOL IsSelected() const { return m_bSelected; }
    void Expand(BOOL expand);
    BOOL IsExpanded() const { return m_bExpanded; }
    BOOL IsActive() const { return m_bActive; }
    int GetTotalHeight() const;
    bool IsCategory() const;
    void Activate();
    BOOL Commit();

    // Geometry of the last layout, in the list window's client coordinates.
    QRect GetValueRect() const { return m_rcValue; }
    QRect GetExpandRect() const { return m_rcExpand; }
    QRect GetNameRect() const { return m_rcName; }
    QPoint GetPosition() const { return m_ptPos; }

    QColor m_clrValueBack;
    QColor m_clrValueText;
    QColor m_clrCategoryBack;
    QColor m_clrCategoryText;
    QColor m_clrNameText;
    QColor m_clrNameBack;

protected:
    friend class CPropertyTree;
    friend class CPropertyListWnd;

    // The value colour of the row's text: grey when read-only or the tree is disabled.
    QColor ValueTextColor() const;

    CString m_strName;
    CString m_strDescription;
    int m_nId = 0;
    CPropertyItem* m_pParent = nullptr;
    CPropertyItem* m_pNextVisible = nullptr;
    CPropertyItem* m_pFirstChild = nullptr;
    CPropertyItem* m_pNextSibling = nullptr;
    QRect m_rcExpand;
    CPropertyTree* m_pTree = nullptr;
    QPoint m_ptPos;
    QRect m_rcValue;
    int m_bCommitted = 0;
    int m_nHeight = 21;
    QRect m_rcName;
    int m_bSelected = 0;
    int m_bExpanded = 0;
    int m_bActive = 0;
    int m_bReadOnly = 0;
    int m_nKind = KIND_PLAIN;
    int m_bMultiLineName = 0;
    DWORD m_nUserFlag = 0;
};
