/*
 * Lets the user pick one of 255 indexed colours from cells painted straight onto the dialog, and
 * edit the shades behind them. The number field holds the selection: clicks on cells, the By
 * buttons and typing all change its text, and its change signal runs ParseSelection and a repaint.
 * GetCellRect and HitTest map between index and position in opposite directions over the same
 * hidden frames, so a layout change must touch both. Shade edits, Load and Reset act on the shared
 * table at once, while a new background waits for OnOK. The static functions at the end fill
 * combos with swatches from a given table.
 */
#include "cadeditor/DialSelectColor.h"

#include "cadeditor/DialogUnits.h"

#include "controls/ComboBoxSuper.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/CadColorTable.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr const char* kColorFilter = "Cad Colors file (*.cco)|*.cco||";
// Pixels left free between the fifth and sixth grid rows, taken off the grid's height before it is
// divided into ten rows.
constexpr int kGridGap = 5;
// Grid row of each shade: the saturated shades rise from the gap, the pale ones descend.
constexpr int kShadeRow[10] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9};
// The inverse of kShadeRow, used by HitTest: shade 7 lies in row 8, and row 8 gives shade 7 again.
// The two arrays must be changed together.
constexpr int kRowShade[10] = {8, 6, 4, 2, 0, 1, 3, 5, 7, 9};

// Dialog units of "MS Sans Serif" 8 (6 x 13 pixels per 4 x 8 units).

CString NameOr(const CString& loaded, UINT id)
{
    // A name already loaded into the global string wins; the string table is the fallback while
    // that string is empty.
    return loaded.IsEmpty() ? LoadResString(id) : loaded;
}
CString ByLayerName()
{
    return NameOr(g_strByLayer, 63385);
}
CString ByBlockName()
{
    return NameOr(g_strByBlock, 63386);
}
CString ByBoundaryName()
{
    return NameOr(g_strByBoundary, 63387);
}

QColor Qc(COLORREF c)
{
    // A COLORREF keeps red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

COLORREF WindowColorRef()
{
    // The palette belongs to a GUI application. Without one the cast gives null and the colour
    // falls back to white.
    const QColor c = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                         ? QGuiApplication::palette().color(QPalette::Base)
                         : QColor(Qt::white);
    return RGB(c.red(), c.green(), c.blue());
}

void FillCell(CDrawSink& sink, const CRect& r, COLORREF color)
{
    sink.SetPen(PS_NULL, 0, 0);
    sink.SetBrush(color);
    // A GDI rectangle drawn without a pen ends one pixel short at the right and bottom, which the
    // added 1 makes up for.
    sink.Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
}

// The black upper-right and white lower-left halves of colour 7.
void DrawSplitCell(CDrawSink& sink, const CRect& r)
{
    const CDrawPoint black[3] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}};
    const CDrawPoint white[3] = {{r.left, r.bottom - 1}, {r.left, r.top}, {r.right - 1, r.bottom - 1}};
    sink.SetPen(PS_SOLID, 1, RGB(0, 0, 0));
    sink.SetBrush(RGB(0, 0, 0));
    sink.Polygon(black, 3);
    // Both triangles include the diagonal from upper left to lower right, so the one drawn last,
    // the white one, owns it.
    sink.SetPen(PS_SOLID, 1, RGB(255, 255, 255));
    sink.SetBrush(RGB(255, 255, 255));
    sink.Polygon(white, 3);
}

// The outline lies two pixels outside the cell and so covers parts of its neighbours; it has to be
// drawn after all the cells.
void FrameCell(CDrawSink& sink, const CRect& r, COLORREF color)
{
    sink.SetNullBrush();
    sink.SetPen(PS_SOLID, 2, color);
    sink.Rectangle(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
}

// The used-colour mark: a diamond inverted over the cell.
const QImage& UsedMark()
{
    // Built once, on the first use. Pixels up to 3 steps from the centre (6, 6), counted along x
    // plus y, are white and the rest black: under XOR, white inverts what lies below and black
    // leaves it unchanged.
    static const QImage mark = []
    {
        QImage m(13, 13, QImage::Format_RGB32);
        m.fill(Qt::black);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                if (std::abs(x - 6) + std::abs(y - 6) <= 3)
                    m.setPixel(x, y, 0xFFFFFFFF);
        return m;
    }();
    return mark;
}

void XorMark(QPainter& painter, const CRect& r)
{
    // Subtracting 6 puts the mark's centre pixel on the cell's centre. Drawing the mark twice at
    // one place would cancel it, so each cell gets it once per paint.
    const QPoint at((r.left + r.right) / 2 - 6, (r.top + r.bottom) / 2 - 6);
    // The XOR mode must not leak into what the sink draws later with the same painter.
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(at, UsedMark());
    painter.restore();
}

// Remembers a special item's text (ByLayer, ByBlock, ByBoundary) before a refill.
CString SpecialSelection(CComboBoxSuper* combo)
{
    // The text is kept instead of the row, since a refill can move rows. For an ordinary colour,
    // the "more Colors" row or no selection the result is empty, and SelectByPrefix then takes the
    // first row.
    const int sel = combo->currentIndex();
    if (sel < 0)
        return CString();
    const int v = combo->GetItemValue(sel);
    return (v == -1 || v == -2 || v == -3) ? combo->GetLBText(sel) : CString();
}

// Falls back to the first row when the text is empty or not found, and to no selection when the
// combo has no rows.
void SelectByPrefix(CComboBoxSuper* combo, const CString& text)
{
    int i = text.IsEmpty() ? 0 : combo->findText(text.ToQString(), Qt::MatchStartsWith);
    combo->setCurrentIndex(i < 0 ? (combo->count() > 0 ? 0 : -1) : i);
}

// The value tells what a row means: 1 to 255 is a colour index, -1 ByLayer or ByBoundary, -2
// ByBlock and -4 the row for more colours. Rows without a swatch pass -1 as image.
int AddItem(CComboBoxSuper* combo, const CString& name, int value, int image)
{
    const int item = combo->AddString(CString("  ") + name);
    combo->SetItemValue(item, value);
    combo->SetItemImage(item, image);
    return item;
}

QPixmap Swatch(const CCadColorTable& table, int index, int margin, BOOL split)
{
    QPixmap p;
    CDialSelectColor::MakeSwatchBitmap(table, p, index, 20, 20, margin, split);
    return p;
}

// The colour items of a combo after its special items; images from 0 in their order.
void AddColorItems(const CCadColorTable& table, CComboBoxSuper* combo, BOOL all, BOOL fillMarks)
{
    for (int i = 1; i <= 255; ++i)
    {
        const BOOL used = fillMarks ? table.IsFillColorUsed(i) : table.IsColorUsed(i);
        // Colours 1 to 9 are listed in any case; from 10 on, the short list takes only those
        // marked as used.
        if (!all && i >= 10 && !used)
            continue;
        // The list's size before the append is the index of the new image. This keeps rows and
        // swatches in step even when unused colours are skipped.
        const int image = static_cast<int>(combo->GetImageList().size());
        combo->GetImageList().append(Swatch(table, i, 3, TRUE));
        AddItem(combo, CCadColorTable::GetColorName(i, FALSE), i, image);
    }
    if (!all)
        AddItem(combo, CString("more Colors...."), -4, -1);
}
} // namespace

// The dialog keeps a pointer to the table and no copy, so the table must outlive it. A null table
// means the current one.
CDialSelectColor::CDialSelectColor(CCadColorTable* table, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pTable(table ? table : CurrentColorTable())
{
    setWindowTitle(QStringLiteral("Select Color"));
    SetDialogUnitsFont(this);
    setFixedSize(DialogUnitsRect(0, 0, 232, 286).size());
    // Without tracking, Qt reports moves only while a button is held, and the hover frame would
    // not follow the mouse.
    setMouseTracking(true);

    auto label = [this](int id, const char* text, QRect r, Qt::Alignment align = Qt::AlignLeft)
    {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        if (id)
            SetDlgCtrlID(l, id);
        l->setGeometry(r);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    // The frames mark out areas: paintEvent and HitTest read their geometry, which a hidden frame
    // keeps. The visible background frame lets mouse events through, so its double click reaches
    // the dialog.
    auto frame = [this](int id, QRect r, bool hidden)
    {
        auto* fr = new QFrame(this);
        SetDlgCtrlID(fr, id);
        fr->setGeometry(r);
        fr->setAttribute(Qt::WA_TransparentForMouseEvents);
        fr->setVisible(!hidden);
        return fr;
    };
    auto button = [this](int id, const char* text, QRect r)
    {
        QPushButton* b = MakeButton(id, text);
        b->setGeometry(r);
        // Keeps a focused button from taking over Enter, which belongs to OK.
        b->setAutoDefault(false);
        return b;
    };
    label(0, "Custom colors list:", DialogUnitsRect(9, 8, 170, 8));
    frame(IDC_GRID, DialogUnitsRect(9, 20, 212, 90), true);
    label(IDC_INDEX_TEXT, "", DialogUnitsRect(7, 115, 75, 8));
    label(IDC_RGB_TEXT, "", DialogUnitsRect(97, 115, 120, 8), Qt::AlignRight);
    frame(IDC_FIRST_COLORS, DialogUnitsRect(8, 129, 117, 15), true);
    button(IDC_BYLAYER, "By Layer", DialogUnitsRect(132, 129, 42, 13));
    // Lies on the same rectangle as "By Layer"; OnInitDialog shows the two according to separate
    // flags, m_bShowByLayer and m_bFillColorMode.
    button(IDC_BYBOUNDARY, "Da Edge", DialogUnitsRect(132, 129, 42, 13));
    button(IDC_BYBLOCK, "By Block", DialogUnitsRect(176, 129, 42, 13));
    frame(IDC_GREYS, DialogUnitsRect(8, 145, 94, 15), true);
    label(0, "= used color", DialogUnitsRect(25, 165, 75, 8));
    frame(IDC_OLD_COLOR, DialogUnitsRect(170, 167, 48, 30), true);
    frame(IDC_NEW_COLOR, DialogUnitsRect(135, 180, 48, 30), true);
    label(0, "Selected color index:", DialogUnitsRect(8, 184, 92, 8));
    m_pNumber = new QLineEdit(this);
    SetDlgCtrlID(m_pNumber, IDC_NUMBER);
    m_pNumber->setGeometry(DialogUnitsRect(8, 194, 92, 14));
    button(IDC_SAVE, "Save", DialogUnitsRect(13, 220, 50, 14));
    button(IDC_LOAD, "Load", DialogUnitsRect(65, 220, 50, 14));
    button(IDC_RESET, "Reset to default", DialogUnitsRect(118, 220, 100, 14));
    label(0, "Background color :", DialogUnitsRect(10, 250, 70, 8));
    QFrame* bg = frame(IDC_BACKGROUND, DialogUnitsRect(85, 247, 17, 15), false);
    bg->setFrameShape(QFrame::Box);
    label(0, "(double click to select a new color)", DialogUnitsRect(108, 250, 120, 8));
    button(IDOK, "OK", DialogUnitsRect(37, 269, 50, 14))->setDefault(true);
    button(IDCANCEL, "Cancel", DialogUnitsRect(90, 269, 50, 14));
    button(IDHELP, "Help", DialogUnitsRect(169, 269, 50, 14));

    connect(GetDlgItemAs<QPushButton>(IDC_BYLAYER), &QPushButton::clicked, this,
            [this] { m_pNumber->setText(ByLayerName().ToQString()); });
    connect(GetDlgItemAs<QPushButton>(IDC_BYBLOCK), &QPushButton::clicked, this,
            [this] { m_pNumber->setText(ByBlockName().ToQString()); });
    connect(GetDlgItemAs<QPushButton>(IDC_BYBOUNDARY), &QPushButton::clicked, this,
            [this] { m_pNumber->setText(ByBoundaryName().ToQString()); });
    connect(m_pNumber, &QLineEdit::textChanged, this, [this] { Redraw(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(IDC_RESET), &QPushButton::clicked, this,
            [this]
            {
                ResetToDefault();
                Redraw();
            });
    m_crBackground = BackgroundOption(m_nBackgroundKind);
}

// Kind 1 selects the CAM background and all other kinds the CAD one; SetBackgroundOption must
// split them the same way.
COLORREF CDialSelectColor::BackgroundOption(int kind)
{
    return kind == 1 ? g_Opzioni.m_crCamBGColor : g_Opzioni.m_crCadBGColor;
}

void CDialSelectColor::SetBackgroundOption(int kind, COLORREF color)
{
    (kind == 1 ? g_Opzioni.m_crCamBGColor : g_Opzioni.m_crCadBGColor) = color;
}

void CDialSelectColor::ResetToDefault()
{
    m_pTable->ResetToDefault();
    // Reads the stored option again, which also drops a background picked in this run but not yet
    // confirmed.
    m_crBackground = BackgroundOption(m_nBackgroundKind);
}

CRect CDialSelectColor::FrameRect(int id) const
{
    const QWidget* w = GetDlgItem(id);
    if (!w)
        return CRect();
    const QRect g = w->geometry();
    // QRect::right() is the last pixel inside, while a CRect ends one past it, so the far edges
    // are computed from the width and height.
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

// Index -1 means the background box. Indices with no cell, such as 0 or 256, give an empty
// rectangle.
CRect CDialSelectColor::GetCellRect(int index) const
{
    if (index == -1)
        return FrameRect(IDC_BACKGROUND);
    const CRect first = FrameRect(IDC_FIRST_COLORS);
    // One ninth of the first row's width is the cell size for this row and for the greys, so both
    // rows have cells of equal size.
    const int w = first.Width() / 9;
    if (index >= 1 && index <= 9)
        return CRect(first.left + (index - 1) * w, first.top, first.left + index * w - 1, first.top + w - 1);
    if (index >= 250 && index <= 255)
    {
        const CRect greys = FrameRect(IDC_GREYS);
        const int left = greys.left + (index - 250) * w;
        return CRect(left, greys.top, left + w, greys.top + w);
    }
    if (index >= 10 && index <= 249)
    {
        const CRect grid = FrameRect(IDC_GRID);
        const int cw = grid.Width() / 24;
        const int rh = (grid.Height() - kGridGap) / 10;
        // Each column holds ten shades of consecutive index. For index 37 the column is 27 / 10 =
        // 2 and the shade 7, which kShadeRow puts in row 8; being in the lower half, it is moved
        // down by the gap.
        const int column = (index - 10) / 10;
        const int row = kShadeRow[(index - 10) % 10];
        const int left = grid.left + column * cw;
        const int top = grid.top + row * rh + (row >= 5 ? kGridGap : 0);
        return CRect(left, top, left + cw, top + rh);
    }
    return CRect();
}

// Gives 1 to 255 over a colour cell and -1 everywhere else, so callers treat only results above 0
// as a colour.
int CDialSelectColor::HitTest(const CPoint& pt) const
{
    if (FrameRect(IDC_BACKGROUND).PtInRect(pt))
        return -1;
    const CRect grid = FrameRect(IDC_GRID);
    if (grid.PtInRect(pt))
    {
        const int cw = grid.Width() / 24;
        const int rh = (grid.Height() - kGridGap) / 10;
        // A missing or tiny frame gives a cell size of 0, which would otherwise be divided by
        // below.
        if (cw <= 0 || rh <= 0)
            return -1;
        const int column = (pt.x - grid.left) / cw;
        int dy = pt.y - grid.top;
        // Integer division can leave a few pixels over at the right edge, which belong to no
        // column; the row test below does the same for the bottom.
        if (column >= 24)
            return -1;
        // With rows 14 pixels high, offsets 70 to 74 are the gap and hit nothing. Offset 75
        // becomes 70, which is row 5 and shade 1, so in the first column it gives index 11.
        if (dy >= 5 * rh)
        {
            if (dy < 5 * rh + kGridGap)
                return -1;
            dy -= kGridGap;
        }
        const int row = dy / rh;
        if (row >= 10)
            return -1;
        return kRowShade[row] + column * 10 + 10;
    }
    const CRect first = FrameRect(IDC_FIRST_COLORS);
    const int w = first.Width() / 9;
    if (w <= 0)
        return -1;
    if (first.PtInRect(pt))
    {
        const int cell = (pt.x - first.left) / w;
        // The cells are squares of side w; points below them or past the last one are still inside
        // the frame but hit nothing.
        if (cell < 9 && pt.y - first.top < w)
            return cell + 1;
        return -1;
    }
    const CRect greys = FrameRect(IDC_GREYS);
    if (greys.PtInRect(pt))
    {
        const int cell = (pt.x - greys.left) / w;
        if (cell < 6 && pt.y - greys.top < w)
            return cell + 250;
    }
    return -1;
}

// Turns the field's text into m_nResultColor. The special names are compared first, layer and
// boundary both giving -1. A number is held to 0 to 255, so "300" gives 255 and "-5" gives 0;
// empty text, other words and numbers too large to read give 0.
void CDialSelectColor::ParseSelection()
{
    const CString text = CString::FromQString(m_pNumber->text().trimmed());
    if (text == ByBlockName())
        m_nResultColor = -2;
    else if (text == ByLayerName() || text == ByBoundaryName())
        m_nResultColor = -1;
    else
    {
        bool ok = false;
        const long long v = m_pNumber->text().trimmed().toLongLong(&ok);
        m_nResultColor = ok ? static_cast<int>(std::clamp<long long>(v, 0, 255)) : 0;
    }
}

void CDialSelectColor::Redraw()
{
    ParseSelection();
    // Only schedules the painting; the new swatch is drawn later from the m_nResultColor just
    // parsed.
    update();
}

// The inverse of ParseSelection. As -1 has two names, the fill colour mode decides which one is
// written.
void CDialSelectColor::SetNumberText(int index)
{
    if (index == -2)
        m_pNumber->setText(ByBlockName().ToQString());
    else if (index == -1)
        m_pNumber->setText((m_bFillColorMode ? ByBoundaryName() : ByLayerName()).ToQString());
    else
        m_pNumber->setText(QString::number(index));
}

BOOL CDialSelectColor::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    m_nHovered = m_nHighlighted = -1;
    SetNumberText(m_nInitialColor);
    // Read again because the kind may have been set after the constructor ran.
    m_crBackground = BackgroundOption(m_nBackgroundKind);
    GetDlgItem(IDC_BYBLOCK)->setVisible(m_bShowByBlock != FALSE);
    GetDlgItem(IDC_BYLAYER)->setVisible(m_bShowByLayer != FALSE);
    GetDlgItem(IDC_BYBOUNDARY)->setVisible(m_bFillColorMode != FALSE);
    // Setting a text equal to the old one emits no textChanged, so the selection is parsed here in
    // any case.
    Redraw();
    return TRUE;
}

void CDialSelectColor::OnOK()
{
    ParseSelection();
    // ByLayer, ByBlock and ByBoundary are negative and have no entry to mark. The mode chooses
    // between the fill marks and the ordinary ones.
    if (m_nResultColor >= 0)
        m_pTable->MarkColorUsed(m_nResultColor, m_bFillColorMode);
    SetBackgroundOption(m_nBackgroundKind, m_crBackground);
    CContextDialog::OnOK();
}

void CDialSelectColor::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    CPainterSink sink(this);
    const CCadColorTable& t = *m_pTable;
    for (int i = 1; i <= 255; ++i)
    {
        const CRect r = GetCellRect(i);
        // Colour 7 is shown half black and half white instead of by its table value.
        if (i == 7)
            DrawSplitCell(sink, r);
        else
            FillCell(sink, r, t.GetRGB(i));
    }
    // Records what this paint really framed, so that mouseMoveEvent can tell whether another
    // repaint is needed.
    m_nHighlighted = -1;
    if (m_nHovered > 0)
    {
        FrameCell(sink, GetCellRect(m_nHovered), RGB(255, 255, 255));
        m_nHighlighted = m_nHovered;
    }
    // The marks come after the cells and the hover frame, because XOR needs the final pixels under
    // it.
    for (int i = 1; i <= 255; ++i)
        if (m_bFillColorMode ? t.IsFillColorUsed(i) : t.IsColorUsed(i))
            XorMark(sink.Painter(), GetCellRect(i));
    // The legend of the mark, over a grey square.
    const QRect legend = DialogUnitsRect(10, 165, 10, 10);
    // The square has the mark's own 13 pixels a side, so the mark covers it exactly.
    const CRect lr(legend.left(), legend.top(), legend.left() + 13, legend.top() + 13);
    FillCell(sink, CRect(lr.left, lr.top, lr.right - 1, lr.bottom - 1), RGB(128, 128, 128));
    XorMark(sink.Painter(), lr);

    auto swatch = [&](int id, int index)
    {
        const CRect r = FrameRect(id);
        // The index can be negative for the special choices; those show table entry 0.
        if (index == 7)
            DrawSplitCell(sink, r);
        else
            FillCell(sink, CRect(r.left, r.top, r.right - 1, r.bottom - 1), t.GetRGB(index < 0 ? 0 : index));
    };
    // The two swatches overlap, so the order puts the new colour on top of the old one.
    swatch(IDC_OLD_COLOR, m_nInitialColor);
    swatch(IDC_NEW_COLOR, m_nResultColor);
    const CRect bg = FrameRect(IDC_BACKGROUND);
    FillCell(sink, CRect(bg.left + 1, bg.top + 1, bg.right - 2, bg.bottom - 2), m_crBackground);
}

void CDialSelectColor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_nHovered = HitTest(CPoint(p.x(), p.y()));
    // Moving within one cell changes nothing, so neither the texts nor the picture are touched
    // again.
    if (m_nHovered != m_nHighlighted)
    {
        // The frame follows at the next paint; the state does not wait for it.
        m_nHighlighted = m_nHovered > 0 ? m_nHovered : -1;
        update();
        if (m_nHovered > 0)
        {
            const COLORREF c = m_pTable->GetRGB(m_nHovered);
            CString index, rgb;
            index.Format("Color index: %i", m_nHovered);
            rgb.Format("Red, Green, Blue:    %i, %i, %i", static_cast<int>(c & 0xFF),
                       static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
            SetDlgItemText(IDC_INDEX_TEXT, index);
            SetDlgItemText(IDC_RGB_TEXT, rgb);
        }
        else
        {
            SetDlgItemText(IDC_INDEX_TEXT, "");
            SetDlgItemText(IDC_RGB_TEXT, "");
        }
    }
    CContextDialog::mouseMoveEvent(event);
}

void CDialSelectColor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const QPoint p = event->position().toPoint();
        const int index = HitTest(CPoint(p.x(), p.y()));
        if (index > 0)
            m_pNumber->setText(QString::number(index));
    }
    CContextDialog::mousePressEvent(event);
}

void CDialSelectColor::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int index = HitTest(CPoint(p.x(), p.y()));
    // The shades 1 to 9 cannot be edited here. The picker starts from the present shade, and the
    // table changes only if the user accepts.
    if (index >= 10 && index <= 255)
    {
        COLORREF c = m_pTable->GetRGB(index);
        if (AfxChooseColor(&c))
            m_pTable->SetRGB(index, c);
        Redraw();
    }
    else if (index == -1)
    {
        COLORREF c = BackgroundOption(m_nBackgroundKind);
        // The choice waits in m_crBackground, where paintEvent shows it, until OnOK writes it to
        // the options.
        if (AfxChooseColor(&c))
            m_crBackground = c;
        Redraw();
    }
}

void CDialSelectColor::OnSave()
{
    // The path goes in as a folder with a pattern and is used as a file name only after the user
    // has accepted one.
    CString path = g_strUserDataFolder + "*.cco";
    if (AfxChooseSaveFile(&path, kColorFilter, ".cco"))
        m_pTable->SaveToFile(path);
}

void CDialSelectColor::OnLoad()
{
    CString path = g_strUserDataFolder + "*.cco";
    if (AfxChooseOpenFile(&path, kColorFilter))
        m_pTable->LoadFromFile(path);
    // Repaints the cells, whose shades may have come from the file.
    Redraw();
}

BOOL CDialSelectColor::MakeSwatchBitmap(const CCadColorTable& table, QPixmap& bitmap, int index, int width,
                                        int height, int margin, BOOL splitSeven)
{
    // On a size below 1 the function returns FALSE and leaves the caller's bitmap as it was.
    if (width < 1 || height < 1)
        return FALSE;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    // The margin around the swatch shows the window colour, so it blends into a combo's list.
    image.fill(Qc(WindowColorRef()));
    {
        // The inner block ends the sink's life before the image is turned into a pixmap. With a 20
        // by 20 bitmap and a margin of 3 the rectangle runs from 3 to 16.
        CPainterSink sink(&image);
        const CRect r(margin, margin, width - margin - 1, height - margin - 1);
        if (index == 7 && splitSeven)
            DrawSplitCell(sink, r);
        else
        {
            sink.SetPen(PS_SOLID, 1, RGB(0, 0, 0));
            sink.SetBrush(table.GetRGB(index));
            sink.Rectangle(r.left, r.top, r.right, r.bottom);
        }
    }
    bitmap = QPixmap::fromImage(image);
    return bitmap.isNull() ? FALSE : TRUE;
}

// Colour i becomes image i - 1, an order FillAllColorsCombo depends on. Colour 7 is shown by its
// table value here, not split.
void CDialSelectColor::FillSwatchImageList(const CCadColorTable& table, QList<QPixmap>& images)
{
    images.clear();
    for (int i = 1; i <= 255; ++i)
        images.append(Swatch(table, i, 3, FALSE));
}

void CDialSelectColor::FillColorCombo(const CCadColorTable& table, CComboBoxSuper* combo, int layerColor,
                                      BOOL all)
{
    if (!combo)
        return;
    // Must be read before the combo is cleared.
    const CString keep = SpecialSelection(combo);
    // Listeners get no signals from the clearing, the refill or the final selection.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->GetImageList().clear();
    // Colour images from 0 in their order; ByLayer's swatch follows them.
    AddItem(combo, ByLayerName(), -1, -1);
    // Image 6 is the swatch of colour 7. Colours 1 to 9 are always added and images count from 0,
    // so this holds for the short list as well.
    AddItem(combo, ByBlockName(), -2, 6);
    AddColorItems(table, combo, all, FALSE);
    // The layer's swatch goes last so that it does not shift the colour images: with all 255
    // colours listed, it is image 255. Row 0 is ByLayer, added first.
    const int layerImage = static_cast<int>(combo->GetImageList().size());
    combo->GetImageList().append(Swatch(table, layerColor, 3, TRUE));
    combo->SetItemImage(0, layerImage);
    SelectByPrefix(combo, keep);
}

// As FillColorCombo, but for fills: the boundary takes the place of the layer, there is no ByBlock
// row, and the short list follows the fill marks.
void CDialSelectColor::FillFillColorCombo(const CCadColorTable& table, CComboBoxSuper* combo, BOOL all)
{
    if (!combo)
        return;
    const CString keep = SpecialSelection(combo);
    const QSignalBlocker block(combo);
    combo->clear();
    combo->GetImageList().clear();
    AddItem(combo, ByBoundaryName(), -1, -1);
    AddColorItems(table, combo, all, TRUE);
    SelectByPrefix(combo, keep);
}

// Lists only the 255 colours, without special rows, and does not bring back the earlier selection.
void CDialSelectColor::FillAllColorsCombo(const CCadColorTable& table, CComboBoxSuper* combo)
{
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    combo->clear();
    FillSwatchImageList(table, combo->GetImageList());
    for (int i = 1; i <= 255; ++i)
        AddItem(combo, CCadColorTable::GetColorName(i, FALSE), i, i - 1);
}
