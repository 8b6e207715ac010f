#pragma once
// A two-pane static splitter that can nest a second one in a pane, hide and show a pane,
// and keep the pane sizes and the hidden pane in the registry profile (section
// "SplitterWnd", value "Panes_<id>") from one run to the next.
// A Qt header first: moc cannot parse <compare> (via String.h) on its own.
#include <QSplitter>

#include "platform/afx/String.h"

// First pane id; a pane's id is this + 16 * row + column.
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

class CSavedSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    explicit CSavedSplitterWnd(int id = 0);
    // Saves the state, with the nested splitters'.
    ~CSavedSplitterWnd() override;

    // 1 x 2 panes when vertical, else 2 x 1; the given panes (either may be null, leaving
    // an empty pane) are sized 100 x 100 at first.
    bool Create(QWidget* parent, QWidget* pane0, QWidget* pane1, bool vertical, int windowId);
    // A nested splitter in that pane, numbered after this one.
    CSavedSplitterWnd* AddSubSplitter(int pane, QWidget* pane0, QWidget* pane1, bool vertical);
    CSavedSplitterWnd* GetSubSplitter(int pane) const { return m_pSubSplitter[pane]; }

    bool HasSavedState() const;
    void LoadState();
    void SaveState();
    void RememberSizes();

    void HideColumn(int index);
    void HideRow(int index);
    void ShowColumn();
    void ShowRow();
    void TogglePane(int index);

    // The pane at row and column, or null.
    QWidget* GetPane(int row, int col) const;
    int GetHiddenColumn() const { return m_nHiddenCol; }
    int GetHiddenRow() const { return m_nHiddenRow; }
    int GetId() const { return m_nId; }
    int GetRememberedSize(int pane) const { return m_nSize[pane]; }
    // The current size of the pane along the splitter, -1 when it is hidden.
    int GetPaneSize(int pane) const;

private:
    void Hide(int index);
    void Show();
    void RenumberPanes();
    CString ValueName() const;

    CSavedSplitterWnd* m_pSubSplitter[2] = {nullptr, nullptr};
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nSize[2] = {100, 100};
    int m_nMinSize[2] = {10, 10};
    bool m_bVertical = true;
    CString m_strSection = "SplitterWnd";
    int m_nId;
    QWidget* m_panes[2] = {nullptr, nullptr};
    bool m_bLoading = false;
};
