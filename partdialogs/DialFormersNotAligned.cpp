/*
 * Shows the formers that a set of spars crosses, one checkable row each, and writes the checked
 * ones into the spars as exceptions to the alignment. The range of rows and the initial checks
 * come from the first spar, while storing gives the same list to every spar of the set.
 * m_pProgetto and m_sparIndices have to be filled before the dialog runs, since OnInitDialog
 * builds the rows from them. A changed check or selection only redraws the picture;
 * OnUpdatePreview stores the checks, reapplies the spars and then redraws, and OnOK passes through
 * it too.
 */
#include "partdialogs/DialFormersNotAligned.h"

#include "controls/ChildCadViewer.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "partdialogs/SparPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CDialFormersNotAligned::CDialFormersNotAligned(QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    // These two switches are static, so they act on the viewer class as a whole and not just on
    // this dialog's preview.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    setWindowTitle("Set the Formers not forcing alignment to the spar:");
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    left->addWidget(new QLabel("List of Formers crossed by the Spar:", this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64116).ToQString(),
                              LoadResString(64117).ToQString()});
    const int widths[3] = {60, 60, 90};
    for (int c = 0; c < 3; ++c)
        m_pList->header()->resizeSection(c, widths[c]);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    left->addWidget(m_pList, 1);
    auto* note = new QGroupBox(" Note: ", this);
    auto* nl = new QVBoxLayout(note);
    for (const char* text : {"You can set the check to the Formers that won't force the Spar path to align "
                             "with the Former's contour.",
                             "This is useful for example if the Former shows a cowl or a canopy, but you "
                             "want the spar path to be as "
                             "straight as possibile.",
                             "Not all Formers in list can be checked or the Spar path is undefined"})
    {
        auto* l = new QLabel(text, note);
        l->setWordWrap(true);
        nl->addWidget(l);
    }
    left->addWidget(note);
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    right->addWidget(new QLabel("Preview of the selected Former:", this));
    m_pPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    m_pPreview->setMinimumSize(320, 280);
    right->addWidget(m_pPreview, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* update = MakeButton(IDC_UPDATE, "Update preview pictures");
    update->setDefault(true);
    buttons->addWidget(update);
    buttons->addWidget(MakeButton(IDC_3D, "3D Preview"));
    right->addLayout(buttons);
    right->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));
    connect(update, &QPushButton::clicked, this, [this] { OnUpdatePreview(); });
    connect(GetDlgItemAs<QPushButton>(IDC_3D), &QPushButton::clicked, this,
            [this]
            {
                // The checks are stored and the spars reapplied first, so that the 3D preview is
                // built from what the list shows now.
                OnUpdatePreview();
                if (m_pProgetto)
                    m_pProgetto->Create3DPreviewFormersSpars(nullptr);
            });
    // itemChanged also arrives when a check is toggled. The slot redraws without storing, so the
    // new check has no effect on the spar path until an update.
    connect(m_pList, &QTreeWidget::itemChanged, this, [this] { ShowCurrentFormer(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowCurrentFormer(); });
}

CDialFormersNotAligned::~CDialFormersNotAligned()
{
    // The viewer holds a bare pointer to a drawing this dialog owns. Members are destroyed before
    // the child widgets, so the pointer is cleared while both still exist.
    m_pPreview->m_pDrawing = nullptr;
}

CSpar* CDialFormersNotAligned::FirstSpar() const
{
    // Null without a project or with an empty set; callers test for it before they touch the
    // project.
    return m_pProgetto && !m_sparIndices.empty() ? m_pProgetto->Spars.GetAt(m_sparIndices.front()) : nullptr;
}

BOOL CDialFormersNotAligned::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    const CSpar* first = FirstSpar();
    if (!first)
        return FALSE;
    // Copied before StoreChecks can run, because that overwrites the lists in the spars.
    m_backup = first->ArrayIdOrdinateEccezione;
    m_pPreview->m_pDrawing = m_pDrawing.get();
    CenterWindow();
    FillFormersList();
    // ShowCurrentFormer does nothing until this is set, so it is set once the viewer has its
    // drawing and the rows exist, just before the first picture is drawn.
    m_bReady = true;
    ShowCurrentFormer();
    return TRUE;
}

void CDialFormersNotAligned::FillFormersList()
{
    // setCurrentItem below would otherwise signal a selection change and draw the preview while
    // the list is still being built.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    const CSpar* spar = FirstSpar();
    if (!spar)
        return;
    const COrdinate& formers = m_pProgetto->Formers;
    const bool inch = CDialUnitaMisura().IsInch();
    // The spar's range is clamped to the formers present: a range of -1 to 12 in a project with 10
    // formers gives the indices 0 to 9. If nothing is left of the range, the list stays empty.
    const int from = std::max(spar->IndOrdinataFrom, 0);
    const int to = std::min(spar->IndOrdinataTo, formers.GetSize() - 1);
    const std::vector<int>& ids = spar->ArrayIdOrdinateEccezione;
    for (int i = from; i <= to; ++i)
    {
        const COrdinata* f = formers.GetAt(i);
        // The width is stored as a half, so it is doubled for display. Lengths stay in millimetres
        // and only the text is converted: 254 mm reads "10.00 in".
        const double w = 2 * f->HalfWidthMM, h = f->HeightMM;
        const CString pos =
            inch ? FormatString("%.2lf in", f->PosMM / 25.4) : FormatString("%.0lf mm", f->PosMM);
        const CString size = inch ? FormatString("%.2lf x %.2lf in", w / 25.4, h / 25.4)
                                  : FormatString("%.0lf x %.0lf mm", w, h);
        auto* item = new QTreeWidgetItem(
            QStringList{FormatString("#%i", i + 1).ToQString(), pos.ToQString(), size.ToQString()});
        // The row keeps the index in the project's list, which differs from the row number when
        // the range starts later. With a range from 3, row 0 holds index 3 and reads "#4".
        item->setData(0, Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An Id of a former that no longer exists matches no row, so storing drops it.
        const bool checked = std::find(ids.begin(), ids.end(), f->GetId()) != ids.end();
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        m_pList->addTopLevelItem(item);
    }
    if (m_pList->topLevelItemCount() > 0)
    {
        m_pList->setCurrentItem(m_pList->topLevelItem(0));
        m_pList->scrollToItem(m_pList->topLevelItem(0));
    }
}

// Rebuilds the Id list from the rows, so a former outside the listed range is dropped from it. Ids
// are stored instead of indices, and FillFormersList matches by Id as well. The project must not
// be null here; OnUpdatePreview checks that first.
void CDialFormersNotAligned::StoreChecks()
{
    std::vector<int> ids;
    for (int r = 0; r < m_pList->topLevelItemCount(); ++r)
    {
        const QTreeWidgetItem* item = m_pList->topLevelItem(r);
        if (item->checkState(0) == Qt::Checked)
            if (const COrdinata* f = m_pProgetto->Formers.GetAt(item->data(0, Qt::UserRole).toInt()))
                ids.push_back(f->GetId());
    }
    for (int index : m_sparIndices)
        if (CSpar* s = m_pProgetto->Spars.GetAt(index))
            s->ArrayIdOrdinateEccezione = ids;
}

void CDialFormersNotAligned::OnUpdatePreview()
{
    if (!FirstSpar())
        return;
    StoreChecks();
    CSpars& spars = m_pProgetto->Spars;
    // The flags of all spars are cleared before those of the set are marked; in the reverse order
    // the marks would be lost before ApplyAll runs.
    spars.ClearModifiedFlags();
    for (int index : m_sparIndices)
        if (CSpar* s = spars.GetAt(index))
            s->Modified = 1;
    m_pProgetto->Clear3DLayersFrom(10);
    spars.ApplyAll(*m_pProgetto, TRUE, m_pProgetto->FAST_SPAR_PREVIEW ? TRUE : FALSE);
    ShowCurrentFormer();
}

void CDialFormersNotAligned::ShowCurrentFormer()
{
    if (!m_bReady || !m_pList->currentItem())
        return;
    COrdinata* f = m_pProgetto->Formers.GetAt(m_pList->currentItem()->data(0, Qt::UserRole).toInt());
    CGVKCurves* target = m_pDrawing->curves.get();
    if (!f || !target)
        return;
    // The drawing is reused for each former, so the last picture is removed first; otherwise the
    // sections would pile up.
    target->DeleteContents();
    // The preview takes spar Ids, while the dialog holds list indices, so they are translated
    // here. An index without a spar is left out.
    std::vector<int> ids;
    for (int index : m_sparIndices)
        if (const CSpar* s = m_pProgetto->Spars.GetAt(index))
            ids.push_back(s->GetId());
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kSpars] = 1;
    AddSparFormerPreview(target, *m_pProgetto, *f, options, ids);
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

// OK needs at least one unchecked row: with 5 rows and 5 checks the count is 0, the message
// appears and the dialog stays open. An empty list is refused in the same way.
void CDialFormersNotAligned::OnOK()
{
    int unchecked = 0;
    for (int r = 0; r < m_pList->topLevelItemCount(); ++r)
        unchecked += m_pList->topLevelItem(r)->checkState(0) != Qt::Checked;
    if (m_pList->topLevelItemCount() == 0 || unchecked == 0)
    {
        AfxMessageBox(LoadResString(64455), MB_OK | MB_ICONINFORMATION);
        return;
    }
    OnUpdatePreview();
    // FirstSpar is used without a test because rows exist only if FillFormersList found a first
    // spar. The backup now holds the accepted list.
    m_backup = FirstSpar()->ArrayIdOrdinateEccezione;
    EndDialog(IDOK);
}

void CDialFormersNotAligned::OnCancel()
{
    if (m_pProgetto)
        for (int index : m_sparIndices)
            if (CSpar* s = m_pProgetto->Spars.GetAt(index))
                s->ArrayIdOrdinateEccezione = m_backup;
    EndDialog(IDCANCEL);
}

BOOL CDialFormersNotAligned::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Returning TRUE ends the handling of the key here, so Escape resets the viewer and does not
    // close the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}
