#pragma once
// The owner-drawn combo box: each item can show an image of the combo's image list, its
// own text colour, a bold face, texts of further columns between thin grey lines, and
// carries a user value. The item records belong to the combo and go with their items.
// A Qt header first: moc cannot parse <compare> (via String.h) on its own.
#include <QComboBox>

#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QList>
#include <QPixmap>

#include <map>
#include <memory>
#include <vector>

struct CComboItemRecord
{
    COLORREF textColor = 0;
    int image = -1;
    std::map<int, CString> columnTexts;
    BOOL bold = FALSE;
    int value = 0;
};

class CComboBoxSuper : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBoxSuper(QWidget* parent = nullptr);
    ~CComboBoxSuper() override;

    void SetItemImage(int item, int image);
    void SetItemTextColor(int item, COLORREF colour);
    void SetItemBold(int item, BOOL bold);
    void SetItemColumnText(int item, int column, const CString& text);
    void SetItemValue(int item, int value);
    // 0 for an item outside the list.
    int GetItemValue(int item);
    // New columns are 50 pixels wide; kept ones keep their width.
    void SetColumnCount(int n);
    void SetColumnWidth(int column, int pixels);
    int GetColumnCount() const { return static_cast<int>(m_ColumnWidths.size()); }
    int GetColumnWidth(int column) const;
    // The item's record, made on first use; null for an item outside the list.
    CComboItemRecord* GetItemRecord(int item);
    // The record when the item has one, without making it.
    const CComboItemRecord* FindItemRecord(int item) const;

    // The images, addressed by index; the owner fills them.
    QList<QPixmap>& GetImageList() { return m_ImageList; }
    BOOL m_bShowImages = TRUE;

    void SetItemHeight(int pixels);
    int MeasureItem() const { return m_nItemHeight; }
    // Paints one item into the rectangle (the list's rows and the closed box alike).
    void DrawItem(QPainter& painter, const QRect& itemRect, int item, bool selected) const;

    int AddString(const CString& text);
    CString GetLBText(int item) const { return CString::FromQString(itemText(item)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Rectangle of the closed box in which the current item is drawn.
    QRect SelectionFieldRect() const;

private:
    void DropRecords(int first, int last);
    void DropAllRecords();

    std::vector<int> m_ColumnWidths;
    QList<QPixmap> m_ImageList;
    int m_nItemHeight = 20;
};
