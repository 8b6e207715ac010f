/*
 * Edits a linetype record in place while the user types and shows the result in a drawn preview.
 * The record is the master: the edit boxes write to it, the dash and symbol lists are filled again
 * from it, and selecting a row copies that row's text back into the boxes. Two guard flags, one
 * for dashes and one for symbols, break the circle of change signals this would start. Name,
 * description and lineweight are read only on OK, which also checks the record. No snapshot is
 * kept here, so the other edits are in the caller's record before OK is pressed.
 */
#include "cadeditor/DialLineTypeSetting.h"

#include "controls/EditDouble.h"
#include "controls/LineTypePickers.h"
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/String.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "styles/LineType.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// The angle box takes degrees and the record holds radians; for example 90 becomes about 1.5708.
constexpr double kRadPerDeg = 0.017453292519943295;

// A frame that paints itself through the owner.
class CPaintFrame : public QFrame
{
public:
    CPaintFrame(QWidget* parent, std::function<void(QPainter&, const QRect&)> paint)
        : QFrame(parent), m_paint(std::move(paint))
    {
        setFrameShape(QFrame::Box);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class draws the border first, and the owner's function then gets the rectangle
        // inside it, so the picture does not cover the frame.
        QFrame::paintEvent(event);
        QPainter p(this);
        m_paint(p, contentsRect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_paint;
};

// The list texts made here are parsed back into the edit boxes by OnDashSelected, so four decimals
// is the precision of an edited dash: 1.23456 shows as 1.2346, and the next edit of that row
// stores 1.2346.
QString Num(double v)
{
    return FormatString("%.4f", v).ToQString();
}
} // namespace

CLineTypeSymbolPicker& LineTypeSymbolPicker()
{
    // One picker is shared by the whole program and returned by reference, so that other code can
    // install it. While it is empty the Select button stays disabled.
    static CLineTypeSymbolPicker picker;
    return picker;
}

CDialLineTypeSetting::CDialLineTypeSetting(CLineType* linetype, BOOL isNew, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pLineType(linetype)
{
    setWindowTitle(QStringLiteral("Linetype setting"));
    if (m_pLineType)
    {
        // OnOK compares against this name to tell a renamed linetype from one that kept its name
        // and is therefore already in the library.
        m_strStartName = m_pLineType->name;
        if (isNew)
        {
            // A new linetype starts with a usable pattern: the starting point, a pen-down step of
            // 5 and a pen-up step of 5, which gives equal dashes and gaps. Whatever dashes the
            // record had are dropped.
            m_pLineType->dashes.RemoveAll();
            m_pLineType->AddDash(0, 0, 0);
            m_pLineType->AddDash(5, 0, 1);
            m_pLineType->AddDash(5, 0, 0);
        }
    }
    auto edit = [this](int id)
    {
        auto* e = new CEditDouble(this);
        SetDlgCtrlID(e, id);
        return e;
    };
    auto check = [this](int id, const char* text)
    {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetDlgCtrlID(c, id);
        return c;
    };
    auto* box = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, IDC_NAME);
    m_pName->setMaxLength(80);
    m_pDescription = new QLineEdit(this);
    SetDlgCtrlID(m_pDescription, IDC_DESCRIPTION);
    m_pDescription->setMaxLength(120);
    m_pScale = edit(IDC_SCALE);
    m_pLineWeight = edit(IDC_LINEWEIGHT);
    m_pAdjust = check(IDC_ADJUST, "Adjust pattern length");
    top->addWidget(new QLabel(QStringLiteral("Lynetype name :"), this), 0, 0);
    top->addWidget(m_pName, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Description :"), this), 1, 0);
    top->addWidget(m_pDescription, 1, 1, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Scale factor :"), this), 0, 2);
    top->addWidget(m_pScale, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Lineweight ByLineType :"), this), 2, 0);
    top->addWidget(m_pLineWeight, 2, 1);
    top->addWidget(m_pAdjust, 2, 2, 1, 2);
    box->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* dashGroup = new QGroupBox(QStringLiteral(" Line Pattern setting : "), this);
    auto* dashGrid = new QGridLayout(dashGroup);
    m_pSolid = check(IDC_SOLID, "Solid line");
    m_pDashes = new QTreeWidget(this);
    SetDlgCtrlID(m_pDashes, IDC_DASHES);
    m_pPenDown = check(IDC_PEN_DOWN, "PenDown");
    m_pX = edit(IDC_X);
    m_pY = edit(IDC_Y);
    dashGrid->addWidget(m_pSolid, 0, 0, 1, 4);
    dashGrid->addWidget(m_pDashes, 1, 0, 1, 4);
    dashGrid->addWidget(m_pPenDown, 2, 0);
    dashGrid->addWidget(new QLabel(QStringLiteral("X :"), this), 2, 1);
    dashGrid->addWidget(m_pX, 2, 2);
    dashGrid->addWidget(new QLabel(QStringLiteral("Y :"), this), 3, 1);
    dashGrid->addWidget(m_pY, 3, 2);
    dashGrid->addWidget(MakeButton(IDC_ADD_DASH, "Add"), 2, 3);
    dashGrid->addWidget(MakeButton(IDC_REMOVE_DASH, "Remove"), 3, 3);
    auto* length = new QLabel(this);
    SetDlgCtrlID(length, IDC_PATTERN_LENGTH);
    dashGrid->addWidget(length, 4, 0, 1, 4);
    middle->addWidget(dashGroup);

    auto* symbolGroup = new QGroupBox(QStringLiteral(" Symbol patterns setting : "), this);
    auto* symbolGrid = new QGridLayout(symbolGroup);
    m_pSymbols = new QTreeWidget(this);
    SetDlgCtrlID(m_pSymbols, IDC_SYMBOLS);
    // The function reads the name label, which is created a few lines further down. That works
    // because it runs only when the frame is painted, after the constructor has finished. An
    // unknown or empty name leaves the frame white.
    m_pSymbolFrame =
        new CPaintFrame(this,
                        [this](QPainter& p, const QRect& r)
                        {
                            p.fillRect(r, Qt::white);
                            const CSymbol* s =
                                SymbolLibrary().Find(CString::FromQString(m_pSymbolName->text()));
                            if (s)
                                p.drawImage(r.topLeft(), MakeSymbolPreview(*s, r.width(), r.height(), 4));
                        });
    SetDlgCtrlID(m_pSymbolFrame, IDC_SYMBOL_FRAME);
    m_pSymbolFrame->setFixedSize(48, 48);
    m_pSymbolName = new QLabel(this);
    SetDlgCtrlID(m_pSymbolName, IDC_SYMBOL_NAME);
    m_pSymbolScale = edit(IDC_SYMBOL_SCALE);
    m_pDelta = edit(IDC_DELTA);
    m_pOffset = edit(IDC_OFFSET);
    m_pAngle = edit(IDC_ANGLE);
    m_pAlign = check(IDC_ALIGN, "Align symbol to curve tangent");
    symbolGrid->addWidget(m_pSymbols, 0, 0, 1, 4);
    symbolGrid->addWidget(m_pSymbolFrame, 1, 0, 2, 1);
    symbolGrid->addWidget(MakeButton(IDC_SELECT_SYMBOL, "Select ->"), 1, 1);
    symbolGrid->addWidget(m_pSymbolName, 1, 2, 1, 2);
    const std::pair<const char*, CEditDouble*> fields[4] = {{"Symbol scale:", m_pSymbolScale},
                                                            {"Delta :", m_pDelta},
                                                            {"Offset :", m_pOffset},
                                                            {"Angle :", m_pAngle}};
    for (int i = 0; i < 4; ++i)
    {
        // Two fields to a row, each a label and a box: index 0 goes to row 3, columns 0 and 1, and
        // index 3 to row 4, columns 2 and 3.
        symbolGrid->addWidget(new QLabel(QString::fromUtf8(fields[i].first), this), 3 + i / 2, (i % 2) * 2);
        symbolGrid->addWidget(fields[i].second, 3 + i / 2, (i % 2) * 2 + 1);
    }
    symbolGrid->addWidget(m_pAlign, 5, 0, 1, 2);
    symbolGrid->addWidget(MakeButton(IDC_ADD_SYMBOL, "Add"), 5, 2);
    symbolGrid->addWidget(MakeButton(IDC_REMOVE_SYMBOL, "Remove"), 5, 3);
    middle->addWidget(symbolGroup);
    box->addLayout(middle);

    m_pPreview = new CPaintFrame(this, [this](QPainter& p, const QRect& r)
                                 { p.drawImage(r.topLeft(), MakePreview(r.size())); });
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumHeight(120);
    box->addWidget(m_pPreview);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    // Without this, Enter in one of the number boxes could press Add or Remove, as Qt treats
    // buttons in a dialog as auto-default.
    for (int id : {IDC_ADD_DASH, IDC_REMOVE_DASH, IDC_SELECT_SYMBOL, IDC_ADD_SYMBOL, IDC_REMOVE_SYMBOL})
        GetDlgItemAs<QPushButton>(id)->setAutoDefault(false);
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    connect(m_pSolid, &QCheckBox::clicked, this,
            [this]
            {
                // The solid flag must be stored before the controls are updated, because
                // UpdateDashControls reads it from the record. ApplyDashEdits is called for the
                // new pattern length and preview.
                m_pLineType->solid = m_pSolid->isChecked() ? 1 : 0;
                UpdateDashControls();
                ApplyDashEdits();
            });
    connect(m_pAdjust, &QCheckBox::clicked, this,
            [this]
            {
                m_pLineType->adjustPatternLength = m_pAdjust->isChecked() ? 1 : 0;
                ApplyDashEdits();
            });
    connect(m_pPenDown, &QCheckBox::clicked, this, [this] { ApplyDashEdits(); });
    // Unlike the clicked signal of the check boxes, textChanged is also sent when the program sets
    // a value. That is why code filling these boxes clears the guard first.
    for (CEditDouble* e : {m_pX, m_pY})
        connect(e, &QLineEdit::textChanged, this, [this] { ApplyDashEdits(); });
    connect(m_pDashes, &QTreeWidget::itemSelectionChanged, this, [this] { OnDashSelected(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_DASH), &QPushButton::clicked, this, [this] { OnAddDash(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE_DASH), &QPushButton::clicked, this,
            [this] { OnRemoveDash(); });
    connect(m_pAlign, &QCheckBox::clicked, this, [this] { ApplySymbolEdits(); });
    for (CEditDouble* e : {m_pAngle, m_pSymbolScale, m_pDelta, m_pOffset})
        connect(e, &QLineEdit::textChanged, this, [this] { ApplySymbolEdits(); });
    connect(m_pSymbols, &QTreeWidget::itemSelectionChanged, this, [this] { OnSymbolSelected(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_SYMBOL), &QPushButton::clicked, this,
            [this] { OnAddSymbol(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE_SYMBOL), &QPushButton::clicked, this,
            [this] { OnRemoveSymbol(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SELECT_SYMBOL), &QPushButton::clicked, this,
            [this] { OnChooseSymbol(); });
    connect(m_pScale, &QLineEdit::textChanged, this, [this] { OnScaleChanged(); });
}

int CDialLineTypeSetting::SelectedRow(const QTreeWidget* list) const
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    // Returns -1 for no selection and also for several rows, so the callers act only when exactly
    // one row is meant.
    return items.size() == 1 ? list->indexOfTopLevelItem(items.front()) : -1;
}

BOOL CDialLineTypeSetting::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    if (!m_pLineType)
        return FALSE;
    // The signals are already connected, so filling the boxes would write half-loaded values into
    // the record. The guards stay down until the controls are set up.
    m_bDashGuard = m_bSymbolGuard = false;
    m_pName->setText(m_pLineType->name.ToQString());
    m_pName->setEnabled(m_bNameEditable != FALSE);
    m_pDescription->setText(m_pLineType->description.ToQString());
    m_pScale->SetValue(m_pLineType->scale, 2);
    m_pLineWeight->SetValue(m_pLineType->lineweight, 2);
    m_pSolid->setChecked(m_pLineType->solid != 0);
    m_pAdjust->setChecked(m_pLineType->adjustPatternLength != 0);
    m_pDashes->setColumnCount(3);
    m_pDashes->setHeaderLabels(
        {QStringLiteral("PenUp/PenDown"), QStringLiteral("X (>=0)"), QStringLiteral("Y (optional)")});
    m_pDashes->header()->resizeSection(0, 100);
    m_pDashes->header()->resizeSection(1, 80);
    m_pDashes->header()->resizeSection(2, 80);
    m_pDashes->headerItem()->setTextAlignment(1, Qt::AlignRight);
    m_pDashes->headerItem()->setTextAlignment(2, Qt::AlignRight);
    m_pDashes->setRootIsDecorated(false);
    m_pDashes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_bDashGuard = m_bSymbolGuard = true;
    FillDashList(FALSE);
    // FillDashList selects the last row with the guard down, so its handler does not load the
    // boxes. This call does it for the first time.
    OnDashSelected();
    m_pLineType->CalcPatternLength();
    ShowPatternLength();
    if (m_pLineType->symbols.empty())
    {
        // With no symbols yet, the boxes get starting values for the first Add. Scale 1 and
        // spacing 10 are above zero, as OnOK demands for every symbol. The guard is down because
        // setting a box would otherwise call ApplySymbolEdits.
        m_bSymbolGuard = false;
        m_pAngle->SetValue(0, 2);
        m_pOffset->SetValue(0, 2);
        m_pDelta->SetValue(10, 2);
        m_pSymbolScale->SetValue(1, 2);
        m_pAlign->setChecked(true);
        m_bSymbolGuard = true;
    }
    m_pSymbolName->clear();
    FillSymbolList(FALSE);
    GetDlgItem(IDC_SELECT_SYMBOL)->setEnabled(static_cast<bool>(LineTypeSymbolPicker()));
    UpdateSymbolButtons();
    return TRUE;
}

void CDialLineTypeSetting::ShowPatternLength()
{
    // Shows the stored length and does not compute it, so CalcPatternLength must run first after
    // any change to the pattern.
    SetDlgItemText(IDC_PATTERN_LENGTH, FormatString("Pattern length: %.4f", m_pLineType->patternLength));
}

void CDialLineTypeSetting::FillDashList(BOOL keepSelection)
{
    // The old guard value is remembered and put back, not simply set to true, because
    // ApplyDashEdits calls this method with the guard already down and needs it to stay so.
    const bool guard = m_bDashGuard;
    m_bDashGuard = false;
    // Read before the list is cleared, since clearing drops the selection.
    const int keep = SelectedRow(m_pDashes);
    m_pDashes->clear();
    const CVertexList& d = m_pLineType->dashes;
    for (INT_PTR i = 0; i < d.GetSize(); ++i)
    {
        const VERTEX v = *d.GetAt(i);
        const int down = v.flag ? 1 : 0;
        auto* item = new QTreeWidgetItem(
            m_pDashes, {down ? QStringLiteral("PenDown") : QStringLiteral("PenUp"), Num(v.x), Num(v.y)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The pen state is stored as a number beside its text, so OnDashSelected need not compare
        // words.
        item->setData(0, Qt::UserRole, down);
    }
    const int count = m_pDashes->topLevelItemCount();
    // The kept row is used if it still exists, otherwise the last one. With three rows and row 1
    // kept, row 1 is selected again; without keeping, it is row 2, which is the new one after an
    // Add.
    const int row = keepSelection && keep >= 0 && keep < count ? keep : count - 1;
    if (row >= 0)
    {
        m_pDashes->setCurrentItem(m_pDashes->topLevelItem(row));
        m_pDashes->topLevelItem(row)->setSelected(true);
    }
    m_bDashGuard = guard;
    UpdateDashControls();
}

void CDialLineTypeSetting::UpdateDashControls()
{
    const bool dashed = m_pLineType->solid == 0;
    for (QWidget* w :
         {static_cast<QWidget*>(m_pDashes), GetDlgItem(IDC_ADD_DASH), static_cast<QWidget*>(m_pPenDown),
          static_cast<QWidget*>(m_pX), static_cast<QWidget*>(m_pY)})
        w->setEnabled(dashed);
    // Row 0 is the starting point of the pattern and cannot be removed, so the button needs a
    // selected row above 0. OnRemoveDash makes the same test.
    GetDlgItem(IDC_REMOVE_DASH)->setEnabled(dashed && SelectedRow(m_pDashes) > 0);
}

void CDialLineTypeSetting::OnDashSelected()
{
    UpdateDashControls();
    const int row = SelectedRow(m_pDashes);
    // The controls are updated in any case, but the boxes are loaded only when the user changed
    // the selection. While the guard is down the list is being refilled, and loading would
    // overwrite the text the user is typing.
    if (row < 0 || !m_bDashGuard)
        return;
    m_bDashGuard = false;
    QTreeWidgetItem* item = m_pDashes->topLevelItem(row);
    m_pPenDown->setChecked(item->data(0, Qt::UserRole).toInt() != 0);
    m_pX->SetValue(item->text(1).toDouble(), 4);
    m_pY->SetValue(item->text(2).toDouble(), 4);
    m_bDashGuard = true;
}

void CDialLineTypeSetting::ApplyDashEdits()
{
    if (!m_bDashGuard)
        return;
    m_bDashGuard = false;
    const int row = SelectedRow(m_pDashes);
    if (row >= 0 && row < m_pLineType->dashes.GetSize())
    {
        VERTEX& v = *m_pLineType->dashes.GetAt(row);
        // The first row is the starting point and its X stays 0 whatever is typed. In the other
        // rows a negative X loses its sign, so -5 is stored as 5. Y may be negative.
        v.x = row == 0 ? 0.0 : std::fabs(m_pX->GetValue());
        v.y = m_pY->GetValue();
        v.flag = m_pPenDown->isChecked() ? 1 : 0;
        // Refills the whole list but keeps the row, so the next keystroke goes to the same dash.
        // The guard is down here, which leaves the box being typed in as it is.
        FillDashList(TRUE);
    }
    // Runs even without a selected dash, because the solid and adjust check boxes come here just
    // for the length and the preview.
    m_pLineType->CalcPatternLength();
    ShowPatternLength();
    m_bDashGuard = true;
    update();
    m_pPreview->update();
}

void CDialLineTypeSetting::OnAddDash()
{
    // The new dash takes the values now in the boxes, with X made positive as in ApplyDashEdits.
    // Its row becomes the selected one, so further typing changes the new dash.
    m_pLineType->AddDash(std::fabs(m_pX->GetValue()), m_pY->GetValue(), m_pPenDown->isChecked() ? 1 : 0);
    FillDashList(FALSE);
    m_pLineType->CalcPatternLength();
    ShowPatternLength();
    m_pPreview->update();
}

void CDialLineTypeSetting::OnRemoveDash()
{
    const int row = SelectedRow(m_pDashes);
    if (row <= 0)
        return;
    m_pLineType->dashes.RemoveAt(row);
    FillDashList(FALSE);
    m_pLineType->CalcPatternLength();
    ShowPatternLength();
    m_pPreview->update();
}

// Filling changes the selection and so would trigger OnSymbolSelected. The guard is put back to
// its earlier value, as in FillDashList, because ApplySymbolEdits calls this with the guard down.
void CDialLineTypeSetting::FillSymbolList(BOOL keepSelection)
{
    const bool guard = m_bSymbolGuard;
    m_bSymbolGuard = false;
    FillLineTypeSymbolList(m_pSymbols, *m_pLineType, true, keepSelection != FALSE);
    m_bSymbolGuard = guard;
}

void CDialLineTypeSetting::UpdateSymbolButtons()
{
    GetDlgItem(IDC_REMOVE_SYMBOL)->setEnabled(SelectedRow(m_pSymbols) >= 0);
    // Add works from the name in the label, so it needs a chosen or selected symbol first. Remove
    // needs exactly one selected row.
    GetDlgItem(IDC_ADD_SYMBOL)->setEnabled(!m_pSymbolName->text().isEmpty());
}

void CDialLineTypeSetting::OnSymbolSelected()
{
    UpdateSymbolButtons();
    const int row = SelectedRow(m_pSymbols);
    if (row < 0 || !m_bSymbolGuard)
        return;
    m_bSymbolGuard = false;
    QTreeWidgetItem* item = m_pSymbols->topLevelItem(row);
    m_pAlign->setChecked(item->data(0, Qt::UserRole).toInt() != 0);
    // The picture is drawn from the label's text, so it has to be repainted when that text
    // changes.
    if (m_pSymbolName->text() != item->text(0))
    {
        m_pSymbolName->setText(item->text(0));
        m_pSymbolFrame->update();
    }
    m_pSymbolScale->SetValue(item->text(1).toDouble(), 4);
    m_pDelta->SetValue(item->text(2).toDouble(), 4);
    m_pOffset->SetValue(item->text(3).toDouble(), 4);
    // ApplySymbolEdits takes this box as degrees, so column 4 of the list must hold degrees as
    // well.
    m_pAngle->SetValue(item->text(4).toDouble(), 4);
    m_bSymbolGuard = true;
    UpdateSymbolButtons();
}

void CDialLineTypeSetting::ApplySymbolEdits()
{
    if (!m_bSymbolGuard)
        return;
    m_bSymbolGuard = false;
    const int row = SelectedRow(m_pSymbols);
    // The row number is used as an index into the record's symbols, so the list must keep their
    // order and count.
    if (row >= 0 && row < static_cast<int>(m_pLineType->symbols.size()))
    {
        CLineTypeSymbol& e = *m_pLineType->symbols[static_cast<size_t>(row)];
        e.angle = m_pAngle->GetValue() * kRadPerDeg;
        // Offset, spacing and scale lose their sign, while the angle keeps it. Zero is still
        // accepted while typing; OnOK is where a scale or spacing of zero is refused.
        e.offset = std::fabs(m_pOffset->GetValue());
        e.spacing = std::fabs(m_pDelta->GetValue());
        e.scale = std::fabs(m_pSymbolScale->GetValue());
        e.align = m_pAlign->isChecked() ? 1 : 0;
        FillSymbolList(TRUE);
        m_pLineType->CalcPatternLength();
        ShowPatternLength();
    }
    m_bSymbolGuard = true;
    UpdateSymbolButtons();
    update();
    m_pPreview->update();
}

void CDialLineTypeSetting::OnAddSymbol()
{
    const CString name = CString::FromQString(m_pSymbolName->text());
    CLineTypeSymbol* e = m_pLineType->AddSymbol();
    const CSymbol* s = SymbolLibrary().Find(name);
    // The linetype gets its own clone of the library symbol. A name the library does not know
    // gives an empty symbol that still carries the name, so the row stays recognisable in the
    // list.
    e->symbol = s ? s->Clone() : std::make_unique<CSymbol>();
    if (!s)
        e->symbol->name = name;
    e->scale = std::fabs(m_pSymbolScale->GetValue());
    e->offset = std::fabs(m_pOffset->GetValue());
    e->spacing = std::fabs(m_pDelta->GetValue());
    e->angle = m_pAngle->GetValue() * kRadPerDeg;
    e->align = m_pAlign->isChecked() ? 1 : 0;
    FillSymbolList(FALSE);
    const int last = m_pSymbols->topLevelItemCount() - 1;
    // The guard is down while the new row is selected, so its formatted text does not replace what
    // is in the boxes.
    m_bSymbolGuard = false;
    m_pSymbols->clearSelection();
    if (last >= 0)
    {
        m_pSymbols->setCurrentItem(m_pSymbols->topLevelItem(last));
        m_pSymbols->topLevelItem(last)->setSelected(true);
    }
    m_bSymbolGuard = true;
    UpdateSymbolButtons();
    // Recalculates the pattern length and redraws the preview. It does the length only with a row
    // selected, so the selection above must come first.
    ApplySymbolEdits();
}

void CDialLineTypeSetting::OnRemoveSymbol()
{
    const int row = SelectedRow(m_pSymbols);
    // The row is checked against the record and not just the list, because it is used to erase
    // from the record.
    if (row < 0 || row >= static_cast<int>(m_pLineType->symbols.size()))
        return;
    m_pLineType->symbols.erase(m_pLineType->symbols.begin() + row);
    FillSymbolList(FALSE);
    UpdateSymbolButtons();
    ApplySymbolEdits();
}

void CDialLineTypeSetting::OnChooseSymbol()
{
    CString name;
    if (!LineTypeSymbolPicker() || !LineTypeSymbolPicker()(this, &name))
        return;
    // A pick changes the label and the small picture, and gives the name that the next Add uses.
    // The selected row keeps the symbol it has, as ApplySymbolEdits writes just the numbers and
    // the align flag.
    m_pSymbolName->setText(name.ToQString());
    ApplySymbolEdits();
    m_pSymbolFrame->update();
}

void CDialLineTypeSetting::OnScaleChanged()
{
    const double v = m_pScale->GetValue();
    // A value below 0.01 counts as 1, which also covers text still being typed: on the way to 0.5
    // the box reads 0 at first, and the preview uses 1 until the 5 is there. The box itself is not
    // changed.
    m_pLineType->scale = v < 0.01 ? 1.0 : v;
    m_pPreview->update();
}

QImage CDialLineTypeSetting::MakePreview(const QSize& size) const
{
    // An image of zero width or height would be null in Qt and could not be painted on, so at
    // least one pixel is kept.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!m_pLineType)
        return image;
    // The edited record keeps its name: the preview holds a copy, named when it has none.
    std::unique_ptr<CLineType> copy = m_pLineType->Clone();
    if (copy->name.IsEmpty())
        copy->name = "Pippo";
    CLineTypeTable table;
    table.AddOwned(copy);
    CGVKCurves curves;
    CCadObject* circle = curves.AddNew();
    circle->SetCircle(GeoPoint{-50, 100}, 90);
    CCadObject* rect = curves.AddNew();
    rect->BeginPolyline(100, 10);
    rect->AppendPoint(410, 10);
    rect->AppendPoint(410, 190);
    rect->AppendPoint(100, 190);
    rect->AppendPoint(100, 10);
    CCadObject* line = curves.AddNew();
    line->SetLine(VERTEX{150, 100, 1}, VERTEX{450, 100, 1}, CAD_OBJ_LINE);
    // Linetype 0 refers to the copy placed in the local table above, so the shapes are drawn with
    // the edited pattern and not with one from the library.
    for (CCadObject* o : {circle, rect, line})
        o->linetype = 0;
    curves.RecalcExtents(FALSE);
    CRectD extents;
    curves.GetExtents(&extents, FALSE);
    // A margin of five percent on each side. The shapes span x from -140 to 450 and y from 10 to
    // 190, so the margins are 29.5 and 9.
    const double gx = extents.Width() * 0.05, gy = extents.Height() * 0.05;
    CRectD grown = extents;
    grown.InflateRect(gx, gy);
    CViewMapping mapping;
    mapping.ZoomToRect(CRect(0, 0, size.width(), size.height()), grown, TRUE, 0);
    CPainterSink sink(&image);
    CCadDC dc;
    // The context holds pointers to local objects, so the sink, mapping, table and rectangle must
    // all live until EndDraw.
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.linetypes = &table;
    dc.hatches = &HatchLibrary();
    dc.forcedColor = 0;
    dc.reservedFactor = m_dPreviewScale;
    dc.visibleArea = &grown;
    dc.BeginDraw();
    curves.Draw(&dc);
    dc.EndDraw();
    return image;
}

void CDialLineTypeSetting::OnOK()
{
    if (!m_pLineType)
        return;
    // The values are written before they are checked, so a refused OK leaves them in the record
    // while the dialog stays open. The scale is missing here because OnScaleChanged has already
    // stored it.
    m_pLineType->name = CString::FromQString(m_pName->text());
    m_pLineType->description = CString::FromQString(m_pDescription->text());
    m_pLineType->lineweight = m_pLineWeight->GetValue();
    m_pLineType->solid = m_pSolid->isChecked() ? 1 : 0;
    m_pLineType->adjustPatternLength = m_pAdjust->isChecked() ? 1 : 0;
    if (m_pLineType->name.IsEmpty())
    {
        AfxMessageBox("Linetype name missing", MB_ICONERROR);
        m_pName->setFocus();
        return;
    }
    // The library is searched only when the name differs from the one at opening, ignoring case.
    // Otherwise a linetype already in the library would clash with itself: Dash may become DASH
    // without a message.
    if (m_pLineType->name.ToQString().compare(m_strStartName.ToQString(), Qt::CaseInsensitive) != 0 &&
        LineTypeLibrary().FindIndex(m_pLineType->name) >= 0)
    {
        AfxMessageBox("A Linetype with this name already exists.", MB_ICONERROR);
        m_pName->setFocus();
        return;
    }
    for (const auto& e : m_pLineType->symbols)
    {
        // The boxes store absolute values, so a value this small means zero and a negative one
        // cannot come from them. The first symbol that fails stops the OK.
        if (e->scale < 1e-7)
        {
            AfxMessageBox("A symbol with scale = 0 is included", MB_ICONERROR);
            return;
        }
        if (e->spacing < 1e-7)
        {
            AfxMessageBox("A symbol with spacing = 0 is included", MB_ICONERROR);
            return;
        }
    }
    // The test below needs a length that matches the record as just written, including the solid
    // and adjust flags.
    m_pLineType->CalcPatternLength();
    // A dashed line with almost no length is allowed, but only if the user says yes; any other
    // answer keeps the dialog open. Solid lines and patterns without dashes are not asked about.
    if (!m_pLineType->solid && m_pLineType->dashes.GetSize() > 0 &&
        m_pLineType->patternLength < 10 * CadTolerance() &&
        AfxMessageBox(
            "The pattern length is null, the line will not be rendered. Do you confirm this setting?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
