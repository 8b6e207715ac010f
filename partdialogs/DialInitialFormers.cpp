/*
 * Asks for the number, end distances and section shape of a new set of formers and creates it in
 * the project on OK. The choices live in m_nCount, m_dFirstMM, m_dLastMM and m_nShape;
 * ReadControls fills them from the controls and corrects them, and UpdateControls shows the number
 * and distances again. Preview builds a trial set in m_working and redraws the project's outline
 * drawing, whereas a shape choice only redraws the examples in the dialog's own picture. OnOK
 * reads the controls once more and builds the final set in the project's Formers, so no preview is
 * needed beforehand.
 */
#include "partdialogs/DialInitialFormers.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// The position in this array, the position in kShapeTexts and the value of m_nShape are the same
// number, so a shape has to be moved or added in all of these places and in DrawShapeExamples.
constexpr int kShapeIds[] = {1039, 1040, 1041, 1042, 1043, 1045};
constexpr const char* kShapeTexts[] = {"Squared or trapezoidal",
                                       "Top rounded",
                                       "Bottom rounded",
                                       "Top and Bottom rounded",
                                       "Egg shaped or elliptical or circular",
                                       "All full control and splined Formers"};
// A nose or tail whose outlines meet within this share of the length is pointed.
constexpr double kPointedShare = 0.02;

// The outline (0,0) (10,0) (10,12) (0,12), or the trapezoid (2,0) (10,0) (12,12) (0,12),
// moved dx to the right.
CVertexList Quad(bool trapezoid, double dx)
{
    // Corners run from the lower left around to the upper left, so 0 and 1 are the lower pair and
    // 2 and 3 the upper pair, as AddRounded expects. Quad(true, 15) gives (17,0) (25,0) (27,12)
    // (15,12).
    CVertexList corners;
    const double pts[2][8] = {{0, 0, 10, 0, 10, 12, 0, 12}, {2, 0, 10, 0, 12, 12, 0, 12}};
    const double* p = pts[trapezoid ? 1 : 0];
    for (int i = 0; i < 4; ++i)
        corners.AddVertex(p[2 * i] + dx, p[2 * i + 1], 0);
    return corners;
}

// The first corner is appended once more at the end to close the outline. The list must hold at
// least one corner.
void AddPolygon(CGVKCurves& c, const CVertexList& corners)
{
    CCadObject* o = c.AddNew();
    o->BeginPolyline(corners.GetAt(0)->x, corners.GetAt(0)->y);
    for (INT_PTR i = 1; i < corners.GetSize(); ++i)
        o->AppendPoint(corners.GetAt(i)->x, corners.GetAt(i)->y);
    o->AppendPoint(corners.GetAt(0)->x, corners.GetAt(0)->y);
}

// A closed smart shape with the first and second rounding sizes of its lower corners
// (0, 1) and of its upper corners (2, 3).
void AddRounded(CGVKCurves& c, const CVertexList& corners, double lower1, double lower2, double upper1,
                double upper2)
{
    CCadSmartShapeData d;
    d.corners.Copy(corners);
    for (int i = 0; i < 4; ++i)
    {
        // With the sizes 0, 0, 4, 4 the corners 0 and 1 stay sharp and the corners 2 and 3 get 4
        // in both directions.
        d.radiusX[i] = i < 2 ? lower1 : upper1;
        d.radiusY[i] = i < 2 ? lower2 : upper2;
    }
    c.AddNew()->SetSmartShape(d);
}

// Half an ellipse around (5,5) with the half axes a and b: 0 to pi for the upper half, pi to 2 pi
// for the lower. Two halves with the same a meet at the sides, even if their b differs.
void AddEggHalf(CGVKCurves& c, double a, double b, bool upper)
{
    CCadObject* o = c.AddNew();
    o->SetEllipticalArc({5, 5}, a, b, 0.0, upper ? 0.0 : M_PI, upper ? M_PI : 2 * M_PI, TRUE, TRUE);
}
} // namespace

// Only builds the controls. The project may be null here, so everything that reads from it waits
// for OnInitDialog.
CDialInitialFormers::CDialInitialFormers(CProgetto* project, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pProgetto(project), m_pPicture(std::make_unique<CCadDrawing>())
{
    m_strDescription = LoadResString(kDescription);
    m_pPicture->SetCurves("", std::make_unique<CGVKCurves>());
    m_strUnit = CDialUnitaMisura().GetUnitAbbrev();
    m_working.Owner = project;
    setWindowTitle("Initial Formers setting - you can edit then every single former at next stage....");

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(8, 10, 8, 8);
    auto* placement = new QGroupBox(" Number of Formers and their initial placement : ", this);
    auto* grid = new QGridLayout(placement);
    grid->addWidget(new QLabel("Create ", placement), 0, 0);
    m_pCount = new CEditIntPos(placement);
    SetDlgCtrlID(m_pCount, IDC_COUNT);
    m_pCount->setMaximumWidth(60);
    grid->addWidget(m_pCount, 0, 1);
    grid->addWidget(new QLabel("formers, ", placement), 0, 2);
    grid->addWidget(new QLabel("the first", placement), 1, 0);
    m_pFirst = new CEditDoubleUMPos(placement);
    SetDlgCtrlID(m_pFirst, IDC_FIRST);
    m_pFirst->setMaximumWidth(80);
    grid->addWidget(m_pFirst, 1, 1);
    auto* firstUnit = new QLabel(m_strUnit.ToQString(), placement);
    SetDlgCtrlID(firstUnit, IDC_FIRST_UNIT);
    grid->addWidget(firstUnit, 1, 2);
    grid->addWidget(new QLabel("far from the nose of the fuselage, ", placement), 1, 3);
    grid->addWidget(new QLabel("the last", placement), 2, 0);
    m_pLast = new CEditDoubleUMPos(placement);
    SetDlgCtrlID(m_pLast, IDC_LAST);
    m_pLast->setMaximumWidth(80);
    grid->addWidget(m_pLast, 2, 1);
    auto* lastUnit = new QLabel(m_strUnit.ToQString(), placement);
    SetDlgCtrlID(lastUnit, IDC_LAST_UNIT);
    grid->addWidget(lastUnit, 2, 2);
    grid->addWidget(new QLabel("far from the tail of the fuselage.", placement), 2, 3);
    auto* preview = MakeButton(IDC_PREVIEW, "Preview");
    grid->addWidget(preview, 0, 4, 3, 1);
    m_pOutlinePreview = new CChildCadViewer(placement);
    m_pOutlinePreview->setObjectName(QString::number(IDC_OUTLINE_PREVIEW));
    m_pOutlinePreview->setMinimumSize(520, 170);
    grid->addWidget(m_pOutlinePreview, 3, 0, 1, 6);
    auto* transparency = new QLabel("Transparency :", placement);
    SetDlgCtrlID(transparency, 1023);
    grid->addWidget(transparency, 4, 0, 1, 2);
    m_pSlider = new QSlider(Qt::Horizontal, placement);
    SetDlgCtrlID(m_pSlider, IDC_SLIDER);
    m_pSlider->setRange(0, 255);
    m_pSlider->setTickInterval(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(m_pSlider, 4, 2, 1, 2);
    grid->setColumnStretch(5, 1);
    box->addWidget(placement, 1);

    auto* shapes = new QGroupBox(" Initial shape of the Formers :  ", this);
    auto* shapeRow = new QHBoxLayout(shapes);
    auto* radios = new QVBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i)
    {
        auto* r = new QRadioButton(kShapeTexts[i], shapes);
        SetDlgCtrlID(r, kShapeIds[i]);
        // The button's id in the group is the shape number, in step with the loop in
        // DoDataExchange.
        group->addButton(r, i);
        radios->addWidget(r);
    }
    auto* description = new QPlainTextEdit(shapes);
    SetDlgCtrlID(description, IDC_DESCRIPTION);
    description->setReadOnly(true);
    description->setPlainText(m_strDescription.ToQString().replace("\r\n", "\n"));
    description->setMaximumHeight(110);
    radios->addWidget(description);
    shapeRow->addLayout(radios, 1);
    m_pPicturePreview = new CChildCadViewer(shapes);
    m_pPicturePreview->setObjectName(QString::number(IDC_PICTURE_PREVIEW));
    m_pPicturePreview->setMinimumSize(260, 170);
    shapeRow->addWidget(m_pPicturePreview, 1);
    box->addWidget(shapes);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    connect(preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    // idClicked comes from the user's clicks and not from setChecked, so loading the radios in
    // DoDataExchange does not run OnShapeChoice.
    connect(group, &QButtonGroup::idClicked, this, [this](int) { OnShapeChoice(); });
    // The transparency is applied when the handle is let go, not at each step of the drag.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_pOutlinePreview->SetTransparency(m_pSlider->value()); });
}

CDialInitialFormers::~CDialInitialFormers()
{
    // Neither viewer owns its drawing: the picture belongs to this dialog and the outline to the
    // project. Both pointers are cleared before the viewers are destroyed as child widgets, which
    // happens after m_pPicture is gone.
    m_pPicturePreview->m_pDrawing = nullptr;
    m_pOutlinePreview->m_pDrawing = nullptr;
}

void CDialInitialFormers::DoDataExchange(CDataExchange* pDX)
{
    // The group skips 1044, the description between its last two buttons.
    for (int i = 0; i < 6; ++i)
    {
        // Works in both directions: saving takes the checked button into m_nShape and leaves the
        // old value if none is checked, loading checks the button of m_nShape. The number and
        // distances are not exchanged here but in ReadControls and UpdateControls.
        auto* radio = GetDlgItemAs<QRadioButton>(kShapeIds[i]);
        if (pDX->m_bSaveAndValidate && radio->isChecked())
            m_nShape = i;
        else if (!pDX->m_bSaveAndValidate)
            radio->setChecked(i == m_nShape);
    }
}

BOOL CDialInitialFormers::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Without a project there is nothing to show or create, so the dialog ends before any of the
    // pointer's uses below.
    if (!m_pProgetto)
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pSlider->setValue(128);
    // setValue does not emit sliderReleased, so the viewer has to be given the starting value
    // directly.
    m_pOutlinePreview->SetTransparency(128);
    m_pOutlinePreview->m_pDrawing = m_pProgetto->GetOutlineDrawing();
    m_pPicturePreview->m_pDrawing = m_pPicture.get();
    m_pPicturePreview->SetTransparency(0);
    CenterWindow();
    // The number and distances start afresh at each opening, whatever a caller put into them; only
    // m_nShape is kept from before.
    m_nCount = 10;
    m_dFirstMM = m_dLastMM = 0.0;
    const double length = m_pProgetto->LunghezzaMM;
    CCadObject* upperFirst = nullptr;
    CCadObject* upperLast = nullptr;
    CCadObject* lowerFirst = nullptr;
    CCadObject* lowerLast = nullptr;
    for (CCadObject* o : m_pProgetto->SideUpperCurves)
    {
        // Keeps the first curve met, while upperLast is overwritten until the loop ends. The lower
        // outline is walked in the same way.
        upperFirst = upperFirst ? upperFirst : o;
        upperLast = o;
    }
    for (CCadObject* o : m_pProgetto->SideLowerCurves)
    {
        lowerFirst = lowerFirst ? lowerFirst : o;
        lowerLast = o;
    }
    GeoPoint u, l;
    // If an outline has no curves or the length is unusable, both distances stay 0.
    if (upperFirst && lowerFirst && std::isfinite(length) && length > 0)
    {
        // Compares the gap between the outlines at the nose, and below at the tail, with the
        // pointed share. For a length of 1000 the limit is 20: a gap of 12 moves the first former
        // 20 mm back, a gap of 30 leaves it at 0. At a pointed end a former at distance 0 would
        // have almost no height.
        if (upperFirst->GetEndPoint(0, &u) && lowerFirst->GetEndPoint(0, &l) &&
            u.y - l.y < kPointedShare * length)
            m_dFirstMM = kPointedShare * length;
        if (upperLast->GetEndPoint(1, &u) && lowerLast->GetEndPoint(1, &l) &&
            u.y - l.y < kPointedShare * length)
            m_dLastMM = kPointedShare * length;
    }
    m_working.CopyFrom(m_pProgetto->Formers);
    // Set again after the copy, so that the owner is this project whatever CopyFrom carried over.
    m_working.Owner = m_pProgetto;
    m_working.UpdateFormerLines();
    m_pProgetto->SetFormersLayerState(1, 0);
    UpdateData(FALSE);
    // UpdateData covers only the shape buttons, so the edits need this second call.
    UpdateControls();
    DrawShapeExamples();
    m_pOutlinePreview->ZoomFit();
    m_pPicturePreview->ZoomFit();
    return TRUE;
}

// Corrects instead of refusing: a number of 0 or 1 becomes 2, 900 becomes kMaxFormers, a negative
// distance loses its sign and one that is not finite becomes 0. If both distances together exceed
// the length, both fall back to 0: 600 and 500 do so on a length of 1000, while 600 and 400 are
// kept.
void CDialInitialFormers::ReadControls()
{
    UpdateData(TRUE);
    const int typed = m_pCount->GetValue();
    m_nCount = typed > 1 ? std::min<int>(typed, kMaxFormers) : 2;
    const double first = std::fabs(m_pFirst->GetValue());
    const double last = std::fabs(m_pLast->GetValue());
    m_dFirstMM = std::isfinite(first) ? first : 0.0;
    m_dLastMM = std::isfinite(last) ? last : 0.0;
    if (m_pProgetto && m_dFirstMM + m_dLastMM > m_pProgetto->LunghezzaMM)
        m_dFirstMM = m_dLastMM = 0.0;
}

void CDialInitialFormers::UpdateControls()
{
    m_pCount->SetValue(m_nCount);
    m_pFirst->SetValue(m_dFirstMM);
    m_pLast->SetValue(m_dLastMM);
}

void CDialInitialFormers::OnPreview()
{
    ReadControls();
    // Writes the corrected values back, so the edits agree with the placement drawn next.
    UpdateControls();
    // The placement alone: the plain shape, whatever the choice.
    m_working.CreateInitialFormers(m_nCount, m_dFirstMM, m_dLastMM, 0);
    m_working.UpdateFormerLines();
    m_pProgetto->SetFormersLayerState(1, 0);
    m_pOutlinePreview->Redraw();
}

void CDialInitialFormers::OnShapeChoice()
{
    // Brings m_nShape up to date first, because DrawShapeExamples draws from the field and not
    // from the buttons.
    UpdateData(TRUE);
    DrawShapeExamples();
    m_pPicturePreview->ZoomFit();
    m_pPicturePreview->Redraw();
}

void CDialInitialFormers::DrawShapeExamples()
{
    CGVKCurves& c = *m_pPicture->curves;
    c.DeleteContents();
    const CVertexList rect = Quad(false, 0);
    // The shift by 15 puts the trapezoid at x 15 to 27, clear of the rectangle at 0 to 10.
    const CVertexList trapezoid = Quad(true, 15);
    switch (m_nShape)
    {
    case 0:
        AddPolygon(c, rect);
        AddRounded(c, trapezoid, 0, 0, 0, 0);
        break;
    case 1:
        AddRounded(c, rect, 0, 0, 4, 4);
        AddRounded(c, trapezoid, 0, 0, 4, 4);
        break;
    case 2:
        AddRounded(c, rect, 3, 4, 3, 0);
        AddRounded(c, trapezoid, 3, 3, 0, 0);
        break;
    case 3:
        AddRounded(c, rect, 4, 4, 5, 5);
        AddRounded(c, trapezoid, 4, 4, 5, 5);
        break;
    case 4:
    {
        // The egg joins an upper half 10 high to a lower half 15 high around y = 5, so it spans y
        // -10 to 15. The ellipse beside it, centred at 2.5 with a half axis of 12.5, has the same
        // span; the circle stands further right.
        AddEggHalf(c, 8, 10, true);
        AddEggHalf(c, 8, 15, false);
        c.AddNew()->SetEllipse({25, 2.5}, 8, 12.5, 0.0);
        c.AddNew()->SetCircle({45, 2.5}, 8);
        break;
    }
    default:
        // Shape 5 and any value outside the list get a single rounded rectangle, without the
        // trapezoid.
        AddRounded(c, rect, 5, 5, 5, 5);
        break;
    }
    // The extents are recalculated after the last object is added and handed to the drawing, ready
    // for the ZoomFit that the callers do next.
    c.RecalcExtents(FALSE);
    c.GetExtents(&m_pPicture->extents, FALSE);
}

void CDialInitialFormers::OnOK()
{
    // The values are corrected once more but not shown again, so an entry out of range is replaced
    // without a message.
    ReadControls();
    COrdinate& formers = m_pProgetto->Formers;
    formers.CreateInitialFormers(m_nCount, m_dFirstMM, m_dLastMM, m_nShape);
    if (formers.GetSize() > 0)
    {
        // Runs before the loop, which reads the height and the upper and lower Y of each former.
        m_pProgetto->UpdateFormers(true, -1);
        for (int i = 0; i < formers.GetSize(); ++i)
        {
            COrdinata& f = *formers.GetAt(i);
            // Stores the middle of the former as a share of its height, not as a percentage: with
            // an upper Y of 80, a lower Y of -40 and a height of 120 it is 20 / 120, about 0.167.
            // A height of zero or one that is not finite is skipped, as the division would give no
            // usable value.
            if (f.HeightMM > 0 && std::isfinite(f.HeightMM))
                f.OffsetYPuntoRaccordoPerc = (f.YUpperMM + f.YLowerMM) / 2.0 / f.HeightMM;
        }
    }
    EndDialog(IDOK);
}

BOOL CDialInitialFormers::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape resets the outline viewer and goes no further, so it does not cancel the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pOutlinePreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

void CDialInitialFormers::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter p(this);
    // Painted after the base class so that the red strip stays on top. The layout's upper margin
    // of 10 keeps the controls clear of its 3 pixels.
    p.fillRect(0, 0, width(), 3, QColor(255, 0, 0));
}

void InstallInitialFormersDialog()
{
    CProgetto::SetInitialFormersDialog(
        [](CProgetto& project)
        {
            // A new dialog is built for each call and lives until DoModal returns, so no choice
            // carries over to the next one. Its result goes back to the project.
            CDialInitialFormers dialog(&project);
            return dialog.DoModal();
        });
}
