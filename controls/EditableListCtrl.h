#pragma once
// CEditableListCtrl: the report list of the CAD managers. Columns set up from one text,
// sorting by a header click with a type-aware comparison, in-place editing of a cell,
// moving between cells with the keys while editing, check-box rules, and three signals
// to the owner. Each row carries a record: user data and per-column colours.
#include "platform/afx/AfxTypes.h"
// moc cannot parse the C++20 library headers that String.h pulls in; it needs none.
#ifndef Q_MOC_RUN
#include "platform/afx/String.h"
#endif

#include <QColor>
#include <QIcon>
#include <QTreeWidget>

#include <vector>

class QLineEdit;
class QHeaderView;

// What a row keeps besides its texts: the owner's value and the colours of its cells.
struct CListRowRecord
{
    DWORD data = 0;
    std::vector<QColor> text;
    std::vector<QColor> back;
};

// The sort order of the report list, kept apart from the widget. Texts of a column are
// ordered by the first reading that every text of the column allows: unsigned
// hexadecimal, decimal (a trailing '%' allowed), date, bytes. In a column of mixed
// texts each text takes its own reading and the readings rank decimal, hexadecimal,
// date, bytes, so the order stays consistent whatever the texts are.
class CListSortOrder
{
public:
    explicit CListSortOrder(const std::vector<CString>& texts);
    // Strict weak order of the texts by index.
    bool Less(size_t a, size_t b) const;

    static bool ReadHex(const CString& text, unsigned long* value);
    static bool ReadDecimal(const CString& text, double* value);
    static bool ReadDate(const CString& text, double* value);

private:
    struct Key
    {
        int rank = 3;
        double number = 0;
        CString text;
    };
    std::vector<Key> m_keys;
};

class CEditableListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    // State flags: filters and actions alike.
    enum : int
    {
        LIS_ANY = 1,
        LIS_SELECTED = 2,
        LIS_UNSELECTED = 4,
        LIS_CHECKED = 8,
        LIS_UNCHECKED = 16,
        LIS_FOCUSED = 32,
        LIS_UNFOCUSED = 64,
    };
    // Check-box styles.
    enum : int
    {
        CHECK_NONE = 0,
        CHECK_INDEPENDENT = 1,
        CHECK_SINGLE = 2,
        CHECK_QUIET = 3,
    };
    // Mouse messages reported with a check change.
    enum : int
    {
        MSG_LBUTTONDOWN = 0x201,
        MSG_LBUTTONDBLCLK = 0x203,
        MSG_RBUTTONDOWN = 0x204,
        MSG_RBUTTONDBLCLK = 0x206,
        MSG_MBUTTONDOWN = 0x207,
        MSG_MBUTTONDBLCLK = 0x209,
    };

    explicit CEditableListCtrl(QWidget* parent = nullptr);
    ~CEditableListCtrl() override;

    // A child of parent with the id as object name, over rect or the parent's whole area.
    virtual BOOL Create(QWidget* parent, UINT id, const QRect* rect = nullptr);

    // "name,width,alignment;..." (alignment 1 centred, 2 right, else left; width 100 when
    // missing; empty parts skipped). Drops every row and column first.
    BOOL SetColumns(const CString& layout);
    void SetGridLines(BOOL on);
    BOOL GetGridLines() const { return m_bGridLines; }
    void SetEditable(BOOL editable);
    BOOL GetEditable() const { return m_bEditable; }
    // Shows the check boxes of the rows (the list's check-box view style).
    void SetCheckBoxes(BOOL on);
    void SetCheckStyle(int style) { m_nCheckStyle = style; }
    int GetCheckStyle() const { return m_nCheckStyle; }
    void SetImageList(const QList<QIcon>& images);
    const QList<QIcon>& GetImageList() const { return m_images; }
    QHeaderView* GetHeaderCtrl() const;
    int GetColumnCount() const;
    QLineEdit* GetEditControl() const { return m_pEdit; }

    int GetItemCount() const { return topLevelItemCount(); }
    int InsertItem(int index, const char* text, int image = -1);
    BOOL SetItemText(int row, int column, const char* text);
    CString GetItemText(int row, int column) const;
    BOOL SetItemInt(int row, int column, int value);
    BOOL SetItemImage(int row, int column, int image);
    int GetItemImage(int row, int column) const;
    BOOL SetItemData(int row, DWORD data);
    DWORD GetItemData(int row) const;
    // The row's record, for owners that colour cells; null for a row that does not exist.
    CListRowRecord* GetRowRecord(int row) const;
    BOOL DeleteItem(int row, BOOL selectNext = FALSE);
    int DeleteAllItems(int stateFilter = LIS_ANY);
    BOOL DeleteColumn(int column);
    void DeleteAllColumns();

    int GetItemState(int row) const;
    int CountItems(int stateFilter) const;
    int FindNextItem(int stateFilter, int after = -1) const;
    BOOL SetItemStates(int row, int flags);
    void SetAllItemStates(int stateFilter, int flags);

    void SortItems(int column, BOOL ascending);
    void ResetSort();
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortAscending() const { return m_bSortAscending; }

    BOOL IsEditing() const;
    int GetEditRow() const { return m_nEditRow; }
    int GetEditColumn() const { return m_nEditColumn; }
    virtual BOOL StartEdit(int row, int column);
    virtual BOOL EndEdit(BOOL keepText);

signals:
    // A click changed the check box of the row.
    void checkClicked(int row, int mouseMessage);
    void sorted(int column, bool ascending);
    // An edit changed the cell's text.
    void cellEdited(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CEditableListDelegate;
    void OnColumnClick(int column);
    void HandleMouse(QMouseEvent* event, bool doubleClick);
    bool ApplyCheckRule(int row, bool before, bool after, int message);
    bool IsOnCheckBox(const QPoint& pos, int row) const;
    void SetChecked(int row, bool on);
    bool IsChecked(int row) const;
    void SetFocusRow(int row);
    void UnselectAll();
    void SetCellText(int row, int column, const char* text);
    Qt::Alignment ColumnAlignment(int column) const;
    bool Matches(int row, int filter) const;

    QLineEdit* m_pEdit = nullptr;
    BOOL m_bEditable = FALSE;
    int m_nEditRow = -1;
    int m_nEditColumn = -1;
    int m_nCheckStyle = CHECK_INDEPENDENT;
    int m_nEditAlignment = 0;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    BOOL m_bGridLines = FALSE;
    BOOL m_bCheckBoxes = FALSE;
    QList<QIcon> m_images;
};
