/*
 * Paints every item itself: popup rows arrive through a delegate, the closed box through
 * paintEvent, and both end in DrawItem. What an item shows beyond its own text sits in a heap
 * record whose address is kept as a number in the item's data, so the model does not free it.
 * Setters reach the record through GetItemRecord, which makes it on demand, while painting uses
 * FindItemRecord, which never does. Model signals sent ahead of a removal or reset, and the
 * destructor, lead to DropRecords, where the records are deleted.
 */
#include "controls/ComboBoxSuper.h"

#include "controls/ColorCtrl.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace
{
// The record of an item lives in this role as a pointer owned by the combo.
constexpr int kRecordRole = Qt::UserRole + 100;

// Hands the popup's rows to the combo's DrawItem with the row number as item index; the combo owns
// the delegate as its QObject parent.
class CComboBoxSuperDelegate : public QStyledItemDelegate
{
public:
    explicit CComboBoxSuperDelegate(CComboBoxSuper* combo) : QStyledItemDelegate(combo), m_pCombo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row under the mouse is highlighted just like the selected one.
        const bool selected = option.state & (QStyle::State_Selected | QStyle::State_MouseOver);
        m_pCombo->DrawItem(*painter, option.rect, index.row(), selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class supplies the width; the height is replaced, so that SetItemHeight governs
        // the popup rows.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_pCombo->MeasureItem());
        return size;
    }

private:
    CComboBoxSuper* m_pCombo;
};
} // namespace

// Starts with 100 columns of 50 pixels, so DrawItem takes its column path unless SetColumnCount
// goes below 2.
CComboBoxSuper::CComboBoxSuper(QWidget* parent) : QComboBox(parent), m_ColumnWidths(100, 50)
{
    setItemDelegate(new CComboBoxSuperDelegate(this));
    // Both signals come before the items go, while itemData can still read the record addresses;
    // afterwards the addresses would be gone and the records leaked.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { DropRecords(first, last); });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { DropAllRecords(); });
}

CComboBoxSuper::~CComboBoxSuper()
{
    // The model goes with the base class; the records go first.
    disconnect(model(), nullptr, this, nullptr);
    DropAllRecords();
}

void CComboBoxSuper::DropRecords(int first, int last)
{
    for (int i = first; i <= last; ++i)
    {
        // An item without a record yields 0 here, and deleting a null pointer does nothing.
        auto* record = reinterpret_cast<CComboItemRecord*>(itemData(i, kRecordRole).value<quintptr>());
        delete record;
        // Clears the stored address, so a later lookup on a row that still exists finds no record
        // instead of a deleted one.
        setItemData(i, QVariant(), kRecordRole);
    }
}

void CComboBoxSuper::DropAllRecords()
{
    if (count() > 0)
        DropRecords(0, count() - 1);
}

CComboItemRecord* CComboBoxSuper::GetItemRecord(int item)
{
    if (item < 0 || item >= count())
        return nullptr;
    auto* record = reinterpret_cast<CComboItemRecord*>(itemData(item, kRecordRole).value<quintptr>());
    // The combo owns the new record: callers may change it, but must not delete it or keep the
    // pointer after the item is removed.
    if (!record)
    {
        record = new CComboItemRecord;
        setItemData(item, QVariant::fromValue(reinterpret_cast<quintptr>(record)), kRecordRole);
    }
    return record;
}

const CComboItemRecord* CComboBoxSuper::FindItemRecord(int item) const
{
    if (item < 0 || item >= count())
        return nullptr;
    return reinterpret_cast<const CComboItemRecord*>(itemData(item, kRecordRole).value<quintptr>());
}

void CComboBoxSuper::SetItemImage(int item, int image)
{
    if (CComboItemRecord* record = GetItemRecord(item))
    {
        record->image = image;
        update();
    }
}

void CComboBoxSuper::SetItemTextColor(int item, COLORREF colour)
{
    if (CComboItemRecord* record = GetItemRecord(item))
    {
        record->textColor = colour;
        update();
    }
}

void CComboBoxSuper::SetItemBold(int item, BOOL bold)
{
    if (CComboItemRecord* record = GetItemRecord(item))
    {
        record->bold = bold;
        update();
    }
}

// A text for column 0 is stored but not drawn, because DrawItem takes that column from the item's
// own text.
void CComboBoxSuper::SetItemColumnText(int item, int column, const CString& text)
{
    if (CComboItemRecord* record = GetItemRecord(item))
    {
        record->columnTexts[column] = text;
        update();
    }
}

// Needs no repaint, since DrawItem does not use the value.
void CComboBoxSuper::SetItemValue(int item, int value)
{
    if (CComboItemRecord* record = GetItemRecord(item))
        record->value = value;
}

int CComboBoxSuper::GetItemValue(int item)
{
    // Even this read makes a record for a valid item that had none; its value is then the default
    // 0.
    CComboItemRecord* record = GetItemRecord(item);
    return record ? record->value : 0;
}

void CComboBoxSuper::SetColumnCount(int n)
{
    // A negative count becomes 0. With 0 or 1 columns DrawItem writes the item text across the row
    // and ignores the column texts.
    m_ColumnWidths.resize(static_cast<size_t>(std::max(n, 0)), 50);
    update();
}

void CComboBoxSuper::SetColumnWidth(int column, int pixels)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_ColumnWidths[static_cast<size_t>(column)] = pixels;
    update();
}

int CComboBoxSuper::GetColumnWidth(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return 0;
    return m_ColumnWidths[static_cast<size_t>(column)];
}

void CComboBoxSuper::SetItemHeight(int pixels)
{
    m_nItemHeight = pixels;
    updateGeometry();
    update();
}

int CComboBoxSuper::AddString(const CString& text)
{
    addItem(text.ToQString());
    return count() - 1;
}

void CComboBoxSuper::DrawItem(QPainter& painter, const QRect& itemRect, int item, bool selected) const
{
    // Also covers the closed box with nothing selected, where paintEvent passes index -1.
    if (count() == 0 || item < 0 || item >= count())
        return;
    const CComboItemRecord* record = FindItemRecord(item);
    const QString text = itemText(item);
    painter.save();
    const QPalette& pal = palette();
    QColor textColor = pal.color(QPalette::Text);
    if (selected)
    {
        textColor = pal.color(QPalette::HighlightedText);
        painter.fillRect(itemRect, pal.color(QPalette::Highlight));
    }
    else
        painter.fillRect(itemRect, pal.color(QPalette::Base));

    QRect r = itemRect.adjusted(1, 0, -1, 0);
    // Image -1 means neither picture nor indent. An index outside the list, such as 7 of 5 images,
    // draws no picture but still indents the text by the first image's width, which is the indent
    // for all images.
    if (!m_ImageList.isEmpty() && m_bShowImages && record && record->image != -1)
    {
        if (record->image >= 0 && record->image < m_ImageList.size())
        {
            const QPixmap& image = m_ImageList[record->image];
            // A 16 pixel image in a 20 pixel row starts 2 pixels down; one as tall as the row or
            // taller starts at its top.
            const int y = image.height() < r.height() ? r.top() + (r.height() - image.height()) / 2 : r.top();
            painter.drawPixmap(r.left(), y, image);
        }
        r.setLeft(r.left() + m_ImageList.first().width());
    }
    if (record)
    {
        if (record->bold)
        {
            QFont bold = painter.font();
            bold.setWeight(QFont::Bold);
            painter.setFont(bold);
        }
        // A selected item keeps the highlight text unless it has a colour of its own.
        if (!selected || record->textColor != 0)
            textColor = ColorFromRef(record->textColor);
    }
    painter.setPen(textColor);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (GetColumnCount() >= 2)
    {
        // With two columns of 50 in a row spanning x 0 to 199 and no image, r runs from 1 to 198:
        // the grey line falls at 51, the first text spans 2 to 51 and the second 52 to 198. The
        // last column ignores its width and takes the rest of the row.
        int left = r.left();
        for (int c = 0; c < GetColumnCount(); ++c)
        {
            const int right = left + m_ColumnWidths[static_cast<size_t>(c)];
            const bool last = c == GetColumnCount() - 1;
            if (!last)
            {
                // Saved and restored so that the grey pen does not carry over to the column's
                // text.
                painter.save();
                painter.setPen(QPen(QColor(192, 192, 192), 0));
                painter.drawLine(right, r.top(), right, r.bottom());
                painter.restore();
            }
            QString columnText;
            if (c == 0)
                columnText = text;
            else if (record)
            {
                auto it = record->columnTexts.find(c);
                if (it != record->columnTexts.end())
                    columnText = it->second.ToQString();
            }
            const QRect textRect(QPoint(left + 1, r.top()), QPoint(last ? r.right() : right, r.bottom()));
            painter.drawText(textRect, flags, columnText);
            left = right;
        }
    }
    else
        painter.drawText(r, flags, text);
    painter.restore();
}

QRect CComboBoxSuper::SelectionFieldRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The field starts at the left edge, so that the click columns of the layer pickers
    // meet the icons drawn there.
    field.setLeft(0);
    return field;
}

void CComboBoxSuper::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws just the frame and arrow; the item's text and image come from DrawItem
    // below.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The closed box is highlighted while it has the focus, but not while the popup is open.
    DrawItem(painter, SelectionFieldRect(), currentIndex(), hasFocus() && !view()->isVisible());
}
