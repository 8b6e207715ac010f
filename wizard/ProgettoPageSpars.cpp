/*
 * Runs the page that lists the spars and formers of the project, changes the spars and previews
 * the selected former. Adding, modifying and cloning each build an EditorRequest and go through
 * RunEditor, which runs a modal editor, applies the spars to the formers again and, on IDOK,
 * refreshes the page with AfterChange. Deleting changes the Spars list directly, then takes the
 * same two steps, ApplySpars before AfterChange. The selections in the two lists are the shared
 * state: UpdatePreview and UpdateButtons read them, so the lists are filled before either is
 * called.
 */
#include "wizard/ProgettoPageSpars.h"

#include "controls/ChildCadViewer.h"
#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "partdialogs/DialPreviewCustomization.h"
#include "partdialogs/DialShapedSpar.h"
#include "partdialogs/DialSpar.h"
#include "partdialogs/DialSparsWizard.h"
#include "partdialogs/SparPreview.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/PagePreview.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// The project keeps millimetres and this factor serves display only: 25.4 mm shows as 1.00 in.
constexpr double kInchPerMM = 0.03937007874015748;
constexpr int kPictureSize = 90;

// Holds the one runner shared by all pages of this class. It is created empty on the first call,
// and the reference lets SetEditorRunner replace it.
CProgettoPageSpars::EditorRunner& RunnerHook()
{
    static CProgettoPageSpars::EditorRunner runner;
    return runner;
}

// Picks the dialog for the request, hands it the project and returns its DoModal result. A request
// with an unknown editor gives IDCANCEL, so RunEditor does not refresh the page.
INT_PTR RunDefaultEditor(const CProgettoPageSpars::EditorRequest& r, CProgetto& project,
                         CPreviewCustomization& options, QWidget* parent)
{
    if (r.editor == CProgettoPageSpars::kSparsWizard)
    {
        CDialSparsWizard wizard(options, parent);
        wizard.m_pProgetto = &project;
        wizard.m_nLayout = r.preset;
        return wizard.DoModal();
    }
    if (r.editor == CProgettoPageSpars::kShapedHor || r.editor == CProgettoPageSpars::kShapedVert)
    {
        CDialShapedSpar dialog(r.editor == CProgettoPageSpars::kShapedHor ? CDialShapedSpar::kHorizontal
                                                                          : CDialShapedSpar::kVertical,
                               options, parent);
        dialog.m_pProgetto = &project;
        dialog.m_nPreset = r.preset;
        // An index of 0 or more makes the dialog edit that spar; a negative one leaves the
        // dialog's own default for m_bNewSpar.
        if (r.sparIndex >= 0)
        {
            dialog.m_bNewSpar = 0;
            dialog.m_nSparIndex = r.sparIndex;
        }
        return dialog.DoModal();
    }
    if (r.editor != CProgettoPageSpars::kSparDialog)
        return IDCANCEL;
    CDialSpar dialog(options, parent);
    dialog.m_pProgetto = &project;
    dialog.m_nPreset = r.preset;
    // The dialog takes a copy, so the spar behind cloneOf is not changed by the editing.
    if (r.cloneOf)
        dialog.m_spar.CopyFrom(*r.cloneOf);
    if (r.sparIndex >= 0)
    {
        dialog.m_bNewSpar = 0;
        dialog.m_nSparIndex = r.sparIndex;
    }
    return dialog.DoModal();
}

// Preset pictures: the fuselage section and the spars of the preset in a 0..1 frame
// (x right, y down); shape 0 a rectangle, 1 a triangle on the outer corner, 2 a plate.
struct Mark
{
    // x and y give the top left corner as fractions of the picture side: 0.2 lands on pixel 18 of
    // 90.
    double x, y, w, h;
    int shape;
};

// The case numbers are the rows of the type list. They must agree with the order of kPresetNames
// and with the ranges in OnAddSparOfType, or a picture would stand for another editor or name.
std::vector<Mark> PresetMarks(int preset)
{
    const double s = 0.09;
    switch (preset)
    {
    case 0:
        // Right-hand marks mirror the left ones: 0.71 plus the side 0.09 ends at 0.8, as far from
        // the right edge as 0.2 is from the left.
        return {{0.2, 0.2, s, s, 0}, {0.71, 0.2, s, s, 0}};
    case 1:
        return {{0.2, 0.71, s, s, 0}, {0.71, 0.71, s, s, 0}};
    case 2:
        return {{0.2, 0.2, 0.12, 0.12, 1}, {0.68, 0.2, 0.12, 0.12, 1}};
    case 3:
        return {{0.2, 0.68, 0.12, 0.12, 1}, {0.68, 0.68, 0.12, 0.12, 1}};
    case 4:
        return {{0.25, 0.2, s, s, 0}, {0.4, 0.2, s, s, 0}, {0.55, 0.2, s, s, 0}, {0.7, 0.2, s, s, 0}};
    case 5:
        return {{0.25, 0.71, s, s, 0}, {0.4, 0.71, s, s, 0}, {0.55, 0.71, s, s, 0}, {0.7, 0.71, s, s, 0}};
    case 6:
        return {{0.2, 0.3, s, s, 0},  {0.2, 0.48, s, s, 0},  {0.2, 0.66, s, s, 0},
                {0.71, 0.3, s, s, 0}, {0.71, 0.48, s, s, 0}, {0.71, 0.66, s, s, 0}};
    case 7:
    case 8:
    {
        std::vector<Mark> m;
        for (int i = 0; i < 8; ++i)
        {
            // Eight marks stand 45 degrees apart on a circle of radius 0.28. Taking off s / 2
            // turns a centre into a top left corner: for preset 7 and i = 0 the centre is (0.5,
            // 0.22), as y runs down, and the corner (0.455, 0.175).
            const double a = (preset == 7 ? -M_PI / 2 : M_PI / 2) + i * M_PI / 4;
            m.push_back({0.5 + 0.28 * std::cos(a) - s / 2, 0.5 + 0.28 * std::sin(a) - s / 2, s, s, 0});
        }
        return m;
    }
    case 9:
        return {{0.32, 0.2, s, s, 0}, {0.59, 0.2, s, s, 0}};
    case 10:
        return {{0.32, 0.71, s, s, 0}, {0.59, 0.71, s, s, 0}};
    case 11:
        return {{0.2, 0.46, s, s, 0}, {0.71, 0.46, s, s, 0}};
    case 12:
        // The height 0.0 of the last mark is meant for PresetPicture, which draws it as a dashed
        // line from x 0.2 to 0.8 and not as a rectangle.
        return {{0.2, 0.46, s, s, 0}, {0.71, 0.46, s, s, 0}, {0.2, 0.5, 0.6, 0.0, 2}};
    case 13:
        // 0.455 is 0.5 less half of 0.09, which centres the square.
        return {{0.455, 0.2, s, s, 0}};
    case 14:
        return {{0.455, 0.71, s, s, 0}};
    case 15:
        return {{0.47, 0.2, 0.06, 0.3, 2}};
    case 16:
        return {{0.47, 0.5, 0.06, 0.3, 2}};
    case 17:
        return {{0.2, 0.47, 0.3, 0.06, 2}};
    case 18:
        return {{0.5, 0.47, 0.3, 0.06, 2}};
    default:
        return {};
    }
}

QPixmap PresetPicture(int preset)
{
    QPixmap pix(kPictureSize, kPictureSize);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = kPictureSize;
    // The two presets with marks on a circle get a round section, the others a rectangle with
    // rounded corners.
    const bool around = preset == 7 || preset == 8;
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.setBrush(QColor(255, 235, 180));
    if (around)
        p.drawEllipse(QRectF(0.15 * k, 0.15 * k, 0.7 * k, 0.7 * k));
    else
        p.drawRoundedRect(QRectF(0.15 * k, 0.15 * k, 0.7 * k, 0.7 * k), 0.12 * k, 0.12 * k);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 0, 0));
    for (const Mark& m : PresetMarks(preset))
    {
        const QRectF r(m.x * k, m.y * k, m.w * k, m.h * k);
        if (m.shape == 1)
        {
            // The right angle on the corner nearer the outline.
            const bool left = m.x < 0.5, top = m.y < 0.5;
            QPainterPath path;
            const QPointF corner(left ? r.left() : r.right(), top ? r.top() : r.bottom());
            path.moveTo(corner);
            path.lineTo(left ? r.right() : r.left(), corner.y());
            path.lineTo(corner.x(), top ? r.bottom() : r.top());
            path.closeSubpath();
            p.drawPath(path);
        }
        else if (m.shape == 2 && m.h <= 0.0)
        {
            p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
            p.drawLine(QPointF(m.x * k, m.y * k), QPointF((m.x + m.w) * k, m.y * k));
            // The black pen is put back for the marks that follow.
            p.setPen(QPen(Qt::black, 1));
        }
        else
            p.drawRect(r);
    }
    return pix;
}

// String ids by preset number. Too many entries would not compile, but too few would leave zeros
// at the end, so a new preset needs its name here as well.
constexpr UINT kPresetNames[CProgettoPageSpars::kPresetCount] = {
    64192, 64193, 64194, 64195, 64196, 64197, 64198, 64199, 64200, 64201,
    64202, 64203, 64400, 64401, 64402, 64481, 64482, 64534, 64535};

// String ids by TipoPosizionamento, 0 to 12. The last four, for kinds 9 to 12, are the same
// strings as those of presets 15 to 18, the shaped spars.
constexpr UINT kKindNames[13] = {64182, 64183, 64184, 64185, 64186, 64187, 64188,
                                 64403, 64404, 64481, 64482, 64534, 64535};

// Icons 147, 148, 149 of the section shapes, drawn in code.
QIcon ShapeIcon(int image)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(QColor(200, 0, 0));
    if (image == 0)
        p.drawRect(3, 3, 10, 10);
    else if (image == 2)
        p.drawEllipse(2, 3, 12, 10);
    else
        p.drawPolygon(QPolygon({QPoint(3, 13), QPoint(3, 3), QPoint(13, 13)}));
    return QIcon(pix);
}

// Selects the remembered row again after a refill, or the nearest one left: if row 4 of five was
// deleted, row 3 is taken. A remembered -1 becomes 0, so a list with rows ends up with a
// selection.
void SelectRow(QTreeWidget* list, int remembered)
{
    // An empty list must leave here, since the upper limit below would be -1 and std::clamp needs
    // it not to be under the lower one.
    if (list->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* item = list->topLevelItem(std::clamp(remembered, 0, list->topLevelItemCount() - 1));
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

int SelectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}
} // namespace

// The runner replaces the dialogs for all pages of this class, not for one object. Passing an
// empty runner brings RunDefaultEditor back, because RunEditor tests the hook on each run.
void CProgettoPageSpars::SetEditorRunner(EditorRunner runner)
{
    RunnerHook() = std::move(runner);
}

CProgettoPageSpars::CProgettoPageSpars()
    : CProgettoPageBase(IDD, "13 - Spars setting:"), m_pDrawing(std::make_unique<CCadDrawing>())
{
    m_pDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    m_previewOptions.Switches[CPreviewCustomization::kFormers] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kUpperSheetings] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kLowerSheetings] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kSideSheetings] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kSpars] = 1;
    m_previewOptions.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = -1;
    m_previewOptions.Switches[CPreviewCustomization::kBoxes] = -1;
    // These two are static members of the viewer class, so the values set here hold for other
    // viewers too.
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;

    auto button = [&](QWidget* parent, int id, const char* text, UINT icon)
    {
        auto* b = new CColorButton(parent);
        b->setText(text);
        b->SetIcon(icon, 0);
        b->SetFlat(FALSE);
        SetDlgCtrlID(b, id);
        return b;
    };
    auto* grid = new QGridLayout(Body());
    auto* sparsBox = new QGroupBox(" Spars : ", Body());
    SetDlgCtrlID(sparsBox, IDC_SPARS_GROUP);
    auto* sg = new QGridLayout(sparsBox);
    sg->addWidget(new QLabel("Applied spars list :", sparsBox), 0, 0);
    m_pSpars = new QTreeWidget(sparsBox);
    SetDlgCtrlID(m_pSpars, IDC_SPARS);
    m_pSpars->setColumnCount(4);
    m_pSpars->setHeaderLabels({LoadResString(64180).ToQString(), LoadResString(64179).ToQString(),
                               LoadResString(64117).ToQString(), LoadResString(64181).ToQString()});
    const int sparWidths[4] = {120, 120, 80, 100};
    for (int c = 0; c < 4; ++c)
        m_pSpars->header()->resizeSection(c, sparWidths[c]);
    m_pSpars->setMinimumWidth(430);
    sg->addWidget(m_pSpars, 1, 0, 6, 1);
    const struct
    {
        int id;
        const char* text;
        UINT icon;
    } buttons[5] = {{IDC_ADD_GENERIC, "Add a generic spar", kIconAdd},
                    {IDC_MODIFY, "Modify selected spar", kIconEdit},
                    {IDC_CLONE, "Clone and Modify selected spar", kIconClone},
                    {IDC_DELETE, "Delete selected spar", kIconRemove},
                    {IDC_DELETE_ALL, "Delete ALL spars", kIconRemove}};
    for (int b = 0; b < 5; ++b)
        sg->addWidget(button(sparsBox, buttons[b].id, buttons[b].text, buttons[b].icon), 1 + b, 1);
    sg->addWidget(button(sparsBox, IDC_ADD_TYPE,
                         "Add a spar of  type selected in the below list (or double click it)", kIconAdd),
                  0, 2);
    m_pTypes = new QListWidget(sparsBox);
    SetDlgCtrlID(m_pTypes, IDC_TYPES);
    m_pTypes->setViewMode(QListView::IconMode);
    m_pTypes->setIconSize(QSize(kPictureSize, kPictureSize));
    m_pTypes->setResizeMode(QListView::Adjust);
    m_pTypes->setMovement(QListView::Static);
    m_pTypes->setWordWrap(true);
    m_pTypes->setGridSize(QSize(kPictureSize + 40, kPictureSize + 44));
    m_pTypes->setSelectionMode(QAbstractItemView::SingleSelection);
    sg->addWidget(m_pTypes, 1, 2, 6, 1);
    sg->setColumnStretch(2, 1);
    grid->addWidget(sparsBox, 0, 0);

    auto* previewBox = new QGroupBox(" Formers preview: ", Body());
    SetDlgCtrlID(previewBox, IDC_PREVIEW_GROUP);
    auto* pg = new QGridLayout(previewBox);
    auto* formersLabel = new QLabel("Formers list :", previewBox);
    SetDlgCtrlID(formersLabel, IDC_FORMERS_LABEL);
    pg->addWidget(formersLabel, 0, 0);
    pg->addWidget(button(previewBox, IDC_CUSTOMIZE, "Preview custom.", kIconWeight), 0, 1);
    pg->addWidget(button(previewBox, IDC_3D, "3D Preview", kIcon3D), 0, 2);
    m_pFormers = new QTreeWidget(previewBox);
    SetDlgCtrlID(m_pFormers, IDC_FORMERS);
    m_pFormers->setColumnCount(3);
    m_pFormers->setHeaderLabels({LoadResString(64115).ToQString(), LoadResString(64116).ToQString(),
                                 LoadResString(64178).ToQString()});
    const int formerWidths[3] = {60, 80, 100};
    for (int c = 0; c < 3; ++c)
        m_pFormers->header()->resizeSection(c, formerWidths[c]);
    pg->addWidget(m_pFormers, 1, 0, 1, 3);
    m_pPreview = MakePagePreview(previewBox, IDC_PREVIEW);
    pg->addWidget(m_pPreview, 0, 3, 2, 1);
    pg->setColumnStretch(3, 1);
    grid->addWidget(previewBox, 1, 0);
    grid->setRowStretch(1, 1);
    for (QTreeWidget* list : {m_pSpars, m_pFormers})
    {
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        // One handler serves both lists, since the preview depends on the selected former as well
        // as on the selected spar. The fill methods block these signals and leave the redraw to
        // their callers.
        connect(list, &QTreeWidget::itemSelectionChanged, this,
                [this]
                {
                    UpdatePreview();
                    UpdateButtons();
                });
    }
    // The buttons are found by id, so they must have been created with their ids before the calls
    // below.
    auto clicked = [this](int id, void (CProgettoPageSpars::*handler)())
    {
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    clicked(IDC_ADD_TYPE, &CProgettoPageSpars::OnAddSparOfType);
    clicked(IDC_ADD_GENERIC, &CProgettoPageSpars::OnAddGenericSpar);
    clicked(IDC_MODIFY, &CProgettoPageSpars::OnModifySpar);
    clicked(IDC_CLONE, &CProgettoPageSpars::OnCloneSpar);
    clicked(IDC_DELETE, &CProgettoPageSpars::OnDeleteSpar);
    clicked(IDC_DELETE_ALL, &CProgettoPageSpars::OnDeleteAllSpars);
    clicked(IDC_3D, &CProgettoPageSpars::On3DPreview);
    clicked(IDC_CUSTOMIZE, &CProgettoPageSpars::OnPreviewCustomization);
    connect(m_pTypes, &QListWidget::itemDoubleClicked, this, [this] { OnAddSparOfType(); });
    connect(m_pSpars, &QTreeWidget::itemDoubleClicked, this, [this] { OnModifySpar(); });
}

// The viewer is a child widget that goes with the base class, later than the member m_pDrawing, so
// it must let go of the drawing first.
CProgettoPageSpars::~CProgettoPageSpars()
{
    m_pPreview->m_pDrawing = nullptr;
}

BOOL CProgettoPageSpars::OnInitDialog()
{
    TraceCall("CProgettoPageSpars::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    // The types do not depend on the project and are filled once; the spar and former lists wait
    // for OnSetActive.
    FillSparTypes();
    return TRUE;
}

// Adds the presets in number order, so that the row is the preset number OnAddSparOfType reads.
// Row 0 is selected from the start.
void CProgettoPageSpars::FillSparTypes()
{
    m_pTypes->clear();
    for (int i = 0; i < kPresetCount; ++i)
        m_pTypes->addItem(
            new QListWidgetItem(QIcon(PresetPicture(i)), LoadResString(kPresetNames[i]).ToQString()));
    m_pTypes->setCurrentRow(0);
}

int CProgettoPageSpars::GetSelectedSpar() const
{
    return SelectedRow(m_pSpars);
}

int CProgettoPageSpars::GetSelectedFormer() const
{
    return SelectedRow(m_pFormers);
}

void CProgettoPageSpars::FillFormersList()
{
    // Read before clear(), which drops the selection.
    const int remembered = GetSelectedFormer();
    // The blocker lasts to the end of the method, SelectRow included, so callers must call
    // UpdatePreview themselves.
    const QSignalBlocker block(m_pFormers);
    m_pFormers->clear();
    const COrdinate& formers = m_pProgetto->Formers;
    const bool inch = CDialUnitaMisura().IsInch();
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        const COrdinata* f = formers.GetAt(i);
        const CString pos =
            inch ? FormatString("%.2lf in", f->PosMM * kInchPerMM) : FormatString("%.0lf mm", f->PosMM);
        CString count = FormatString("%i", f->CurvesSpars.GetSize());
        // Formers with ApplicaSparSlots off get an extra text after their count.
        if (!f->ApplicaSparSlots)
            count += LoadResString(64524);
        m_pFormers->addTopLevelItem(new QTreeWidgetItem(
            QStringList{FormatString("#%i", i + 1).ToQString(), pos.ToQString(), count.ToQString()}));
    }
    SelectRow(m_pFormers, remembered);
}

void CProgettoPageSpars::FillSparsList()
{
    const int remembered = GetSelectedSpar();
    {
        const QSignalBlocker block(m_pSpars);
        m_pSpars->clear();
        CSpars& spars = m_pProgetto->Spars;
        const bool inch = CDialUnitaMisura().IsInch();
        for (int i = 0; i < spars.GetSize(); ++i)
        {
            CSpar* s = spars.GetAt(i);
            // The range is resolved against the present formers before IndOrdinataFrom and
            // IndOrdinataTo are read for the last column.
            s->ResolveFormerRange(&m_pProgetto->Formers);
            const int kind = s->TipoPosizionamento;
            // A kind outside the table gives an empty name instead of a read past its end.
            CString type = kind >= 0 && kind < 13 ? LoadResString(kKindNames[kind]) : CString();
            if (s->Phantom)
                type += LoadResString(64445);
            CString size;
            // Shaped spars are listed by thickness alone, the others by width and height.
            if (s->IsShaped())
                size = inch ? FormatString("%.2lf in", s->ShapedThicknessMM * kInchPerMM)
                            : FormatString("%.0lf mm", s->ShapedThicknessMM);
            else
                size =
                    inch ? FormatString("%.2lf x %.2lf in", s->WidthMM * kInchPerMM, s->HeightMM * kInchPerMM)
                         : FormatString("%.0lf x %.0lf mm", s->WidthMM, s->HeightMM);
            // The indices count from 0 and the list from 1: a spar from former 0 to former 4 shows
            // 1 and 5.
            const CString range =
                FormatString(LoadResString(64189).GetString(), s->IndOrdinataFrom + 1, s->IndOrdinataTo + 1);
            auto* item = new QTreeWidgetItem(
                QStringList{s->Nome.ToQString(), type.ToQString(), size.ToQString(), range.ToQString()});
            item->setIcon(0, ShapeIcon(s->Forma == 0 ? 0 : s->Forma == 5 ? 2 : 1));
            m_pSpars->addTopLevelItem(item);
        }
        SelectRow(m_pSpars, remembered);
    }
    UpdateButtons();
}

// Sets the buttons from the spar selection. Before the page has a project they are all disabled,
// and a shaped spar can be modified or deleted but not cloned.
void CProgettoPageSpars::UpdateButtons()
{
    QWidget* focused = focusWidget();
    const int s = GetSelectedSpar();
    const CSpar* spar = m_pProgetto ? m_pProgetto->Spars.GetAt(s) : nullptr;
    GetDlgItem(IDC_DELETE)->setEnabled(spar != nullptr);
    GetDlgItem(IDC_MODIFY)->setEnabled(spar != nullptr);
    GetDlgItem(IDC_CLONE)->setEnabled(spar != nullptr && !spar->IsShaped());
    GetDlgItem(IDC_DELETE_ALL)->setEnabled(m_pProgetto && m_pProgetto->Spars.GetSize() > 0);
    // Qt moves the focus on when the widget that has it is disabled, so the widget that had it
    // before is asked to take it back.
    if (focused)
        focused->setFocus();
}

void CProgettoPageSpars::UpdatePreview()
{
    CGVKCurves* target = m_pDrawing->curves.get();
    const int f = GetSelectedFormer();
    COrdinata* former = m_pProgetto ? m_pProgetto->Formers.GetAt(f) : nullptr;
    // Without a selected former the drawing keeps its contents and is only zoomed and redrawn.
    if (former && target)
    {
        target->DeleteContents();
        std::vector<int> ids;
        // The list passed on holds the Id of the selected spar, or nothing if there is none.
        if (const CSpar* s = m_pProgetto->Spars.GetAt(GetSelectedSpar()))
            ids.push_back(s->GetId());
        AddSparFormerPreview(target, *m_pProgetto, *former, m_previewOptions, ids);
    }
    m_pPreview->ZoomFit();
    m_pPreview->Redraw();
}

// Brings the page up to date after a change to the spars. ApplySpars must have run before, because
// the former list counts CurvesSpars; the lists come before UpdatePreview, because they restore
// the selections it reads.
void CProgettoPageSpars::AfterChange()
{
    FillFormersList();
    FillSparsList();
    UpdatePreview();
    m_pProgetto->Modified = 1;
    SetModified(TRUE);
}

void CProgettoPageSpars::RunEditor(const EditorRequest& request)
{
    // The preview does not take the focus while the editor runs. It is allowed to again on the
    // last line, so an early return added in between would have to restore it too.
    m_pPreview->m_bTakeFocus = FALSE;
    const INT_PTR result = RunnerHook() ? RunnerHook()(request, *m_pProgetto, m_previewOptions, this)
                                        : RunDefaultEditor(request, *m_pProgetto, m_previewOptions, this);
    // A cancelled dialog has put the list back; the formers must lose its slots too.
    m_pProgetto->ApplySpars(true);
    if (result == IDOK)
        AfterChange();
    m_pProgetto->Spars.ClearModifiedFlags();
    m_pPreview->m_bTakeFocus = TRUE;
}

void CProgettoPageSpars::OnAddSparOfType()
{
    // With no current row the first preset is used.
    const int t = std::max(m_pTypes->currentRow(), 0);
    EditorRequest r;
    r.preset = t;
    // Presets 0 to 8 go to the wizard, 9 to 14 to the dialog for one spar, 15 and 16 to the
    // vertical shaped spar and the rest to the horizontal one. Preset 12, for example, opens
    // kSparDialog.
    if (t <= 8)
        r.editor = kSparsWizard;
    else if (t <= 14)
        r.editor = kSparDialog;
    else
        r.editor = t <= 16 ? kShapedVert : kShapedHor;
    RunEditor(r);
}

void CProgettoPageSpars::OnAddGenericSpar()
{
    // The request keeps its default values, the choice of editor included; OnCloneSpar relies on
    // the same default editor.
    RunEditor(EditorRequest{});
}

void CProgettoPageSpars::OnModifySpar()
{
    const int s = GetSelectedSpar();
    const CSpar* spar = m_pProgetto->Spars.GetAt(s);
    if (!spar)
        return;
    m_pProgetto->Spars.ClearModifiedFlags();
    EditorRequest r;
    const int kind = spar->TipoPosizionamento;
    // Kinds 9 and 10 are vertical shaped spars, 11 and 12 horizontal ones; each must open in the
    // dialog that knows its shape.
    r.editor = kind == 9 || kind == 10 ? kShapedVert : kind == 11 || kind == 12 ? kShapedHor : kSparDialog;
    r.sparIndex = s;
    RunEditor(r);
}

void CProgettoPageSpars::OnCloneSpar()
{
    const CSpar* spar = m_pProgetto->Spars.GetAt(GetSelectedSpar());
    // Shaped spars are turned away because RunDefaultEditor uses cloneOf for CDialSpar alone.
    if (!spar || spar->IsShaped())
        return;
    m_pProgetto->Spars.ClearModifiedFlags();
    CSpar clone;
    clone.CopyFrom(*spar);
    // The copy must not go on under the Id of the spar it came from.
    clone.SetId(-1);
    clone.Nome = FormatString(LoadResString(64191).GetString(), spar->Nome.GetString());
    EditorRequest r;
    // The request only points to the local clone. That holds because RunEditor returns after the
    // editor has closed, while the clone still exists.
    r.cloneOf = &clone;
    RunEditor(r);
}

// The index must be valid, as OnDeleteSpar checks: with -1 the removal loop would not end at an
// empty list. With five spars and index 1, spars 2 to 4 are copied, four are removed from the end
// and the three copies return, leaving four.
void CProgettoPageSpars::RemoveSpar(int index)
{
    // The list removes from its end only: the spars after the index go and come back with
    // their own Ids.
    CSpars& spars = m_pProgetto->Spars;
    std::vector<std::unique_ptr<CSpar>> kept;
    for (int i = index + 1; i < spars.GetSize(); ++i)
    {
        kept.push_back(std::make_unique<CSpar>());
        kept.back()->CopyFrom(*spars.GetAt(i));
    }
    while (spars.GetSize() > index)
        spars.RemoveLast();
    // Add gives the new position, and the second CopyFrom writes the full saved state, Id
    // included, over the spar that now stands there.
    for (const auto& s : kept)
        spars.GetAt(spars.Add(*s))->CopyFrom(*s);
}

void CProgettoPageSpars::OnDeleteSpar()
{
    const int s = GetSelectedSpar();
    // Checked before the question, so that nothing is asked when no spar is selected.
    if (!m_pProgetto->Spars.GetAt(s))
        return;
    if (AfxMessageBox(LoadResString(64190), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RemoveSpar(s);
    m_pProgetto->ApplySpars(true);
    AfterChange();
}

void CProgettoPageSpars::OnDeleteAllSpars()
{
    if (AfxMessageBox(LoadResString(64211), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pProgetto->Spars.RemoveAll();
    m_pProgetto->ApplySpars(true);
    AfterChange();
}

void CProgettoPageSpars::On3DPreview()
{
    CSpars& spars = m_pProgetto->Spars;
    // The Modified flag serves here to mark the selected spar for the 3D preview. Flags are
    // cleared before, so that no other spar is marked, and after, so that the mark does not stay
    // behind.
    spars.ClearModifiedFlags();
    if (CSpar* s = spars.GetAt(GetSelectedSpar()))
        s->Modified = 1;
    m_pProgetto->Create3DPreviewFormersSpars(&m_previewOptions);
    spars.ClearModifiedFlags();
}

void CProgettoPageSpars::OnPreviewCustomization()
{
    // The editors and the 3D preview get the same m_previewOptions, so a choice made here reaches
    // them as well.
    CDialPreviewCustomization dialog(m_previewOptions, this);
    if (dialog.DoModal() == IDOK)
        UpdatePreview();
}

BOOL CProgettoPageSpars::OnSetActive()
{
    TraceCall("CProgettoPageSpars::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    // The viewer gets its drawing before UpdatePreview zooms and redraws it. The lists are
    // refilled at each activation, so changes made while the page was hidden show up.
    ShowPreviewDrawing(m_pPreview, m_pDrawing.get());
    FillFormersList();
    FillSparsList();
    UpdatePreview();
    return CProgettoPageBase::OnSetActive();
}

BOOL CProgettoPageSpars::OnKillActive()
{
    m_pPreview->FreeBackBuffer();
    return CProgettoPageBase::OnKillActive();
}

LRESULT CProgettoPageSpars::OnWizardNext()
{
    TraceCall("CProgettoPageSpars::OnWizardNext()");
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageSpars::OnWizardBack()
{
    TraceCall("CProgettoPageSpars::OnWizardBack()");
    // Without lateral-side parts pages 12, 11 and 10 have nothing to show.
    if (m_pProgetto->HasLateralPanels())
        m_pProgetto->GoBack();
    else
        m_pProgetto->GoToPage(m_pProgetto->PageState.ActivePage - 4);
    ShowProjectPage();
    return 1;
}

BOOL CProgettoPageSpars::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        // Escape ends the interaction in the preview and goes no further.
        m_pPreview->ResetInteraction();
        return TRUE;
    }
    return CProgettoPageBase::PreTranslateMessage(target, event);
}
