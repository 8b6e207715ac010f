/*
 * Shows the layers of a drawing, and those of external references or other drawings, as rows whose
 * cells are edited by clicking. Fill builds the images and rows from the working table; a click
 * finds its record again through the name in the row. Changes to own layers go to both the working
 * and the real table, switches of foreign layers to the working record and the entity maps, and
 * layerChanged is then emitted. Image numbers are computed from positions, so BuildImages and the
 * cell updates must agree.
 */
#include "cadeditor/LayerListCtrl.h"

#include "cadeditor/DialLineTypes.h"
#include "cadeditor/DialLineWeights.h"
#include "cadeditor/DialSelectColor.h"
#include "controls/ControlBeep.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "styles/StylePreviews.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace
{
constexpr int kImageWidth = 48;
constexpr int kImageHeight = 16;

// The state and colour images are one cell square, so the texts beside them keep room.
QPixmap Blank()
{
    QPixmap p(kImageHeight, kImageHeight);
    p.fill(Qt::transparent);
    return p;
}

// A state glyph: a rounded square with the letter, coloured when the state is set.
QPixmap StateImage(const char* letter, bool on, QColor colour)
{
    QPixmap p = Blank();
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(on ? colour : QColor(210, 210, 210));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    painter.setPen(on ? Qt::black : QColor(140, 140, 140));
    QFont f = painter.font();
    f.setPixelSize(10);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QString::fromLatin1(letter));
    if (!on)
        painter.drawLine(3, 13, 13, 3);
    return p;
}

// The kind of a layer row: own, current own, external reference, other drawing.
QPixmap KindImage(QColor colour, const char* letter)
{
    QPixmap p = Blank();
    QPainter painter(&p);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(colour);
    painter.drawRect(0, 4, 11, 10);
    painter.drawRect(3, 1, 11, 10);
    QFont f = painter.font();
    f.setPixelSize(9);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(3, 1, 12, 11), Qt::AlignCenter, QString::fromLatin1(letter));
    return p;
}

// Puts a preview on a transparent cell of fixed size; a larger one is cut off and a smaller one
// leaves the rest empty.
QPixmap Framed(const QImage& image)
{
    QPixmap p(kImageWidth, kImageHeight);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.drawImage(0, 0, image);
    return p;
}

const char* OnOff(bool on)
{
    return on ? "On" : "Off";
}

// Toggles a switch of the record; Select and Snap switched on also switch On on.
void Toggle(CCadLayer& l, int column, std::int32_t value)
{
    // The value is the new state and is not flipped here. Select and Snap go through their
    // setters, while the other switches are written directly.
    if (column == CLayerListCtrl::COL_SELECT)
        l.SetSelect(value);
    else if (column == CLayerListCtrl::COL_SNAP)
        l.SetSnap(value);
    else if (std::int32_t* s = CLayerListCtrl::SwitchOf(l, column))
        *s = value;
}

// "*" and "|" become "-"; blanks, "<", ">", "/" and "\" become "_".
QString CleanLayerName(QString text)
{
    // For example, "A B|C" becomes "A_B-C".
    for (QChar& c : text)
    {
        if (c == '*' || c == '|')
            c = '-';
        else if (c == ' ' || c == '<' || c == '>' || c == '/' || c == '\\')
            c = '_';
    }
    return text;
}
} // namespace

// Returns a pointer into the record itself, so writing through it changes the layer. Null means
// that the column is no switch, which callers use as their test.
std::int32_t* CLayerListCtrl::SwitchOf(CCadLayer& l, int column)
{
    switch (column)
    {
    case CLayerListCtrl::COL_ON:
        return &l.on;
    case CLayerListCtrl::COL_ADD:
        return &l.add;
    case CLayerListCtrl::COL_LOCK:
        return &l.lock;
    case CLayerListCtrl::COL_SELECT:
        return &l.select;
    case CLayerListCtrl::COL_SNAP:
        return &l.snap;
    case CLayerListCtrl::COL_PRINT:
        return &l.print;
    default:
        return nullptr;
    }
}

CLayerListCtrl::CLayerListCtrl(QWidget* parent) : CEditableListCtrl(parent)
{
    setIconSize(QSize(kImageWidth, kImageHeight));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(false);
    SetEditable(TRUE);
    if (QLineEdit* edit = GetEditControl())
        edit->setMaxLength(255);
}

// Each entry is a title and a width. Their order has to match the COL_ numbers by which the cells
// are addressed.
void CLayerListCtrl::SetupColumns()
{
    CString layout;
    layout.Format(
        "%s,70;%s,90;On,30;Add,40;Lock,40;Select,50;Snap,40;%s,50;%s,90;%s,90;%s,90;Num.El.,50;File,100",
        "Type - Id", "Layer Name", "Print", "Color", "Linetype", "Lineweight");
    SetColumns(layout);
}

// The order of the images is a contract with the code that sets cell images: 0 to 3 are the row
// kinds, 4 to 15 the six switches as off and on pairs, 16 to 270 the colours 1 to 255, 271 the
// solid line, and from 272 on the linetypes, followed by the lineweights.
void CLayerListCtrl::BuildImages()
{
    QList<QIcon> images;
    images << QIcon(KindImage(QColor(255, 255, 200), "")) << QIcon(KindImage(QColor(120, 220, 120), "C"))
           << QIcon(KindImage(QColor(200, 220, 255), "X")) << QIcon(KindImage(QColor(255, 210, 170), "M"));
    const struct
    {
        const char* letter;
        QColor colour;
    } states[6] = {{"O", QColor(255, 230, 0)},   {"A", QColor(120, 200, 255)}, {"L", QColor(255, 140, 90)},
                   {"S", QColor(150, 230, 150)}, {"N", QColor(230, 150, 230)}, {"P", QColor(180, 180, 255)}};
    // Off comes before on for each switch, in column order; UpdateSwitchCells relies on both.
    for (const auto& s : states)
        images << QIcon(StateImage(s.letter, false, s.colour)) << QIcon(StateImage(s.letter, true, s.colour));
    // The colours of the drawing context win; without them the current table is used.
    const CCadColorTable* colors = m_pDC && m_pDC->colorTable ? m_pDC->colorTable : CurrentColorTable();
    for (int i = 1; i <= 255; ++i)
    {
        QPixmap swatch;
        CDialSelectColor::MakeSwatchBitmap(*colors, swatch, i, kImageHeight, kImageHeight, 2, TRUE);
        images << QIcon(swatch);
    }
    CLineType solid;
    images << QIcon(Framed(MakeLineTypePreview(solid, kImageWidth, kImageHeight)));
    if (CLineTypeTable* table = m_pCurves ? m_pCurves->GetLinetypes() : nullptr)
        for (int i = 0; i < table->GetSize(); ++i)
            images << QIcon(Framed(MakeLineTypePreview(*table->GetAt(i), kImageWidth, kImageHeight)));
    // The number of linetypes varies, so this start is recorded at run time: with 10 linetypes it
    // is 282.
    m_nFirstLineWeightImage = static_cast<int>(images.size());
    if (CLineWeightTable* weights = m_pDC ? m_pDC->lineWeights : nullptr)
        for (int i = 0; i < weights->GetCount(); ++i)
        {
            QImage sample;
            MakeLineWeightBitmap(weights->GetAt(i), sample, kImageWidth, kImageHeight);
            images << QIcon(Framed(sample));
        }
    SetImageList(images);
}

// Looks the record up by the name in the row, not by row number, because Fill skips unnamed
// records and rows and table indexes can then differ. Returns null without a working table, for a
// row out of range or for an unknown name; source is then not written.
CCadLayer* CLayerListCtrl::WorkingRecord(int row, const CLayerRowSource** source) const
{
    if (!m_pWorking || row < 0 || row >= GetItemCount())
        return nullptr;
    const int index = m_pWorking->FindByName(GetItemText(row, COL_NAME));
    if (index < 0)
        return nullptr;
    if (source)
    {
        // The shared empty source marks a layer of this drawing and is static so that the returned
        // pointer stays valid. It also serves when the source list is absent or shorter than the
        // table.
        static const CLayerRowSource own;
        *source = m_pSources && index < static_cast<int>(m_pSources->size())
                      ? &(*m_pSources)[static_cast<size_t>(index)]
                      : &own;
    }
    return m_pWorking->GetAt(index);
}

void CLayerListCtrl::UpdateSwitchCells(int row, const CCadLayer& l, bool own)
{
    // Select and Snap show as on only while the layer itself is on; the stored values are not
    // changed by this.
    const bool shown[6] = {l.on != 0,        l.add != 0,          l.lock != 0,
                           l.on && l.select, l.on && l.snap != 0, l.print != 0};
    for (int c = COL_ON; c <= COL_PRINT; ++c)
    {
        const bool v = shown[c - COL_ON];
        SetItemText(row, c, OnOff(v));
        // Picks from the off and on pairs that start at image 4: Lock, at offset 2, gives 0 + 4 +
        // 4 = 8 when off and 9 when on.
        int image = (v ? 1 : 0) + 4 + 2 * (c - COL_ON);
        // These three switches cannot be clicked on foreign layers, so their images are fixed: Add
        // off (6), Lock on (9) and Select off (10). The texts still follow the record.
        if (!own && (c == COL_ADD || c == COL_LOCK || c == COL_SELECT))
            image = c == COL_ADD ? 6 : (c == COL_LOCK ? 9 : 10);
        SetItemImage(row, c, image);
    }
}

void CLayerListCtrl::SetRowTexts(int row, const CCadLayer& l, const CLayerRowSource& source)
{
    const bool own = source.path.IsEmpty();
    CString id;
    id.Format("%i", l.id);
    SetItemText(row, COL_ID, id);
    SetItemText(row, COL_NAME, l.name);
    UpdateSwitchCells(row, l, own);
    SetItemText(row, COL_COLOR, CCadColorTable::GetColorName(l.color, FALSE));
    // Colour numbers outside 1 to 255 have no swatch and get no image.
    SetItemImage(row, COL_COLOR, l.color >= 1 && l.color <= 255 ? l.color + kFirstColorImage : -1);
    CString linetype;
    // The value -3 means the solid line. A foreign layer brings its linetype by name, since its
    // index does not belong to the table of this drawing.
    if (l.linetype == -3)
        linetype = "Solid line";
    else if (!own)
        linetype = l.linetypeName;
    else if (const CLineType* lt = m_pCurves && m_pCurves->GetLinetypes()
                                       ? m_pCurves->GetLinetypes()->GetAt(l.linetype)
                                       : nullptr)
        linetype = lt->name + " - " + lt->description;
    SetItemText(row, COL_LINETYPE, linetype);
    const CLineWeightTable* weights = m_pDC ? m_pDC->lineWeights : nullptr;
    const int weightIndex = weights ? weights->FindLineWeight(l.lineweight) : -1;
    SetItemText(row, COL_LINEWEIGHT, weightIndex >= 0 ? weights->GetName(weightIndex) : CString());
    // Linetype and lineweight images are set for own layers only. A foreign row gets kind image 2
    // when its name begins with "X", otherwise 3.
    if (own)
    {
        const CCadLayer* current = m_pWorking->GetCurrentLayer();
        SetItemImage(row, COL_ID, current && current->name == l.name ? 1 : 0);
        // Every negative linetype index shows the solid line image.
        SetItemImage(row, COL_LINETYPE, l.linetype < 0 ? kSolidImage : l.linetype + kFirstLinetypeImage);
        SetItemImage(row, COL_LINEWEIGHT, weightIndex >= 0 ? weightIndex + m_nFirstLineWeightImage : -1);
    }
    else
        SetItemImage(row, COL_ID, l.name.ToQString().startsWith(QLatin1Char('X')) ? 2 : 3);
    SetItemInt(row, COL_COUNT, l.useCount);
    SetItemText(row, COL_FILE, source.path);
    SetItemData(row, static_cast<DWORD>(l.id));
}

// Rebuilds all rows from the working table. With keepSelection the selected rows are remembered by
// name, because the row numbers do not survive the rebuild.
void CLayerListCtrl::Fill(BOOL keepSelection)
{
    std::vector<CString> selected;
    if (keepSelection)
        for (int r = FindNextItem(LIS_SELECTED); r >= 0; r = FindNextItem(LIS_SELECTED, r))
            selected.push_back(GetItemText(r, COL_NAME));
    // Keeps the signals of this list quiet while the rows are removed and selected again.
    const QSignalBlocker block(this);
    DeleteAllItems();
    // Has to come before the rows: SetRowTexts needs the lineweight start recorded there, and the
    // linetypes may have changed since the last fill.
    BuildImages();
    if (!m_pWorking)
        return;
    for (int i = 0; i < m_pWorking->GetSize(); ++i)
    {
        const CCadLayer& l = *m_pWorking->GetAt(i);
        if (l.name.IsEmpty())
            continue;
        static const CLayerRowSource own;
        // Sources run parallel to the working table, so they are indexed by i and not by the row.
        const CLayerRowSource& source = m_pSources && i < static_cast<int>(m_pSources->size())
                                            ? (*m_pSources)[static_cast<size_t>(i)]
                                            : own;
        const int row = InsertItem(GetItemCount(), "");
        SetRowTexts(row, l, source);
        for (const CString& name : selected)
            if (name == l.name)
                SetItemStates(row, LIS_SELECTED);
    }
}

int CLayerListCtrl::FindRowByName(const CString& text) const
{
    for (int r = 0; r < GetItemCount(); ++r)
        if (GetItemText(r, COL_NAME) == text)
            return r;
    return -1;
}

void CLayerListCtrl::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class handles the press, so the click counts for the cell that was
    // under the mouse at that moment.
    const QModelIndex index = indexAt(event->position().toPoint());
    CEditableListCtrl::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid())
        OnCellClick(index.row(), index.column());
}

// Writes one switch into every record filed under the key in both maps, as one foreign row can
// stand for several records. A missing map or key is passed over.
void CLayerListCtrl::SetInMaps(const CString& key, int column, std::int32_t value)
{
    for (CLayerEntityMap* map : {m_pXRefMap, m_pFilesMap})
    {
        if (!map)
            continue;
        auto it = map->find(key);
        if (it == map->end())
            continue;
        for (CCadLayer* l : it->second)
            if (std::int32_t* s = SwitchOf(*l, column))
                *s = value;
    }
}

// Refills the list after a dialog, then finds the row again by name, since its number may have
// changed, and makes it the sole selected row.
void CLayerListCtrl::AfterPick(int row)
{
    const CString name = GetItemText(row, COL_NAME);
    Fill(TRUE);
    const int r = FindRowByName(name);
    if (r < 0)
        return;
    SetAllItemStates(LIS_ANY, LIS_UNSELECTED);
    SetItemStates(r, LIS_SELECTED | LIS_FOCUSED);
    scrollToItem(topLevelItem(r));
}

// Handles one click on a cell. Within the switch, return means that the click was dealt with or
// its dialog closed, while break leads to the beep at the end for a cell that cannot be changed.
void CLayerListCtrl::OnCellClick(int row, int column)
{
    const CLayerRowSource* source = nullptr;
    CCadLayer* work = WorkingRecord(row, &source);
    if (!work)
        return;
    const bool own = source->path.IsEmpty();
    // The counterpart of an own layer in the real table. It stays null for foreign layers, so it
    // may be used only after a test of own.
    CCadLayer* mine = own && m_pLayers ? m_pLayers->FindRecordByName(work->name) : nullptr;
    if (own && !mine)
    {
        ControlBeep();
        return;
    }
    switch (column)
    {
    case COL_ID:
        if (!own)
            break;
        // The index is looked up in each table separately, because the same layer may stand at
        // different positions. The current layer is also switched on in both.
        m_pWorking->SetCurrent(m_pWorking->FindByName(work->name));
        m_pLayers->SetCurrent(m_pLayers->FindByName(work->name));
        work->on = mine->on = 1;
        // Only own rows carry the current mark, so the kind images of foreign rows are left alone.
        for (int r = 0; r < GetItemCount(); ++r)
        {
            const CLayerRowSource* s = nullptr;
            const CCadLayer* l = WorkingRecord(r, &s);
            if (l && s->path.IsEmpty())
                SetItemImage(r, COL_ID, r == row ? 1 : 0);
        }
        UpdateSwitchCells(row, *work, true);
        emit layerChanged(row, column);
        return;
    case COL_NAME:
        if (!own)
            break;
        // Opens StartEdit for this one call, which refuses all other attempts to edit.
        m_bRenameClick = true;
        StartEdit(row, COL_NAME);
        m_bRenameClick = false;
        return;
    case COL_ON:
    case COL_ADD:
    case COL_LOCK:
    case COL_SELECT:
    case COL_SNAP:
    case COL_PRINT:
    {
        std::int32_t* s = SwitchOf(*work, column);
        // The new state comes from the working record and goes to both records, so they agree
        // afterwards even if they differed before.
        const std::int32_t value = *s ? 0 : 1;
        if (own)
        {
            Toggle(*work, column, value);
            Toggle(*mine, column, value);
        }
        else
        {
            // Foreign layers allow only On, Snap and Print to be changed; the others end in the
            // beep.
            if (column != COL_ON && column != COL_SNAP && column != COL_PRINT)
                break;
            *s = value;
            SetInMaps(source->key, column, value);
        }
        UpdateSwitchCells(row, *work, own);
        emit layerChanged(row, column);
        return;
    }
    case COL_COLOR:
    {
        if (!own)
            break;
        CDialSelectColor dialog(m_pDC ? m_pDC->colorTable : nullptr, this);
        dialog.m_nInitialColor = work->color;
        dialog.m_nResultColor = work->color;
        dialog.m_bShowByLayer = FALSE;
        dialog.m_bShowByBlock = FALSE;
        dialog.m_bFillColorMode = FALSE;
        // A layer has a real colour: a typed ByLayer or ByBlock is no choice.
        if (dialog.DoModal() == IDOK && dialog.m_nResultColor >= 0)
        {
            work->color = mine->color = dialog.m_nResultColor;
            AfterPick(row);
            emit layerChanged(row, column);
        }
        return;
    }
    case COL_LINETYPE:
    {
        // Picking needs an own layer, the column enabled and a drawing that supplies the
        // linetypes.
        if (!own || !m_bLinetypeColumn || !m_pCurves)
            break;
        // The manager in picking mode; its Solid line entry leaves the choice as it was.
        CDialLineTypes dialog(this);
        dialog.m_pCurves = m_pCurves;
        dialog.m_bWithSolidLine = TRUE;
        dialog.m_nSelectedLinetype = work->linetype;
        // An index from 0 up or -3, the solid line, is taken over; other negative results leave
        // the layer as it was.
        if (dialog.DoModal() == IDOK && (dialog.m_nSelectedLinetype >= 0 || dialog.m_nSelectedLinetype == -3))
        {
            work->linetype = mine->linetype = static_cast<std::int16_t>(dialog.m_nSelectedLinetype);
            AfterPick(row);
            emit layerChanged(row, column);
        }
        return;
    }
    case COL_LINEWEIGHT:
    {
        if (!own || !m_bLineWeightColumn || !m_pDC || !m_pDC->lineWeights)
            break;
        CDialLineWeights dialog(m_pDC->lineWeights, this);
        dialog.m_bShowSymbolic = FALSE;
        dialog.m_pColorTable = m_pDC->colorTable;
        // A negative result is no concrete lineweight and is dropped.
        if (dialog.DoModal() == IDOK && dialog.m_nResult >= 0)
        {
            work->lineweight = mine->lineweight = static_cast<std::int16_t>(dialog.m_nResult);
            AfterPick(row);
            emit layerChanged(row, column);
        }
        return;
    }
    default:
        return;
    }
    ControlBeep();
}

// Lets an edit begin only from the click on a name in OnCellClick, so no other route of the base
// class opens an editor.
BOOL CLayerListCtrl::StartEdit(int row, int column)
{
    if (!m_bRenameClick || column != COL_NAME)
        return FALSE;
    return CEditableListCtrl::StartEdit(row, column);
}

// Sends the end of every edit through the rename checks; without an open edit there is nothing to
// end.
BOOL CLayerListCtrl::EndEdit(BOOL keepText)
{
    if (GetEditRow() < 0)
        return FALSE;
    return EndRename(keepText);
}

// Checks the typed name, ends the edit and renames the layer in both tables. Returns TRUE only
// when the name has really changed; otherwise the old name stays.
BOOL CLayerListCtrl::EndRename(BOOL commit)
{
    const int row = GetEditRow();
    if (row < 0)
        return FALSE;
    QLineEdit* edit = GetEditControl();
    const CString old = GetItemText(row, COL_NAME);
    // Trimmed before cleaning, so outer blanks vanish instead of becoming underscores: " Wall A "
    // gives "Wall_A".
    QString text = edit->text().trimmed();
    if (!text.isEmpty())
        text = CleanLayerName(text);
    // Duplicates are sought with the cleaned name and without regard to case, so "A b" clashes
    // with an existing "a_B". The edited row is left out, which allows a change of case alone.
    bool refused = false;
    if (text.isEmpty())
    {
        AfxMessageBox("Layer name required!", MB_ICONERROR);
        refused = true;
    }
    else
        for (int r = 0; r < GetItemCount() && !refused; ++r)
            if (r != row && GetItemText(r, COL_NAME).ToQString().compare(text, Qt::CaseInsensitive) == 0)
            {
                AfxMessageBox("A Layer with this name already exists!", MB_ICONERROR);
                refused = true;
            }
    const CString name = CString::FromQString(text);
    if (refused || !commit || name == old)
    {
        // Calls the base class directly; the override would lead straight back into this method.
        CEditableListCtrl::EndEdit(FALSE);
        return FALSE;
    }
    // Puts the cleaned name into the editor, so that the base class commits it and not the text as
    // typed.
    edit->setText(text);
    CEditableListCtrl::EndEdit(TRUE);
    // Both tables still know the layer by its old name. The name map must be rebuilt after the
    // change, because the cell already shows the new name and WorkingRecord looks the record up by
    // it.
    for (CCadLayers* table : {m_pWorking, m_pLayers})
        if (CCadLayer* l = table ? table->FindRecordByName(old) : nullptr)
        {
            l->name = name;
            table->RebuildNameMap();
        }
    emit layerChanged(row, COL_NAME);
    return TRUE;
}
