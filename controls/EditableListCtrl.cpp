/*
 * Runs a flat, multi-column list on top of QTreeWidget, with its own sorting, check box rules and
 * in-place cell editing instead of Qt's. Each inserted row is an item that carries a record of
 * colours and user data, which the delegate reads when it paints. One shared line edit serves as
 * cell editor; StartEdit places it, and EndEdit hides it and stores the text. Methods that change
 * rows, columns or cell texts call EndEdit first, so the remembered edit cell does not outlive a
 * change of positions. Mouse presses go through HandleMouse, which orders selection, check
 * toggling and the start of an edit.
 */
#include "controls/EditableListCtrl.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// Keeps the image index beside the icon, so that SetImageList can build the icons again from a new
// list.
constexpr int kImageRole = Qt::UserRole + 1;

// A row item that owns its record, so the record moves with the item in a sort and is freed with
// it. The UserType mark is what RowOf relies on for its cast.
class CListRow : public QTreeWidgetItem
{
public:
    CListRow() : QTreeWidgetItem(QTreeWidgetItem::UserType) {}
    CListRowRecord record;
};

// Returns null for a null item and for items of another type, such as the header item that
// DeleteColumn passes in.
CListRow* RowOf(QTreeWidgetItem* item)
{
    return item && item->type() == QTreeWidgetItem::UserType ? static_cast<CListRow*>(item) : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Sort order

bool CListSortOrder::ReadHex(const CString& text, unsigned long* value)
{
    if (text.IsEmpty())
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(text.GetString(), &end, 16);
    // The whole text must be read: 1F gives 31, while 1G stops at the G and is refused.
    if (end != text.GetString() + text.GetLength() || errno == ERANGE)
        return false;
    // Read as a 32-bit value, as the list always has.
    *value = v & 0xFFFFFFFFul;
    return true;
}

// Accepts a number with at most one percent sign straight after it: 50% reads as 50, while "50 %"
// and 50kg are refused because strtod stops too early.
bool CListSortOrder::ReadDecimal(const CString& text, double* value)
{
    if (text.IsEmpty())
        return false;
    const char* s = text.GetString();
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (end == s)
        return false;
    const char* stop = s + text.GetLength();
    if (end != stop && !(end + 1 == stop && *end == '%'))
        return false;
    // "nan" and "inf" read as numbers but would break the order.
    if (!std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Tries the short formats of the default locale before the ISO form, so an ambiguous day and month
// follow the user's settings. The result is milliseconds since the epoch, which makes dates
// comparable as plain numbers.
bool CListSortOrder::ReadDate(const CString& text, double* value)
{
    const QString s = text.ToQString().trimmed();
    if (s.isEmpty())
        return false;
    const QLocale locale;
    QDateTime dt = locale.toDateTime(s, QLocale::ShortFormat);
    if (!dt.isValid())
    {
        QDate d = locale.toDate(s, QLocale::ShortFormat);
        if (!d.isValid())
            d = QDate::fromString(s, Qt::ISODate);
        // A date without a time counts as midnight.
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        return false;
    *value = static_cast<double>(dt.toMSecsSinceEpoch());
    return true;
}

// Gives each text a key of rank and number. If the whole column reads as hex, decimal or date, in
// that order of preference, all keys share rank 0; otherwise each cell is ranked by itself as
// decimal, hex, date or plain text. An empty cell reads as none of these and so forces the second
// way: A and 10 alone are hex 10 and 16 and sort as A, 10, but with an empty cell added the order
// is 10, A, empty.
CListSortOrder::CListSortOrder(const std::vector<CString>& texts)
{
    m_keys.resize(texts.size());
    bool allHex = !texts.empty();
    bool allDecimal = !texts.empty();
    bool allDates = !texts.empty();
    std::vector<unsigned long> hex(texts.size());
    std::vector<double> dec(texts.size());
    std::vector<double> date(texts.size());
    std::vector<char> isHex(texts.size()), isDec(texts.size()), isDate(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
    {
        isHex[i] = ReadHex(texts[i], &hex[i]);
        isDec[i] = ReadDecimal(texts[i], &dec[i]);
        isDate[i] = ReadDate(texts[i], &date[i]);
        allHex = allHex && isHex[i];
        allDecimal = allDecimal && isDec[i];
        allDates = allDates && isDate[i];
        m_keys[i].text = texts[i];
    }
    for (size_t i = 0; i < texts.size(); ++i)
    {
        Key& k = m_keys[i];
        // Hex may go first even for plain unsigned decimals of up to eight digits, since their
        // order is the same in both bases: 9, 10 and 100 read as 9, 16 and 256.
        if (allHex)
            k = {0, static_cast<double>(hex[i]), texts[i]};
        else if (allDecimal)
            k = {0, dec[i], texts[i]};
        else if (allDates)
            k = {0, date[i], texts[i]};
        else if (isDec[i])
            k = {0, dec[i], texts[i]};
        else if (isHex[i])
            k = {1, static_cast<double>(hex[i]), texts[i]};
        else if (isDate[i])
            k = {2, date[i], texts[i]};
        else
            k = {3, 0, texts[i]};
    }
}

// A strict order, as std::stable_sort requires. Equal numbers compare as not less either way, even
// when their texts differ, such as 1 and 1.0. Plain texts compare by bytes, so Z comes before a.
bool CListSortOrder::Less(size_t a, size_t b) const
{
    const Key& x = m_keys[a];
    const Key& y = m_keys[b];
    if (x.rank != y.rank)
        return x.rank < y.rank;
    if (x.rank < 3)
        return x.number < y.number;
    return std::strcmp(x.text.GetString(), y.text.GetString()) < 0;
}

// ---------------------------------------------------------------------------------------
// Cell painting: the row record's colours, the column's alignment, grid lines.

class CEditableListDelegate : public QStyledItemDelegate
{
public:
    explicit CEditableListDelegate(CEditableListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

    // Opens the protected initStyleOption to IsOnCheckBox, which needs the same option that
    // painting uses.
    void InitOption(QStyleOptionViewItem* option, const QModelIndex& index) const
    {
        initStyleOption(option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The cell goes first, as its background would cover the lines. Drawing just the bottom
        // and right edges gives neighbouring cells one line between them, not two.
        QStyledItemDelegate::paint(painter, option, index);
        if (m_pList->m_bGridLines)
        {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, so the alignment and the record's colours
        // must be set after it to take effect.
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = m_pList->ColumnAlignment(index.column()) | Qt::AlignVCenter;
        const CListRow* row = RowOf(m_pList->topLevelItem(index.row()));
        const size_t c = static_cast<size_t>(index.column());
        // A row's colour vectors get their size when it is inserted; cells beyond that size keep
        // the default colours.
        if (row && c < row->record.text.size())
        {
            option->palette.setColor(QPalette::Text, row->record.text[c]);
            option->backgroundBrush = row->record.back[c];
        }
    }

private:
    CEditableListCtrl* m_pList;
};

// ---------------------------------------------------------------------------------------

CEditableListCtrl::CEditableListCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own cell editors stay off, because editing goes through StartEdit and the shared line
    // edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt must not sort by itself: SortItems orders the rows by CListSortOrder and has to put
    // selection and focus back.
    setSortingEnabled(false);
    setItemDelegate(new CEditableListDelegate(this));
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(header(), &QHeaderView::sectionClicked, this, &CEditableListCtrl::OnColumnClick);
    setColumnCount(0);

    // A child of the viewport, so that the rectangles from visualRect can be used as its geometry
    // without conversion.
    m_pEdit = new QLineEdit(viewport());
    m_pEdit->hide();
    // Lets eventFilter see Tab, Enter, Escape and the arrow keys before the line edit does.
    m_pEdit->installEventFilter(this);
}

CEditableListCtrl::~CEditableListCtrl() = default;

BOOL CEditableListCtrl::Create(QWidget* parent, UINT id, const QRect* rect)
{
    setParent(parent);
    setObjectName(QString::number(id));
    if (rect)
        setGeometry(*rect);
    else if (parent)
        setGeometry(parent->rect());
    // Needed even for a visible list, since setParent hides a widget.
    show();
    return TRUE;
}

// Strips the vertical part, so callers can compare the result with a single horizontal flag. A
// column with no horizontal alignment counts as left.
Qt::Alignment CEditableListCtrl::ColumnAlignment(int column) const
{
    const Qt::Alignment a = Qt::Alignment(headerItem()->textAlignment(column)) & Qt::AlignHorizontal_Mask;
    return a ? a : Qt::AlignLeft;
}

// Builds the columns from parts split by semicolons, each with name, width and alignment split by
// commas. "Name,120;Size,60,2" gives a left-aligned column of 120 and a right-aligned one of 60. A
// missing or unreadable width becomes 100, alignment 1 is centred, 2 is right and anything else is
// left; empty parts are skipped. Returns FALSE when no column results.
BOOL CEditableListCtrl::SetColumns(const CString& layout)
{
    EndEdit(TRUE);
    // The rows go too, because their records are sized to the old columns.
    DeleteAllItems(LIS_ANY);
    DeleteAllColumns();
    struct Column
    {
        QString name;
        int width;
        Qt::Alignment align;
    };
    std::vector<Column> columns;
    for (const QString& part : layout.ToQString().split(QLatin1Char(';')))
    {
        if (part.isEmpty())
            continue;
        const QStringList f = part.split(QLatin1Char(','));
        bool ok = false;
        int width = f.size() > 1 ? f[1].trimmed().toInt(&ok) : 0;
        if (!ok)
            width = 100;
        const int a = f.size() > 2 ? f[2].trimmed().toInt() : 0;
        columns.push_back({f[0], width, a == 1 ? Qt::AlignHCenter : a == 2 ? Qt::AlignRight : Qt::AlignLeft});
    }
    setColumnCount(static_cast<int>(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i)
    {
        const int c = static_cast<int>(i);
        headerItem()->setText(c, columns[i].name);
        headerItem()->setTextAlignment(c, columns[i].align | Qt::AlignVCenter);
        setColumnWidth(c, columns[i].width);
    }
    return columns.empty() ? FALSE : TRUE;
}

void CEditableListCtrl::SetGridLines(BOOL on)
{
    m_bGridLines = on;
    viewport()->update();
}

void CEditableListCtrl::SetEditable(BOOL editable)
{
    // Text typed so far is stored before editing is switched off.
    if (!editable)
        EndEdit(TRUE);
    m_bEditable = editable;
}

// Either way the marks are lost: switching on sets each row to unchecked, even if boxes were on
// before, and switching off removes the check state so that no box is drawn.
void CEditableListCtrl::SetCheckBoxes(BOOL on)
{
    m_bCheckBoxes = on;
    for (int r = 0; r < topLevelItemCount(); ++r)
    {
        if (on)
            topLevelItem(r)->setCheckState(0, Qt::Unchecked);
        else
            topLevelItem(r)->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void CEditableListCtrl::SetImageList(const QList<QIcon>& images)
{
    m_images = images;
    // Stores the same index again to renew the icon. An index outside the new list shows no icon
    // but is kept, so a later, longer list can bring the image back.
    for (int r = 0; r < topLevelItemCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            SetItemImage(r, c, GetItemImage(r, c));
}

QHeaderView* CEditableListCtrl::GetHeaderCtrl() const
{
    return header();
}

int CEditableListCtrl::GetColumnCount() const
{
    return header()->count();
}

// Returns the row's real position, or -1 for a negative index. An index past the end appends: 99
// in a list of 3 rows gives 3.
int CEditableListCtrl::InsertItem(int index, const char* text, int image)
{
    EndEdit(TRUE);
    if (index < 0)
        return -1;
    auto* row = new CListRow;
    // The colour vectors need one entry for each column, as painting and DeleteColumn index them
    // by column.
    const size_t n = static_cast<size_t>(columnCount());
    row->record.text.assign(n, palette().color(QPalette::Text));
    row->record.back.assign(n, palette().color(QPalette::Base));
    row->setText(0, QString::fromUtf8(text ? text : ""));
    if (m_bCheckBoxes)
        row->setCheckState(0, Qt::Unchecked);
    index = std::min(index, topLevelItemCount());
    insertTopLevelItem(index, row);
    if (image >= 0)
        SetItemImage(index, 0, image);
    // The new row may stand out of order, so the list no longer counts as sorted.
    ResetSort();
    return index;
}

// Checks no range: row and column must be valid. It also leaves an open edit and the sort mark
// alone.
void CEditableListCtrl::SetCellText(int row, int column, const char* text)
{
    topLevelItem(row)->setText(column, QString::fromUtf8(text ? text : ""));
}

BOOL CEditableListCtrl::SetItemText(int row, int column, const char* text)
{
    // Closes the editor before the write; otherwise its older text could later replace the new
    // one.
    EndEdit(TRUE);
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return FALSE;
    SetCellText(row, column, text);
    ResetSort();
    return TRUE;
}

CString CEditableListCtrl::GetItemText(int row, int column) const
{
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return CString();
    return CString::FromQString(topLevelItem(row)->text(column));
}

BOOL CEditableListCtrl::SetItemInt(int row, int column, int value)
{
    return SetItemText(row, column, FormatString("%d", value));
}

BOOL CEditableListCtrl::SetItemImage(int row, int column, int image)
{
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return FALSE;
    QTreeWidgetItem* item = topLevelItem(row);
    // The index is stored even when the image list has no such entry; the cell then gets an empty
    // icon.
    item->setData(column, kImageRole, image);
    item->setIcon(column, image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
    return TRUE;
}

int CEditableListCtrl::GetItemImage(int row, int column) const
{
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return -1;
    const QVariant v = topLevelItem(row)->data(column, kImageRole);
    return v.isValid() ? v.toInt() : -1;
}

// The record belongs to the row item, so the pointer survives a sort but not the deletion of the
// row. Returns null for a row out of range.
CListRowRecord* CEditableListCtrl::GetRowRecord(int row) const
{
    if (row < 0 || row >= topLevelItemCount())
        return nullptr;
    CListRow* r = RowOf(topLevelItem(row));
    return r ? &r->record : nullptr;
}

BOOL CEditableListCtrl::SetItemData(int row, DWORD data)
{
    CListRowRecord* rec = GetRowRecord(row);
    if (!rec)
        return FALSE;
    rec->data = data;
    return TRUE;
}

DWORD CEditableListCtrl::GetItemData(int row) const
{
    const CListRowRecord* rec = GetRowRecord(row);
    // 0 is also the answer for a row that does not exist.
    return rec ? rec->data : 0;
}

// Saves an open edit unless it is in the row that goes, whose text would be lost anyway.
BOOL CEditableListCtrl::DeleteItem(int row, BOOL selectNext)
{
    EndEdit(row != m_nEditRow);
    if (row < 0 || row >= topLevelItemCount())
        return FALSE;
    // Done before the removal, while row + 1 is still the next row's index. The last row has no
    // next one, so nothing gets selected then.
    if (selectNext && row + 1 < topLevelItemCount())
        topLevelItem(row + 1)->setSelected(true);
    // takeTopLevelItem hands the item over to the caller, which must delete it; the record goes
    // with it.
    delete takeTopLevelItem(row);
    return TRUE;
}

// Deletes the rows that match the filter and returns their number. An open edit is dropped without
// storing its text.
int CEditableListCtrl::DeleteAllItems(int stateFilter)
{
    EndEdit(FALSE);
    setUpdatesEnabled(false);
    int count = 0;
    if (stateFilter & LIS_ANY)
    {
        count = topLevelItemCount();
        clear();
    }
    else
    {
        // The index advances only past rows that stay. If rows 1 and 2 match, deleting row 1 moves
        // the old row 2 to index 1, where it is tested next.
        for (int r = 0; r < topLevelItemCount();)
            if (Matches(r, stateFilter))
            {
                delete takeTopLevelItem(r);
                ++count;
            }
            else
                ++r;
    }
    setUpdatesEnabled(true);
    return count;
}

BOOL CEditableListCtrl::DeleteColumn(int column)
{
    EndEdit(TRUE);
    const int n = columnCount();
    if (column < 0 || column >= n)
        return FALSE;
    // QTreeWidget only drops columns at the end: shift the later ones down first.
    for (int r = -1; r < topLevelItemCount(); ++r)
    {
        // Index -1 stands for the header item, so headings and their alignment shift along with
        // the cells.
        QTreeWidgetItem* item = r < 0 ? headerItem() : topLevelItem(r);
        for (int c = column; c + 1 < n; ++c)
        {
            // The check state is not among these roles, so the boxes stay in column 0 when the
            // texts shift.
            for (int role :
                 {int(Qt::DisplayRole), int(Qt::DecorationRole), int(Qt::TextAlignmentRole), kImageRole})
                item->setData(c, role, item->data(c + 1, role));
        }
        if (CListRow* row = RowOf(item))
        {
            const size_t c = static_cast<size_t>(column);
            // Keeps the colour vectors in step with the columns; without this, later columns would
            // take the colours of their left neighbour.
            if (c < row->record.text.size())
            {
                row->record.text.erase(row->record.text.begin() + static_cast<long>(c));
                row->record.back.erase(row->record.back.begin() + static_cast<long>(c));
            }
        }
    }
    // Widths belong to the header sections and do not shift with the item data, so they are saved
    // and set again: 50, 80, 30 without column 1 becomes 50, 30.
    std::vector<int> widths;
    for (int c = 0; c < n; ++c)
        if (c != column)
            widths.push_back(columnWidth(c));
    setColumnCount(n - 1);
    for (size_t c = 0; c < widths.size(); ++c)
        setColumnWidth(static_cast<int>(c), widths[c]);
    if (m_nSortColumn == column)
        ResetSort();
    return TRUE;
}

void CEditableListCtrl::DeleteAllColumns()
{
    // Going from the last column back spares the shifting of cell data in DeleteColumn.
    while (columnCount() > 0)
        DeleteColumn(columnCount() - 1);
}

// Needs a valid row, as it does no range check. While check boxes are off, no row counts as
// checked.
bool CEditableListCtrl::IsChecked(int row) const
{
    return m_bCheckBoxes && topLevelItem(row)->checkState(0) == Qt::Checked;
}

void CEditableListCtrl::SetChecked(int row, bool on)
{
    if (m_bCheckBoxes)
        topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Reports one flag from each of three pairs, so a filter can ask for the absence of a state as
// well as for its presence. A row out of range gives 0.
int CEditableListCtrl::GetItemState(int row) const
{
    if (row < 0 || row >= topLevelItemCount())
        return 0;
    const QTreeWidgetItem* item = topLevelItem(row);
    int state = item->isSelected() ? LIS_SELECTED : LIS_UNSELECTED;
    state |= IsChecked(row) ? LIS_CHECKED : LIS_UNCHECKED;
    state |= currentItem() == item ? LIS_FOCUSED : LIS_UNFOCUSED;
    return state;
}

// A filter of 0 matches no row and LIS_ANY matches each one. Otherwise all flags of the filter
// must hold: LIS_SELECTED with LIS_CHECKED takes only rows that are both.
bool CEditableListCtrl::Matches(int row, int filter) const
{
    if (filter == 0)
        return false;
    if (filter & LIS_ANY)
        return true;
    return (GetItemState(row) & filter) == filter;
}

int CEditableListCtrl::CountItems(int stateFilter) const
{
    int n = 0;
    for (int r = 0; r < topLevelItemCount(); ++r)
        n += Matches(r, stateFilter) ? 1 : 0;
    return n;
}

// Searches from the row behind "after", so a caller can pass the last result back in to go on: 4
// starts at row 5 and -1 at row 0. Returns -1 when no row is left.
int CEditableListCtrl::FindNextItem(int stateFilter, int after) const
{
    for (int r = std::max(after + 1, 0); r < topLevelItemCount(); ++r)
        if (Matches(r, stateFilter))
            return r;
    return -1;
}

// Moves the current row without touching the selection, which is why NoUpdate is passed. A
// negative row leaves the list without a current row.
void CEditableListCtrl::SetFocusRow(int row)
{
    if (row < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void CEditableListCtrl::UnselectAll()
{
    for (int r = 0; r < topLevelItemCount(); ++r)
        topLevelItem(r)->setSelected(false);
}

BOOL CEditableListCtrl::SetItemStates(int row, int flags)
{
    if (row < 0 || row >= topLevelItemCount())
        return FALSE;
    QTreeWidgetItem* item = topLevelItem(row);
    // The flags are applied in sequence, so if both of a pair are given, the one that takes the
    // state away comes last and wins.
    if (flags & LIS_SELECTED)
        item->setSelected(true);
    if (flags & LIS_UNSELECTED)
        item->setSelected(false);
    if (flags & LIS_CHECKED)
    {
        SetChecked(row, true);
        if (m_nCheckStyle == CHECK_SINGLE)
            for (int r = row + 1; r < topLevelItemCount(); ++r)
                SetChecked(r, false);
    }
    if (flags & LIS_UNCHECKED)
        SetChecked(row, false);
    if (flags & LIS_FOCUSED)
        SetFocusRow(row);
    if ((flags & LIS_UNFOCUSED) && currentItem() == item)
        SetFocusRow(-1);
    return TRUE;
}

void CEditableListCtrl::SetAllItemStates(int stateFilter, int flags)
{
    for (int r = 0; r < topLevelItemCount(); ++r)
        if (Matches(r, stateFilter))
        {
            QTreeWidgetItem* item = topLevelItem(r);
            if (flags & LIS_SELECTED)
                item->setSelected(true);
            if (flags & LIS_UNSELECTED)
                item->setSelected(false);
            if (flags & LIS_CHECKED)
                SetChecked(r, true);
            if (flags & LIS_UNCHECKED)
                SetChecked(r, false);
            // Each matching row takes the focus from the one before it, so the last of them ends
            // up with it.
            if (flags & LIS_FOCUSED)
                SetFocusRow(r);
            if ((flags & LIS_UNFOCUSED) && currentItem() == item)
                SetFocusRow(-1);
        }
    // With single checks just the first checked row in the list keeps its mark: of rows 1, 3 and
    // 5, row 1 stays checked.
    if ((flags & LIS_CHECKED) && m_nCheckStyle == CHECK_SINGLE)
    {
        const int first = FindNextItem(LIS_CHECKED);
        for (int r = first + 1; first >= 0 && r < topLevelItemCount(); ++r)
            SetChecked(r, false);
    }
}

// Forgets the sort column without moving any row. As -1 equals no column, the next header click
// sorts ascending.
void CEditableListCtrl::ResetSort()
{
    m_nSortColumn = -1;
    m_bSortAscending = TRUE;
}

// A click on another column sorts ascending; a further click on the same one turns the direction
// round.
void CEditableListCtrl::OnColumnClick(int column)
{
    if (column != m_nSortColumn)
        SortItems(column, TRUE);
    else
        SortItems(column, !m_bSortAscending);
}

// A hidden or unclickable header blocks sorting for calls from code as well as for clicks.
void CEditableListCtrl::SortItems(int column, BOOL ascending)
{
    EndEdit(TRUE);
    if (column < 0 || column >= columnCount() || header()->isHidden() || !header()->sectionsClickable())
        return;
    m_nSortColumn = column;
    m_bSortAscending = ascending;

    const int n = topLevelItemCount();
    std::vector<CString> texts;
    texts.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r)
        texts.push_back(CString::FromQString(topLevelItem(r)->text(column)));
    // The keys are built once from a copy of the texts and indexed by old row number, so they stay
    // valid while the rows move.
    const CListSortOrder order(texts);
    std::vector<size_t> rows(static_cast<size_t>(n));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    // Sorts old row numbers: c, a, b gives 1, 2, 0. For the descending order the arguments are
    // swapped instead of the result being reversed, so rows with equal keys keep their present
    // order in both directions.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](size_t a, size_t b) { return ascending ? order.Less(a, b) : order.Less(b, a); });

    // The rows move as items, so texts, images, checks and records go with them; the
    // selection and focus are put back by hand.
    std::vector<QTreeWidgetItem*> items(static_cast<size_t>(n));
    std::vector<int> states(static_cast<size_t>(n));
    // Must be read before the items are taken out, because selection and focus belong to the view
    // and do not travel with an item.
    for (int r = 0; r < n; ++r)
        states[static_cast<size_t>(r)] = GetItemState(r);
    for (int r = n - 1; r >= 0; --r)
        items[static_cast<size_t>(r)] = takeTopLevelItem(r);
    setUpdatesEnabled(false);
    for (size_t i = 0; i < rows.size(); ++i)
        addTopLevelItem(items[rows[i]]);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // States are stored by old row, so rows[i] finds the one for the item now at i.
        const int s = states[rows[i]];
        topLevelItem(static_cast<int>(i))->setSelected((s & LIS_SELECTED) != 0);
        if (s & LIS_FOCUSED)
            SetFocusRow(static_cast<int>(i));
    }
    setUpdatesEnabled(true);
    // Sent last, when rows, selection and focus are back in place and the list may repaint.
    emit sorted(column, ascending != FALSE);
}

BOOL CEditableListCtrl::IsEditing() const
{
    return m_bEditable && m_nEditRow >= 0 && m_nEditRow < topLevelItemCount() && m_nEditColumn >= 0 &&
           m_nEditColumn < columnCount();
}

// Opens the editor over a cell and makes its row the sole selected one. A call for the cell
// already being edited returns TRUE and leaves the typed text alone; an edit in another cell is
// stored first.
BOOL CEditableListCtrl::StartEdit(int row, int column)
{
    if (!m_bEditable || row < 0 || row >= topLevelItemCount() || column < 0 || column >= GetColumnCount())
        return FALSE;
    if (row == m_nEditRow && column == m_nEditColumn && m_pEdit->isVisible())
        return TRUE;
    EndEdit(TRUE);
    m_nEditRow = row;
    m_nEditColumn = column;
    UnselectAll();
    topLevelItem(row)->setSelected(true);
    SetFocusRow(row);

    const Qt::Alignment align = ColumnAlignment(column);
    // The same codes as in the layout of SetColumns: 0 left, 1 centre, 2 right.
    m_nEditAlignment = align == Qt::AlignHCenter ? 1 : align == Qt::AlignRight ? 2 : 0;
    m_pEdit->setAlignment(align | Qt::AlignVCenter);
    m_pEdit->setFont(font());
    // Must come before visualRect, whose result depends on the scroll position.
    scrollToItem(topLevelItem(row));
    QRect r = visualRect(model()->index(row, column));
    const int image = GetItemImage(row, column);
    // Leaves 16 pixels free so that the cell's image stays visible beside the editor.
    if (column > 0 && image >= 0 && image < m_images.size())
        r.setLeft(r.left() + 16);
    m_pEdit->setGeometry(r);
    m_pEdit->setText(topLevelItem(row)->text(column));
    m_pEdit->show();
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    return TRUE;
}

// Closes an open edit and returns TRUE only if the cell's text changed. Without an edit it returns
// at once, which lets other methods call it freely. Unchanged text sends no signal and keeps the
// sort mark.
BOOL CEditableListCtrl::EndEdit(BOOL keepText)
{
    if (m_nEditRow < 0 || m_nEditColumn < 0)
        return FALSE;
    const int row = m_nEditRow;
    const int column = m_nEditColumn;
    // Closed before the owner hears of it, so the owner may start another edit.
    m_nEditRow = -1;
    m_nEditColumn = -1;
    // Read before hide, since a hidden widget loses the focus. The list takes the focus only if
    // the editor had it, so a focus already moved elsewhere is left there.
    const bool hadFocus = m_pEdit->hasFocus();
    m_pEdit->hide();
    if (hadFocus)
        setFocus();
    if (!keepText || row >= topLevelItemCount() || column >= columnCount())
        return FALSE;
    const QString text = m_pEdit->text();
    if (text == topLevelItem(row)->text(column))
        return FALSE;
    topLevelItem(row)->setText(column, text);
    ResetSort();
    emit cellEdited(row, column);
    return TRUE;
}

bool CEditableListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pEdit || event->type() != QEvent::KeyPress || m_nEditRow < 0)
        return QTreeWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Copied because EndEdit sets both members to -1, and the next cell is worked out from the old
    // one.
    const int row = m_nEditRow;
    const int column = m_nEditColumn;
    switch (key->key())
    {
    case Qt::Key_Tab:
        EndEdit(TRUE);
        // Stays in the row and wraps round: with three columns Tab goes 0, 1, 2 and then 0 again.
        StartEdit(row, column + 1 < GetColumnCount() ? column + 1 : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(TRUE);
        return true;
    case Qt::Key_Escape:
        EndEdit(FALSE);
        return true;
    case Qt::Key_Up:
        // In the first row the key is swallowed and the edit stays open; Down does the same in the
        // last row.
        if (row > 0)
        {
            EndEdit(TRUE);
            StartEdit(row - 1, column);
        }
        return true;
    case Qt::Key_Down:
        if (row + 1 < topLevelItemCount())
        {
            EndEdit(TRUE);
            StartEdit(row + 1, column);
        }
        return true;
    default:
        return QTreeWidget::eventFilter(watched, event);
    }
}

void CEditableListCtrl::keyPressEvent(QKeyEvent* event)
{
    // The space bar neither selects nor checks.
    if (event->key() == Qt::Key_Space)
    {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Asks the style where it draws the indicator, using the option that the delegate paints with, so
// the hit area follows the visible box.
bool CEditableListCtrl::IsOnCheckBox(const QPoint& pos, int row) const
{
    if (!m_bCheckBoxes || row < 0)
        return false;
    const QModelIndex index = model()->index(row, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The cast holds only while the delegate set in the constructor is in place; a list given
    // another delegate must change this too.
    static_cast<CEditableListDelegate*>(itemDelegate())->InitOption(&option, index);
    const QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    return box.contains(pos);
}

// Applies the check style after a press changed a row's mark. Returns true if the press counted as
// a check action, which keeps HandleMouse from starting an edit. An unchanged mark or CHECK_NONE
// gives false.
bool CEditableListCtrl::ApplyCheckRule(int row, bool before, bool after, int message)
{
    if (row < 0 || row >= topLevelItemCount() || m_nCheckStyle == CHECK_NONE || before == after)
        return false;
    // Clears all rows and then marks this one again. Unchecking the marked row skips this, so a
    // single-check list can end with no mark.
    if (m_nCheckStyle == CHECK_SINGLE && after)
    {
        for (int r = 0; r < topLevelItemCount(); ++r)
            SetChecked(r, false);
        SetChecked(row, true);
    }
    // The quiet style keeps the new mark but leaves selection and focus as they are and sends no
    // signal.
    if (m_nCheckStyle == CHECK_QUIET)
    {
        SetChecked(row, after);
        return true;
    }
    UnselectAll();
    topLevelItem(row)->setSelected(true);
    SetFocusRow(row);
    emit checkClicked(row, message);
    return true;
}

void CEditableListCtrl::HandleMouse(QMouseEvent* event, bool doubleClick)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const int row = index.isValid() ? index.row() : -1;
    const int column = index.isValid() ? index.column() : -1;
    const bool left = event->button() == Qt::LeftButton;
    // This and the next two values must be taken before EndEdit and the base press, which change
    // the edit cell, the selection and the current row.
    const bool before = row >= 0 && IsChecked(row);
    const bool wasEditing = m_nEditRow >= 0;
    const bool wasSelectedAndFocused =
        left && row >= 0 && topLevelItem(row)->isSelected() && currentItem() == topLevelItem(row);
    EndEdit(TRUE);

    // A press on the box skips the base handler and so does not select by itself; ApplyCheckRule
    // selects the row if the check style asks for it.
    const bool onBox = left && IsOnCheckBox(pos, row);
    // The base double-click handler would call the press handler again: both paths use
    // the base press for the selection, and the double click is reported here.
    if (!onBox)
        QTreeWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
    if (doubleClick && row >= 0)
        emit itemDoubleClicked(topLevelItem(row), column);
    // The press on a check box toggles it, as the list view always did.
    if (onBox)
        SetChecked(row, !before);
    // Away from the box the mark is as before, so ApplyCheckRule sees no change and does nothing.
    // A double click on the box arrives as two presses and toggles twice.
    const bool after = row >= 0 && IsChecked(row);

    int message = MSG_LBUTTONDOWN;
    if (event->button() == Qt::RightButton)
        message = doubleClick ? MSG_RBUTTONDBLCLK : MSG_RBUTTONDOWN;
    else if (event->button() == Qt::MiddleButton)
        message = doubleClick ? MSG_MBUTTONDBLCLK : MSG_MBUTTONDOWN;
    else if (doubleClick)
        message = MSG_LBUTTONDBLCLK;
    const bool acted = ApplyCheckRule(row, before, after, message);

    // An edit starts on a row that was already selected and current, so the first click on another
    // row just selects it. A press that closed an edit does not open the next one.
    if (left && m_bEditable && !acted && !wasEditing && wasSelectedAndFocused)
        StartEdit(row, column);
}

void CEditableListCtrl::mousePressEvent(QMouseEvent* event)
{
    HandleMouse(event, false);
}

void CEditableListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    HandleMouse(event, true);
}
