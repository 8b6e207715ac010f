/*
 * Lets the user pick one of several candidate objects from a list while the current pick blinks in
 * the drawing view. Opening selects the first row, which loads that object into a private copy,
 * and a timer then redraws the copy in alternating colours. Changing the row swaps the copy;
 * closing stops the timer before the image is removed. The candidates must be set before the
 * dialog runs, since the list is built from them once.
 */
#include "cadeditor/DialSelectObject.h"

#include "cadeditor/DrawingView.h"
#include "drawing/CadObject.h"
#include "drawing/DrawingModel.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/Array.h"
#include "platform/ui/StringTable.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// COLORREF keeps red in its low byte, so 255 is pure red and 65280 (255 << 8) is pure green.
constexpr COLORREF kEvenColour = 255;
constexpr COLORREF kOddColour = 65280;
constexpr int kBlinkLineWeight = 3;
} // namespace

// Ids and types are paired by position, and the surplus of a longer array is ignored. The result
// is a position in ids, not an object id; it is also -1 when OK is pressed with no row selected.
int ChooseSingleObject(CDrawingView* view, const CDWordArray& ids, const CDWordArray& types)
{
    CDialSelectObject dialog(view);
    dialog.m_pView = view;
    for (INT_PTR i = 0; i < ids.GetSize() && i < types.GetSize(); ++i)
    {
        dialog.m_ids.push_back(static_cast<int>(ids[i]));
        dialog.m_types.push_back(static_cast<int>(types[i]));
    }
    return dialog.DoModal() == IDOK ? dialog.m_nResult : -1;
}

CDialSelectObject::CDialSelectObject(QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pHighlight(std::make_unique<CCadObject>()),
      m_pShown(std::make_unique<CCadObject>())
{
    setWindowTitle(QStringLiteral("Select single object :"));
    auto* box = new QVBoxLayout(this);
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setMinimumSize(240, 160);
    box->addWidget(m_pList);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(&m_timer, &QTimer::timeout, this, [this] { OnBlink(); });
}

CDialSelectObject::~CDialSelectObject()
{
    m_timer.stop();
}

BOOL CDialSelectObject::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Out of the way of the drawing.
    move(0, 0);
    m_pList->setHeaderLabels({LoadResString(63213).ToQString(), LoadResString(63214).ToQString()});
    m_pList->setColumnWidth(0, 120);
    m_pList->setColumnWidth(1, 100);
    const size_t n = std::min(m_ids.size(), m_types.size());
    for (size_t i = 0; i < n; ++i)
    {
        CString type;
        GetCadObjectTypeName(&type, m_types[i]);
        CString id;
        id.Format("%li", static_cast<long>(m_ids[i]));
        auto* item = new QTreeWidgetItem(m_pList, {type.ToQString(), id.ToQString()});
        // SelectedIndex reads this index back, so the result does not depend on the row's text.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    // Selecting the row fires OnSelectionChanged, so the highlight is loaded before the first
    // tick.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
    m_timer.start(kBlinkMs);
    return TRUE;
}

int CDialSelectObject::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    return items.isEmpty() ? -1 : items.first()->data(0, Qt::UserRole).toInt();
}

void CDialSelectObject::OnSelectionChanged()
{
    m_nResult = SelectedIndex();
    // Emptied before the view call, so the previous candidate's image is replaced by nothing. The
    // new object is copied in afterwards and first appears on the next tick.
    m_pHighlight->Clear(TRUE, FALSE);
    if (m_pView)
    {
        m_pView->XorReplaceObject(m_pHighlight.get(), m_pShown.get(), TRUE, kEvenColour, kBlinkLineWeight);
        m_pView->RepaintNow();
        CDrawingModel* d = m_pView->ViewModel();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        const CCadObject* o = c && m_nResult >= 0 && m_nResult < static_cast<int>(m_ids.size())
                                  ? c->FindById(m_ids[m_nResult])
                                  : nullptr;
        if (o)
            m_pHighlight->Copy(*o);
    }
    // The next tick counts to 1 and draws green, the one after counts to 2 and draws red.
    m_nBlink = 0;
}

void CDialSelectObject::OnBlink()
{
    if (!m_pView)
        return;
    ++m_nBlink;
    m_pView->XorReplaceObject(m_pHighlight.get(), m_pShown.get(), FALSE,
                              m_nBlink % 2 == 0 ? kEvenColour : kOddColour, kBlinkLineWeight);
    // Flips the flag on the dialog's own copy; the drawing's object keeps its state.
    m_pHighlight->flags ^= CADOBJ_SELECTED;
}

void CDialSelectObject::OnOK()
{
    m_nResult = SelectedIndex();
    EndDialog(IDOK);
}

void CDialSelectObject::done(int result)
{
    m_timer.stop();
    if (m_pView)
    {
        m_pView->XorReplaceObject(m_pHighlight.get(), m_pShown.get(), TRUE, kEvenColour, kBlinkLineWeight);
        m_pView->RepaintNow();
    }
    // Browsing the list has already stored an index, so leaving without OK must reset it.
    if (result != IDOK)
        m_nResult = -1;
    CContextDialog::done(result);
}

void CDialSelectObject::moveEvent(QMoveEvent* event)
{
    CContextDialog::moveEvent(event);
    if (m_pView && isVisible())
        m_pView->RepaintNow();
}
