/*
 * Edits a list of lightening holes directly in the caller's container and shows them in a private
 * preview drawing. A command changes a hole, rebuilds its outline and refills the list; the refill
 * selects a row, loads the fields and rebuilds the preview from nothing. A finished grip drag runs
 * the other way, from the preview's copy of the shape back into the hole. m_bFilling quiets the
 * list's signals during a refill, and m_nPreviewHole with m_nPreviewShapeId ties the draggable
 * shape to its hole. RunCustomHoles is the entry for callers that have a single outline object.
 */
#include "shapeeditors/DialCustomAlleggs.h"

#include "controls/ComboFillers.h"
#include "controls/DialogSizing.h"
#include "controls/EditDouble.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewSideAllegg.h"
#include "shapeeditors/ShapeEditorDialog.h"
#include "styles/TextStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// Holes keep their angle in radians and the angle field shows degrees, so values pass through one
// of these factors on each way: 90 in the field is about 1.5708 in the hole.
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;

const CDialUnitaMisura& Units()
{
    // Static, because a reference to it is returned and has to stay valid after the call.
    static CDialUnitaMisura fallback;
    return g_pUnitHelper ? *g_pUnitHelper : fallback;
}

void AddReferenceLine(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    CCadObject* o = c->AddNew();
    o->SetLine(VERTEX{x1, y1, 0, 0}, VERTEX{x2, y2, 0, 0}, CAD_OBJ_LINE);
    o->SetColor(1);
    o->linetype = 2;
    o->penStyle = 2;
}

void AddNumber(CGVKCurves* c, int number, double x, double y, int alignment, const CTextStyle& style)
{
    CString text;
    text.Format("%i", number);
    c->AddNew()->SetText(text, VERTEX{x, y, 0, 0}, 0.0, 0.0, alignment, style.height, style);
}

// A finite edit value, else the fallback.
double FiniteOr(double value, double fallback)
{
    // NaN and both infinities count as no value; zero and negative numbers pass through.
    return std::isfinite(value) ? value : fallback;
}

// Draws an icon only where none can be loaded, so an image already registered under that id is
// kept. The position in kHoleIconIds is also the image index that FillList works out for a row.
void RegisterHoleIcons()
{
    for (int i = 0; i < 11; ++i)
        if (LoadResImage(kHoleIconIds[i]).isNull())
            RegisterResImage(kHoleIconIds[i], MakeHoleIcon(i));
}
} // namespace

// The one clipboard lives as long as the program, so holes copied in one dialog can be pasted in a
// later one. The reference is to the shared list itself, not to a copy.
CAlleggs& GetHoleClipboard()
{
    static CAlleggs clipboard;
    return clipboard;
}

// Draws a 16 by 16 icon for one image index: 0 to 8 are the web patterns inside a rounded frame, 9
// is the rectangle and 10 the ellipse. FillList uses the same numbering, so a new pattern has to
// be added in both places and in the loop of RegisterHoleIcons.
QImage MakeHoleIcon(int imageIndex)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor edge(0, 0, 160), web(200, 60, 0);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(QColor(210, 225, 255));
    const QRectF r(1.5, 2.5, 13, 11);
    // The two plain shapes return before the rounded frame and the web pen come into play.
    if (imageIndex == 10)
    {
        p.drawEllipse(r);
        return image;
    }
    if (imageIndex == 9)
    {
        p.drawRect(r);
        return image;
    }
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(web, 1.6));
    // Qt's y axis points down, so bottomLeft to topRight is the line that rises to the right on
    // screen.
    const QPointF bl = r.bottomLeft(), br = r.bottomRight(), tl = r.topLeft(), tr = r.topRight();
    const QPointF c = r.center();
    switch (imageIndex)
    {
    case 1: // 45°
        p.drawLine(bl, tr);
        break;
    case 2: // 135°
        p.drawLine(br, tl);
        break;
    case 3: // 0°
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        break;
    case 4: // 90°
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
        break;
    case 5: // crossed angled
        p.drawLine(bl, tr);
        p.drawLine(br, tl);
        break;
    case 6: // crossed
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
        break;
    case 7: // crossed full
        p.drawLine(bl, tr);
        p.drawLine(br, tl);
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
        p.drawLine(QPointF(c.x(), r.top()), QPointF(c.x(), r.bottom()));
        break;
    case 8: // diamond
        p.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), c.y()),
                                 QPointF(c.x(), r.bottom()), QPointF(r.left(), c.y())}));
        break;
    default: // simple
        break;
    }
    return image;
}

CDialCustomAlleggs::CDialCustomAlleggs(QWidget* parent)
    : CElementListDialog(IDD, parent), m_pPreview(std::make_unique<CCadDrawing>())
{
    setWindowTitle(QStringLiteral("Customization of lightening holes"));
    // The container has to exist before the first RebuildPreview, which uses curves without
    // testing it.
    m_pPreview->SetCurves("", std::make_unique<CGVKCurves>());
    m_strUnit = Units().GetUnitAbbrev();
    m_pEditor = new CChildViewSideAllegg(m_pPreview.get(), this);
    m_pEditor->m_bShowPosition = 1;
    m_pEditor->m_nTransparency = -1;
    // The editor reports through this callback, which holds a plain pointer to the dialog; the
    // destructor deletes the editor before the dialog's own members go.
    m_pEditor->m_notify = [this](UINT message) { OnEditorMessage(message); };
    RegisterHoleIcons();

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("List of actual lightening holes :"), this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setHeaderLabels(
        {"#", LoadResString(64213).ToQString(), (LoadResString(64519) + " %").ToQString()});
    m_pList->setColumnWidth(0, 50);
    m_pList->setColumnWidth(1, 80);
    m_pList->setColumnWidth(2, 80);
    m_pList->setMinimumSize(230, 110);
    left->addWidget(m_pList, 1);
    m_pSaving = new QLabel(this);
    SetDlgCtrlID(m_pSaving, IDC_SAVING);
    left->addWidget(m_pSaving);
    auto* adds = new QGridLayout;
    adds->addWidget(MakeButton(IDC_ADD_HOLE, "Add new Hole"), 0, 0);
    adds->addWidget(MakeButton(IDC_ADD_SHAPED, "Add new Shaped Hole"), 0, 1);
    adds->addWidget(MakeButton(IDC_ADD_RECTANGLE, "Add new Rectangle"), 1, 0);
    adds->addWidget(MakeButton(IDC_ADD_ELLIPSE, "Add new Circle/Ellipse"), 1, 1);
    adds->addWidget(MakeButton(IDC_REMOVE, "Remove selected"), 2, 0);
    adds->addWidget(MakeButton(IDC_REMOVE_ALL, "Remove all "), 2, 1);
    adds->addWidget(MakeButton(IDC_COPY, "Copy Holes"), 3, 0);
    adds->addWidget(MakeButton(IDC_PASTE, "Paste Holes"), 3, 1);
    left->addLayout(adds);

    m_pGroup = new QGroupBox(QStringLiteral(" Selected hole settings : "), this);
    SetDlgCtrlID(m_pGroup, IDC_GROUP);
    auto* grid = new QGridLayout(m_pGroup);
    auto label = [&](int id, const char* text)
    {
        auto* l = new QLabel(QString::fromUtf8(text), m_pGroup);
        SetDlgCtrlID(l, id);
        return l;
    };
    m_pX = new CEditDoubleUM(m_pGroup);
    SetDlgCtrlID(m_pX, IDC_X);
    m_pY = new CEditDoubleUM(m_pGroup);
    SetDlgCtrlID(m_pY, IDC_Y);
    m_pPattern = new QComboBox(m_pGroup);
    SetDlgCtrlID(m_pPattern, IDC_PATTERN);
    m_pWidth = new CEditDoubleUMPos(m_pGroup);
    SetDlgCtrlID(m_pWidth, IDC_WIDTH);
    m_pThickness = new CEditDoubleUMPos(m_pGroup);
    SetDlgCtrlID(m_pThickness, IDC_THICKNESS);
    m_pHeight = new CEditDoubleUMPos(m_pGroup);
    SetDlgCtrlID(m_pHeight, IDC_HEIGHT);
    m_pSymmetry = new QComboBox(m_pGroup);
    SetDlgCtrlID(m_pSymmetry, IDC_SYMMETRY);
    m_pAngle = new CEditDouble(m_pGroup);
    SetDlgCtrlID(m_pAngle, IDC_ANGLE);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pX, m_pY, m_pWidth, m_pThickness, m_pHeight, m_pAngle})
        w->setMaximumWidth(80);
    m_pTypeLabel = label(IDC_TYPE_LABEL, "Type :");
    m_pThicknessLabel = label(IDC_THICKNESS_LABEL, "Thickness:");
    m_pSymmetryLabel = label(IDC_SYMMETRY_LABEL, "Symmetry:");
    m_pDegrees = label(IDC_DEGREES, "\u00b0");
    m_pUnitSize = label(IDC_UNIT_SIZE, m_strUnit.GetString());
    auto* position = new QHBoxLayout;
    position->addWidget(m_pX);
    position->addWidget(m_pY);
    position->addWidget(label(IDC_UNIT_X, m_strUnit.GetString()));
    grid->addWidget(label(1015, "Position (x,y) :"), 0, 0);
    grid->addLayout(position, 0, 1, 1, 2);
    // Pattern and width share one grid cell, as do thickness and height, and symmetry and angle.
    // OnHoleSelected shows one of each pair and hides the other, so they must not be made visible
    // together.
    grid->addWidget(m_pTypeLabel, 1, 0);
    grid->addWidget(m_pPattern, 1, 1);
    grid->addWidget(m_pWidth, 1, 1);
    grid->addWidget(m_pThicknessLabel, 2, 0);
    grid->addWidget(m_pThickness, 2, 1);
    grid->addWidget(m_pHeight, 2, 1);
    auto* units = new QVBoxLayout;
    m_pUnitThickness = label(IDC_UNIT_THICKNESS, m_strUnit.GetString());
    units->addWidget(m_pUnitThickness);
    units->addWidget(m_pUnitSize);
    grid->addLayout(units, 2, 2);
    grid->addWidget(m_pSymmetryLabel, 3, 0);
    grid->addWidget(m_pSymmetry, 3, 1);
    grid->addWidget(m_pAngle, 3, 1);
    grid->addWidget(m_pDegrees, 3, 2);
    m_pXMirror = new QCheckBox(QStringLiteral("Add also a X mirrored Hole"), m_pGroup);
    SetDlgCtrlID(m_pXMirror, IDC_X_MIRROR);
    m_pYMirror = new QCheckBox(QStringLiteral("Add also a Y mirrored Hole"), m_pGroup);
    SetDlgCtrlID(m_pYMirror, IDC_Y_MIRROR);
    m_pRibMode = new QCheckBox(QStringLiteral("Rib mode (extended area, see Help)"), m_pGroup);
    SetDlgCtrlID(m_pRibMode, IDC_RIB_MODE);
    grid->addWidget(m_pXMirror, 4, 0, 1, 3);
    grid->addWidget(m_pYMirror, 5, 0, 1, 3);
    grid->addWidget(m_pRibMode, 6, 0, 1, 3);
    grid->addWidget(MakeButton(IDC_APPLY, "Apply to selected"), 7, 0, 1, 3);
    left->addWidget(m_pGroup);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    for (const ShapeButton& b :
         {ShapeButton{IDC_ZOOM_FIT, "&F", 468, 64094}, ShapeButton{IDC_ZOOM_IN, "&E", 530, 64095},
          ShapeButton{IDC_ZOOM_OUT, "&O", 470, 64096}, ShapeButton{IDC_MEASURE, "&Q", 476, 64127}})
    {
        auto* button = MakeShapeButton(this, b);
        top->addWidget(button);
        // The id is copied because b is a reference to a temporary list that is gone when the
        // button is clicked.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    }
    top->addSpacing(12);
    m_pShowIndex = new QCheckBox(QStringLiteral("Show Hole index"), this);
    SetDlgCtrlID(m_pShowIndex, IDC_SHOW_INDEX);
    m_pShowFormers = new QCheckBox(QStringLiteral("Show Formers reference lines"), this);
    SetDlgCtrlID(m_pShowFormers, IDC_SHOW_FORMERS);
    m_pShowFormers->setChecked(true);
    top->addWidget(m_pShowIndex);
    top->addWidget(m_pShowFormers);
    top->addStretch(1);
    right->addLayout(top);
    // Only this empty widget takes part in the layout and reserves the room for the drawing. The
    // editor is a direct child of the dialog and is in no layout, which is why it is raised above
    // its siblings further down.
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(440, 320);
    right->addWidget(placeholder, 1);
    middle->addLayout(right, 1);
    box->addSpacing(3);
    box->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    bottom->addWidget(m_pStatus, 1);
    for (auto [id, text] :
         {std::pair<int, const char*>{IDOK, "OK"}, std::pair<int, const char*>{IDCANCEL, "Cancel"},
          std::pair<int, const char*>{IDHELP, "&Help"}})
        bottom->addWidget(MakeButton(id, text));
    box->addLayout(bottom);
    m_pEditor->raise();

    for (int id : {IDC_ADD_HOLE, IDC_ADD_SHAPED, IDC_ADD_RECTANGLE, IDC_ADD_ELLIPSE, IDC_REMOVE,
                   IDC_REMOVE_ALL, IDC_COPY, IDC_PASTE, IDC_APPLY})
        if (auto* b = GetDlgItemAs<QPushButton>(id))
            connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    // clicked comes from the user only, not from setChecked, so setting a box in code does not
    // rebuild the preview.
    connect(m_pShowIndex, &QCheckBox::clicked, this, [this] { OnCommand(IDC_SHOW_INDEX); });
    connect(m_pShowFormers, &QCheckBox::clicked, this, [this] { OnCommand(IDC_SHOW_FORMERS); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            [this]
            {
                // While the list is being filled its selection changes many times; loading the
                // hole at each signal would rebuild the preview over and over from a half-built
                // list. FillList calls OnHoleSelected itself once it has finished.
                if (!m_bFilling && GetSelectedHole() >= 0)
                    OnHoleSelected();
                else
                    EnableButtons();
            });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnCyclePattern(); });
}

CDialCustomAlleggs::~CDialCustomAlleggs()
{
    // Qt would delete this child only in the base class destructor, after the members are gone.
    // The editor holds a plain pointer to the drawing in m_pPreview, so it has to go first.
    delete m_pEditor;
    m_pEditor = nullptr;
}

// The result is the index in the hole container, stored on the row by FillList, or -1 without a
// selection. It is valid only until holes are added or removed and the list is filled again.
int CDialCustomAlleggs::GetSelectedHole() const
{
    const QList<QTreeWidgetItem*> items = m_pList->selectedItems();
    return items.isEmpty() ? -1 : items.front()->data(0, Qt::UserRole).toInt();
}

// Gives the hole the part that limits it, as plain pointers that own nothing. One of the two may
// be null. It comes before the shape is set or the outline is built, and a hole that outlives the
// part has to be unbound or bound again, as OnCopyHoles and RunCustomHoles do.
void CDialCustomAlleggs::BindHole(CAllegg* hole) const
{
    hole->limitEntity = m_pOutlineObject;
    hole->limitContainer = m_pOutlineCurves;
}

BOOL CDialCustomAlleggs::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillComboPatternType(this, IDC_PATTERN);
    FillComboMirrorAxes(this, IDC_SYMMETRY);
    // The reference lines of modes 0 and 1 come from the project; the other modes need none.
    const bool needsProject = m_nMode == 0 || m_nMode == 1;
    // This leaves before m_bInitialised is set, and while that is zero OnCommand turns down
    // everything but OK and Cancel.
    if ((needsProject && !m_pProject) || !m_pHoles || (!m_pOutlineCurves && !m_pOutlineObject))
        return FALSE;
    m_bInitialised = 1;
    // The backup is taken before binding and rebuilding touch the holes, so it holds the list as
    // the caller handed it over.
    m_backup.CopyFrom(*m_pHoles);
    for (int i = 0; i < m_pHoles->GetSize(); ++i)
    {
        BindHole(m_pHoles->GetAt(i));
        m_pHoles->GetAt(i)->BuildOutline();
    }
    m_rectPart.SetRectEmpty();
    if (m_pOutlineCurves)
    {
        m_pOutlineCurves->RecalcExtents(FALSE);
        m_pOutlineCurves->GetExtents(&m_rectPart, FALSE);
    }
    else
        m_pOutlineObject->GetExtents(&m_rectPart);
    // A negative area asks for it to be worked out here. An area of zero given by the caller is
    // kept, and the list then shows every share as 0 percent.
    if (m_dPartArea < 0)
    {
        m_dPartArea = 0;
        if (m_pOutlineCurves)
        {
            for (CCadObject* o : *m_pOutlineCurves)
                if (!o->IsErased())
                    m_dPartArea += o->GetArea();
        }
        else
            m_dPartArea = m_pOutlineObject->GetArea();
    }
    const VERTEX centre = m_rectPart.CenterPoint();
    m_pX->SetValue(centre.x);
    m_pY->SetValue(centre.y);
    // The preset size is a tenth of width plus height: a part of 300 by 100 gives 40 for both
    // fields.
    const double size = (m_rectPart.Width() + m_rectPart.Height()) * 0.1;
    m_pWidth->SetValue(size);
    m_pHeight->SetValue(size);
    m_pAngle->SetValue(0.0, 2);
    m_pPattern->setCurrentIndex(1);
    m_pThickness->SetValue(5.0);
    // The boxes are only hidden. The add and apply methods still read them, so they carry whatever
    // OnHoleSelected last loaded.
    if (m_nMode == 0 || m_nMode == 1)
    {
        m_pXMirror->hide();
        m_pYMirror->hide();
    }
    m_pRibMode->hide();
    // The group starts in its pattern form. The first rectangle or ellipse still takes its size
    // and angle from the hidden fields, which is why they were filled above.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pWidth, m_pHeight, m_pAngle, m_pDegrees, m_pUnitSize})
        w->hide();
    // The order matters: the sheet gets its size, the editor is placed in it, FillList puts the
    // content into the preview, and only then can the zoom fit that content to the window.
    FitSheetToMainWindow(this);
    PlaceEditor();
    FillList(false);
    m_pEditor->ZoomFit();
    m_pStatus->clear();
    EnableButtons();
    return TRUE;
}

// Refills the rows from the container, restores a selection and thereby redraws the preview.
// Callers rebuild the outline of a changed hole first, since the rows and the preview show its
// area and regions.
void CDialCustomAlleggs::FillList(bool selectLast)
{
    // The row has to be read before clear, which deletes the items.
    const int remembered = m_pList->currentItem() ? m_pList->indexOfTopLevelItem(m_pList->currentItem()) : -1;
    m_bFilling = true;
    m_pList->clear();
    double sum = 0;
    int n = 1;
    // There is no increment in the loop head: after a removal the next hole has moved to index i
    // and must be looked at there.
    for (int i = 0; m_pHoles && i < m_pHoles->GetSize();)
    {
        CAllegg* h = m_pHoles->GetAt(i);
        // A hole without a valid outline is taken out of the caller's container, not merely left
        // out of the list. Indexes held from before a refill may therefore point to another hole.
        if (!h->valid)
        {
            m_pHoles->RemoveAt(i);
            continue;
        }
        auto* item = new QTreeWidgetItem(m_pList);
        item->setData(0, Qt::UserRole, i);
        CString text;
        text.Format("%i", n);
        item->setText(0, text.ToQString());
        // Rectangles and ellipses have icons of their own; other holes show their web pattern,
        // clamped so that an odd stored value cannot reach past the pattern icons.
        const int image = h->TipoGeom == kAlleggRectangle ? 9
                          : h->TipoGeom == kAlleggEllipse ? 10
                                                          : std::clamp(h->TipoWeb, 0, 8);
        item->setIcon(0, QIcon(QPixmap::fromImage(LoadResImage(kHoleIconIds[image]))));
        item->setData(1, Qt::UserRole, image);
        item->setText(1, Units().FormatWithUnit(h->Value2MM, 2, 3).ToQString());
        // A hole of 50 in a part of 2000 shows 2.5%. Without a part area the division is skipped.
        const double share = m_dPartArea > 0 ? h->area / m_dPartArea * 100 : 0.0;
        text.Format("%.1lf%%", share);
        item->setText(2, text.ToQString());
        sum += h->area;
        ++n;
        ++i;
    }
    if (sum > 1e-7 && m_dPartArea > 0)
    {
        CString text;
        text.Format(LoadResString(64518).GetString(), sum / m_dPartArea * 100);
        m_pSaving->setText(text.ToQString());
    }
    else
        m_pSaving->clear();
    const int count = m_pList->topLevelItemCount();
    if (count > 0)
    {
        // The old row is kept where possible. If row 4 of five was removed, four rows are left and
        // min(4, 3) selects the new last one; with no row remembered, -1 becomes 0.
        const int row = selectLast ? count - 1 : std::min(std::max(remembered, 0), count - 1);
        QTreeWidgetItem* item = m_pList->topLevelItem(row);
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
        // The signals were muted while the row was being selected, so the hole is loaded by this
        // one direct call.
        m_bFilling = false;
        OnHoleSelected();
    }
    else
    {
        m_bFilling = false;
        // With no holes left OnHoleSelected is not called, yet the preview still has to lose the
        // last hole.
        RebuildPreview();
    }
    EnableButtons();
}

// Remove all follows the selection like the other two; that works because FillList selects a row
// whenever the list has one. Paste depends on the shared clipboard, which may have been filled by
// an earlier dialog.
void CDialCustomAlleggs::EnableButtons()
{
    const bool selected = GetSelectedHole() >= 0;
    for (int id : {IDC_REMOVE, IDC_REMOVE_ALL, IDC_APPLY})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(selected);
    if (QWidget* w = GetDlgItem(IDC_COPY))
        w->setEnabled(m_pHoles && m_pHoles->GetSize() > 0);
    if (QWidget* w = GetDlgItem(IDC_PASTE))
        w->setEnabled(GetHoleClipboard().GetSize() > 0);
}

// Loads the selected hole into the fields and switches the group between its two forms. The
// preview is rebuilt first, so it is redrawn even when there is no hole to load.
void CDialCustomAlleggs::OnHoleSelected()
{
    RebuildPreview();
    const CAllegg* h = m_pHoles ? m_pHoles->GetAt(GetSelectedHole()) : nullptr;
    if (!h)
    {
        EnableButtons();
        return;
    }
    m_pX->SetValue(h->PcMM.x);
    m_pY->SetValue(h->PcMM.y);
    // The rib box is hidden for all types first and comes back only for a shaped hole, at the end
    // of the pattern branch.
    m_pRibMode->hide();
    const bool rectangle = h->TipoGeom == kAlleggRectangle;
    if (rectangle || h->TipoGeom == kAlleggEllipse)
    {
        m_pTypeLabel->setText(LoadResString(rectangle ? 64543 : 64545).ToQString());
        m_pThicknessLabel->setText(LoadResString(rectangle ? 64544 : 64546).ToQString());
        m_pSymmetryLabel->setText(LoadResString(64514).ToQString());
        m_pGroup->setTitle(LoadResString(rectangle ? 64548 : 64549).ToQString());
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_pPattern, m_pSymmetry, m_pThickness, m_pUnitThickness})
            w->hide();
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_pWidth, m_pHeight, m_pAngle, m_pDegrees, m_pUnitSize})
            w->show();
        m_pWidth->SetValue(h->Value1MM);
        m_pHeight->SetValue(h->Value2MM);
        // An angle of about 0.7854 radians shows as 45 degrees.
        m_pAngle->SetValue(h->Angolo * kDegPerRad, 2);
    }
    else
    {
        m_pTypeLabel->setText(LoadResString(64541).ToQString());
        m_pThicknessLabel->setText(LoadResString(64213).ToQString());
        m_pSymmetryLabel->setText(LoadResString(64542).ToQString());
        m_pGroup->setTitle(LoadResString(64547).ToQString());
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_pPattern, m_pSymmetry, m_pThickness, m_pUnitThickness})
            w->show();
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_pWidth, m_pHeight, m_pAngle, m_pDegrees, m_pUnitSize})
            w->hide();
        // Clamping keeps a stored value outside the combo's range from clearing its selection. The
        // next apply writes the clamped value back to the hole.
        m_pPattern->setCurrentIndex(std::clamp(h->TipoWeb, 0, 8));
        m_pThickness->SetValue(h->ThicknessMM);
        m_pSymmetry->setCurrentIndex(std::clamp(h->ModoAsseSimmetria, 0, 3));
        if (h->TipoGeom == kAlleggShapedHole)
        {
            m_pRibMode->setChecked(h->RibMode != 0);
            m_pRibMode->show();
        }
    }
    m_pXMirror->setChecked(h->AlsoXMirrored != 0);
    m_pYMirror->setChecked(h->AlsoYMirrored != 0);
    EnableButtons();
}

// The thickness is never below 1: 0.4 and 1 both give 1, and 2.5 stays 2.5. NaN fails the
// comparison and infinity fails isfinite, so both give 1 as well.
double CDialCustomAlleggs::ReadThickness() const
{
    const double t = m_pThickness->GetValue();
    return t > 1 && std::isfinite(t) ? t : 1.0;
}

// The common end of the add commands. The new hole was appended, so selecting the last row selects
// it; if it came out invalid, FillList has already dropped it and the row before it is taken. The
// zoom follows the refill because only then does the preview contain the hole.
void CDialCustomAlleggs::AfterAdd()
{
    FillList(true);
    m_pEditor->ZoomFit();
    m_pStatus->setText(LoadResString(64520).ToQString());
    m_bModified = 1;
}

void CDialCustomAlleggs::OnAddHole()
{
    CWaitCursor wait;
    CAllegg* h = m_pHoles->AddNew();
    BindHole(h);
    // currentIndex is -1 when a combo has no choice; max turns that into the first entry.
    const int web = std::max(0, m_pPattern->currentIndex());
    h->ModoAsseSimmetria = std::max(0, m_pSymmetry->currentIndex());
    h->AlsoXMirrored = m_pXMirror->isChecked() ? 1 : 0;
    h->AlsoYMirrored = m_pYMirror->isChecked() ? 1 : 0;
    const double W = m_rectPart.Width(), H = m_rectPart.Height();
    const VERTEX c = m_rectPart.CenterPoint();
    // The usual start is a square of 0.7 times the part's height, centred in x, with one edge on
    // m_rectPart.top. With a height of 100 and top at 50, hy is 35, cy is 85 and the hole runs
    // from y 50 to 120.
    double hx = 0.35 * H, hy = 0.35 * H, cy = m_rectPart.top + hy;
    // In mode 2 the hole sits on the part's centre and takes 0.4 of its width and of its height,
    // so a part of 200 by 100 starts with 80 by 40.
    if (m_nMode == 2)
    {
        hx = 0.2 * W;
        hy = 0.2 * H;
        cy = c.y;
    }
    h->SetQuadShape(VERTEX{c.x - hx, cy - hy, 0, 0}, VERTEX{c.x + hx, cy - hy, 0, 0},
                    VERTEX{c.x + hx, cy + hy, 0, 0}, VERTEX{c.x - hx, cy + hy, 0, 0}, ReadThickness(), web,
                    kAlleggHole, 0);
    AfterAdd();
}

void CDialCustomAlleggs::OnAddShapedHole()
{
    CWaitCursor wait;
    CAllegg* h = m_pHoles->AddNew();
    BindHole(h);
    const int web = std::max(0, m_pPattern->currentIndex());
    const double t = ReadThickness();
    h->ModoAsseSimmetria = std::max(0, m_pSymmetry->currentIndex());
    const double W = m_rectPart.Width(), H = m_rectPart.Height();
    // The shape starts as the part's bounding box drawn in by the thickness. Width 100 and
    // thickness 5 give a half width of 45; width 12 would leave 1, so the lower bound of 5 applies
    // and the hole is 10 wide.
    const double hx = W / 2 - t >= 5 ? W / 2 - t : 5;
    const double hy = H / 2 - t >= 5 ? H / 2 - t : 5;
    const VERTEX c = m_rectPart.CenterPoint();
    h->SetQuadShape(VERTEX{c.x - hx, c.y - hy, 0, 0}, VERTEX{c.x + hx, c.y - hy, 0, 0},
                    VERTEX{c.x + hx, c.y + hy, 0, 0}, VERTEX{c.x - hx, c.y + hy, 0, 0}, t, web,
                    kAlleggShapedHole, m_pRibMode->isChecked() ? 1 : 0);
    AfterAdd();
}

void CDialCustomAlleggs::OnAddRectangle()
{
    AddSizedHole(false);
}

void CDialCustomAlleggs::OnAddEllipse()
{
    AddSizedHole(true);
}

// Makes a rectangle or an ellipse from the typed fields, for both add commands. Position fields
// without a finite number fall back to the part's centre and the angle to zero.
void CDialCustomAlleggs::AddSizedHole(bool ellipse)
{
    CWaitCursor wait;
    CAllegg* h = m_pHoles->AddNew();
    BindHole(h);
    const double w = m_pWidth->GetValue(), ht = m_pHeight->GetValue();
    const VERTEX c{FiniteOr(m_pX->GetValue(), m_rectPart.CenterPoint().x),
                   FiniteOr(m_pY->GetValue(), m_rectPart.CenterPoint().y), 0, 0};
    h->AlsoXMirrored = m_pXMirror->isChecked() ? 1 : 0;
    h->AlsoYMirrored = m_pYMirror->isChecked() ? 1 : 0;
    const double angle = FiniteOr(m_pAngle->GetValue(), 0.0) * kRadPerDeg;
    if (ellipse)
        h->SetEllipseShape(c, w > 1 ? w : 1, ht > 1 ? ht : 1, angle);
    else
        h->SetRectangleShape(c, w > 1 ? w : 1, ht > 1 ? ht : 1, angle);
    AfterAdd();
}

// Writes the fields into the selected hole. Which fields count depends on the hole's type, the
// same split as in OnHoleSelected, and a position or angle without a finite number keeps the
// hole's present value.
void CDialCustomAlleggs::OnApplyToSelected()
{
    CAllegg* h = m_pHoles ? m_pHoles->GetAt(GetSelectedHole()) : nullptr;
    if (!h)
        return;
    CWaitCursor wait;
    const VERTEX c{FiniteOr(m_pX->GetValue(), h->PcMM.x), FiniteOr(m_pY->GetValue(), h->PcMM.y), 0, 0};
    h->AlsoXMirrored = m_pXMirror->isChecked() ? 1 : 0;
    h->AlsoYMirrored = m_pYMirror->isChecked() ? 1 : 0;
    if (h->TipoGeom == kAlleggRectangle || h->TipoGeom == kAlleggEllipse)
    {
        const double w = m_pWidth->GetValue(), ht = m_pHeight->GetValue();
        // The fallback is turned into degrees first because the result of FiniteOr, typed or not,
        // is multiplied back into radians.
        const double angle = FiniteOr(m_pAngle->GetValue(), h->Angolo * kDegPerRad) * kRadPerDeg;
        if (h->TipoGeom == kAlleggRectangle)
            h->SetRectangleShape(c, w > 1 ? w : 1, ht > 1 ? ht : 1, angle);
        else
            h->SetEllipseShape(c, w > 1 ? w : 1, ht > 1 ? ht : 1, angle);
    }
    else
    {
        h->TipoWeb = std::max(0, m_pPattern->currentIndex());
        h->ThicknessMM = ReadThickness();
        // The shape moves by the difference between the typed centre and the present one: from
        // (10, 5) to (12, 5) is a move by (2, 0). Differences within the tolerance are ignored, so
        // applying another setting does not nudge the shape.
        if (std::hypot(c.x - h->PcMM.x, c.y - h->PcMM.y) > g_Opzioni.m_dTollUnits)
        {
            h->shape.Move(c.x - h->PcMM.x, c.y - h->PcMM.y);
            // The centre and the other parameters are read back from the moved shape, so that they
            // agree with it before the outline is built.
            h->UpdateParamsFromShape();
        }
        const int symmetry = std::max(0, m_pSymmetry->currentIndex());
        // The symmetry is set only when the choice has changed; applying another field leaves it
        // alone.
        if (symmetry != h->ModoAsseSimmetria)
            h->SetSymmetryMode(symmetry);
        if (h->TipoGeom == kAlleggShapedHole)
            h->RibMode = m_pRibMode->isChecked() ? 1 : 0;
    }
    h->BuildOutline();
    FillList(false);
    m_bModified = 1;
}

// Takes the dragged shape from the preview into its hole. The shape is the master here: the
// parameters are derived from it, then the outline, then the fields.
void CDialCustomAlleggs::OnShapeDragged()
{
    // The hole is the one the preview was last built for, not the selected row, because the
    // dragged object belongs to that build.
    CAllegg* h = m_pHoles ? m_pHoles->GetAt(m_nPreviewHole) : nullptr;
    const CCadObject* o = h ? m_pPreview->curves->FindById(m_nPreviewShapeId) : nullptr;
    if (!o)
        return;
    // The copy must be made before FillList, which empties the preview and with it the object o
    // points to.
    h->shape.Copy(*o);
    h->UpdateParamsFromShape();
    h->BuildOutline();
    m_pX->SetValue(h->PcMM.x);
    m_pY->SetValue(h->PcMM.y);
    if (h->TipoGeom == kAlleggRectangle || h->TipoGeom == kAlleggEllipse)
    {
        m_pWidth->SetValue(h->Value1MM);
        m_pHeight->SetValue(h->Value2MM);
        m_pAngle->SetValue(h->Angolo * kDegPerRad, 2);
    }
    else
        m_pThickness->SetValue(h->ThicknessMM);
    FillList(false);
    m_bModified = 1;
}

void CDialCustomAlleggs::OnCyclePattern()
{
    CAllegg* h = m_pHoles ? m_pHoles->GetAt(GetSelectedHole()) : nullptr;
    if (!h)
        return;
    // Steps through the nine patterns and wraps around, so 8 is followed by 0.
    h->TipoWeb = (h->TipoWeb + 1) % 9;
    h->BuildOutline();
    FillList(false);
    m_bModified = 1;
}

void CDialCustomAlleggs::OnRemoveSelected()
{
    const int index = GetSelectedHole();
    if (index < 0)
        return;
    // The container closes the gap, so the refill selects the hole that followed, or the new last
    // one if the removed hole was at the end.
    m_pHoles->RemoveAt(index);
    FillList(false);
    m_bModified = 1;
}

void CDialCustomAlleggs::OnRemoveAll()
{
    if (AfxMessageBox(61449, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pHoles->RemoveAll();
    FillList(false);
    m_bModified = 1;
}

// Replaces the clipboard with copies of all holes, whatever is selected. The closing EnableButtons
// turns Paste on or off to match the new content.
void CDialCustomAlleggs::OnCopyHoles()
{
    CWaitCursor wait;
    CAlleggs& clipboard = GetHoleClipboard();
    clipboard.RemoveAll();
    for (int i = 0; i < m_pHoles->GetSize(); ++i)
    {
        CAllegg* copy = clipboard.GetAt(clipboard.AddCopy(*m_pHoles->GetAt(i)));
        // The part the hole was bound to goes away with this dialog's caller.
        copy->limitContainer = nullptr;
        copy->limitEntity = nullptr;
    }
    EnableButtons();
}

void CDialCustomAlleggs::OnPasteHoles()
{
    CWaitCursor wait;
    const CAlleggs& clipboard = GetHoleClipboard();
    for (int i = 0; i < clipboard.GetSize(); ++i)
    {
        // AddCopy returns the index of the new hole. The clipboard's holes carry no part, so each
        // pasted one is bound to this part and its outline built before the list reads it.
        CAllegg* h = m_pHoles->GetAt(m_pHoles->AddCopy(*clipboard.GetAt(i)));
        BindHole(h);
        h->BuildOutline();
    }
    FillList(false);
    RebuildPreview();
    m_bModified = 1;
}

// Adds the lines that fit the mode to the preview; e is the part's extent before any line was
// added and b the text height. Modes other than 0, 1, 2 and 4 get none.
void CDialCustomAlleggs::AddReferenceLines(CGVKCurves* c, const CRectD& e, double b, const CTextStyle& style)
{
    // The first row of numbers lies one text height below the part.
    const double d = e.bottom - b;
    const double W = e.Width(), H = e.Height();
    if (m_nMode == 0 || m_nMode == 1)
    {
        if (!m_pProject)
            return;
        const COrdinate& F = m_pProject->Formers;
        // Without formers mode 0 has no base line to draw.
        if (m_nMode == 0 && F.GetSize() == 0)
            return;
        // Gives the x of a former. Mode 0 uses the developed length at its position; mode 1 scales
        // its placement about m_dOriginX, so origin 100, placement 150 and scale 2 give 200.
        auto position = [&](int i)
        {
            return m_nMode == 0 ? F.GetDevelopedLength(F.GetAt(i)->PosMM)
                                : m_dOriginX + (F.GetPlacementX(i) - m_dOriginX) * m_dScale;
        };
        // In mode 0 the base line ends at the last former, which is why an empty list had to
        // return above.
        const double end = m_nMode == 0 ? position(F.GetSize() - 1) : m_pProject->LunghezzaMM;
        AddReferenceLine(c, 0, 0, end, 0);
        double y = d, previous = 0;
        for (int i = 0; i < F.GetSize(); ++i)
        {
            const double V = position(i);
            // A number closer than half a text height to the one before drops one row lower. With
            // b 10 and d -10, formers at 0, 3 and 20 get their numbers at -10, -20 and -10: 3 is
            // less than 5 away from 0, while 17 is enough to return to the first row.
            y = i > 0 && b / 2 > std::fabs(V - previous) ? y - b : d;
            previous = V;
            AddReferenceLine(c, V, e.top, V, y);
            AddNumber(c, i + 1, V, y, 8, style);
        }
    }
    else if (m_nMode == 2)
    {
        // Axes through the drawing's origin, reaching past the part by 5 percent of width plus
        // height: 15 for a part of 200 by 100. Mode 4 below uses the same overhang but crosses at
        // the part's centre.
        const double k = (W + H) * 0.05;
        AddReferenceLine(c, e.left - k, 0, e.right + k, 0);
        AddReferenceLine(c, 0, e.bottom - k, 0, e.top + k);
    }
    else if (m_nMode == 4)
    {
        const double k = (W + H) * 0.05;
        const VERTEX centre = e.CenterPoint();
        AddReferenceLine(c, e.left - k, centre.y, e.right + k, centre.y);
        AddReferenceLine(c, centre.x, e.top + k, centre.x, e.bottom - k);
    }
}

// Empties the preview and builds it again: the part, the reference lines, the other holes, then
// the selected one. All pointers into the preview are void afterwards; the draggable shape is
// found again by m_nPreviewShapeId.
void CDialCustomAlleggs::RebuildPreview()
{
    CWaitCursor wait;
    CGVKCurves* c = m_pPreview->curves.get();
    c->DeleteContents();
    c->RecalcExtents(FALSE);
    if (m_pOutlineCurves)
        c->Append(m_pOutlineCurves, FALSE, nullptr, FALSE);
    if (m_pOutlineObject)
        c->AddCopy(m_pOutlineObject, nullptr, kKeepLayer);
    CRectD e;
    // The extent is measured while only the part is present, so the text height and the reference
    // lines do not depend on the holes.
    c->RecalcExtents(FALSE);
    c->GetExtents(&e, FALSE);
    // The text height is 2 percent of the width or 5 percent of the height, whichever is larger: a
    // part of 1000 by 100 gets 20, one of 100 by 100 gets 5.
    const double b = std::max(0.02 * e.Width(), 0.05 * e.Height());
    CTextStyle style;
    style.height = static_cast<float>(b);
    if (m_pShowFormers->isChecked())
        AddReferenceLines(c, e, b, style);
    const int selected = GetSelectedHole();
    m_nPreviewHole = selected;
    const int n = m_pHoles ? m_pHoles->GetSize() : 0;
    // The selected hole is held back and added last, after all the others.
    for (int i = 0; i < n; ++i)
        if (i != selected)
            AddHoleToPreview(i, selected, style);
    if (selected >= 0 && selected < n)
        AddHoleToPreview(selected, selected, style);
    c->RecalcExtents(FALSE);
    // The editor's cache is dropped before painting, since the drawing it was made from has been
    // replaced.
    m_pEditor->InvalidateCache();
    m_pEditor->viewport()->repaint();
}

void CDialCustomAlleggs::AddHoleToPreview(int hole, int selected, const CTextStyle& style)
{
    CAllegg* h = m_pHoles ? m_pHoles->GetAt(hole) : nullptr;
    if (!h || !h->valid)
        return;
    CGVKCurves* c = m_pPreview->curves.get();
    // The hole's regions are the objects from first up to, but not including, last. The coloring
    // and the index number below rely on nothing else being added between the two readings.
    const int first = c->GetSize();
    c->Append(&h->regions, FALSE, nullptr, FALSE);
    const int last = c->GetSize();
    if (hole == selected)
    {
        for (int i = first; i < last; ++i)
            c->GetAt(i)->SetRegionFillColor(1);
        // Only the selected hole gets a copy of its defining shape, selected so that it shows
        // grips. Its id is noted for OnShapeDragged. Dragging changes this copy, and the hole
        // itself follows when the drag has ended.
        const int index = c->AddCopy(&h->shape, nullptr, kCurrentLayer);
        if (CCadObject* o = c->GetAt(index))
        {
            o->Select(TRUE, 1);
            m_nPreviewShapeId = o->id;
        }
    }
    // A hole that gave no regions gets no number, as there would be no extent to centre it on.
    if (m_pShowIndex->isChecked() && last > first)
    {
        CRectD r;
        bool any = false;
        for (int i = first; i < last; ++i)
        {
            CRectD k;
            c->GetAt(i)->GetExtents(&k);
            // The first extent is taken as it is, so the union does not start from an unset
            // rectangle.
            if (!any)
                r = k;
            else
                r.UnionRect(r, k);
            any = true;
        }
        const VERTEX centre = r.CenterPoint();
        // The number is the container index plus one, the same as in the list's first column.
        AddNumber(c, hole + 1, centre.x, centre.y, 11, style);
    }
}

// Receives the editor's messages through m_notify. 1 means the message was handled here, 0 that it
// was not.
LRESULT CDialCustomAlleggs::OnEditorMessage(UINT message)
{
    if (message == kMsgStatusTextChanged)
    {
        m_pStatus->setText(m_pEditor->m_strStatus.ToQString());
        return 1;
    }
    if (message == kMsgGripDragEnded)
    {
        OnShapeDragged();
        return 1;
    }
    return 0;
}

bool CDialCustomAlleggs::OnCommand(UINT id)
{
    // Until OnInitDialog has succeeded there may be no holes or no part, and the handlers below
    // use m_pHoles without testing it.
    if (!m_bInitialised && id != IDOK && id != IDCANCEL)
        return false;
    switch (id)
    {
    case IDC_ADD_HOLE:
        OnAddHole();
        return true;
    case IDC_ADD_SHAPED:
        OnAddShapedHole();
        return true;
    case IDC_ADD_RECTANGLE:
        OnAddRectangle();
        return true;
    case IDC_ADD_ELLIPSE:
        OnAddEllipse();
        return true;
    case IDC_REMOVE:
        OnRemoveSelected();
        return true;
    case IDC_REMOVE_ALL:
        OnRemoveAll();
        return true;
    case IDC_COPY:
        OnCopyHoles();
        return true;
    case IDC_PASTE:
        OnPasteHoles();
        return true;
    case IDC_APPLY:
        OnApplyToSelected();
        return true;
    case IDC_SHOW_INDEX:
        RebuildPreview();
        return true;
    case IDC_SHOW_FORMERS:
        RebuildPreview();
        // The reference lines reach beyond the part, so showing or hiding them changes what has to
        // fit in the window. The index numbers sit inside the holes' extents and need no new zoom.
        m_pEditor->ZoomFit();
        return true;
    default:
        // The zoom and measure buttons have no case of their own and end up here.
        return RunEditorViewCommand(m_pEditor, id);
    }
}

void CDialCustomAlleggs::OnOK()
{
    // Only the preview is settled. The holes were edited in the caller's container all along, so
    // nothing has to be copied back.
    SettleCurves(m_pPreview->curves.get());
    EndDialog(IDOK);
}

CShapeEditorWnd* CDialCustomAlleggs::ListEditor() const
{
    return m_pEditor;
}

// Undoes the edits by copying the saved holes over the caller's container, whose content was
// changed directly.
void CDialCustomAlleggs::RestoreBackup()
{
    if (m_pHoles)
        m_pHoles->CopyFrom(m_backup);
}

// Runs the dialog for a request with a single outline object. Without holes or an outline it
// answers as if cancelled and touches nothing.
INT_PTR RunCustomHoles(CElementEditRequest& request)
{
    if (!request.holes || !request.outline)
        return IDCANCEL;
    // The request's outline is const while the dialog wants a changeable object, so it works on a
    // local copy.
    CCadObject outline;
    outline.Copy(*request.outline);
    CDialCustomAlleggs dialog;
    dialog.m_pProject = request.project;
    dialog.m_pHoles = request.holes;
    dialog.m_pOutlineObject = &outline;
    const int kind = request.elementKind;
    // Any other kind becomes -1, a mode for which no reference lines are drawn.
    dialog.m_nMode = kind == 0 || kind == 1 || kind == 2 || kind == 4 ? kind : -1;
    dialog.m_dPartArea = request.area;
    dialog.m_dOriginX = request.xReference;
    const INT_PTR result = dialog.DoModal();
    // The copy of the outline dies here: the holes are bound to the caller's outline again.
    for (int i = 0; i < request.holes->GetSize(); ++i)
        if (CAllegg* h = request.holes->GetAt(i); h->limitEntity == &outline)
            h->limitEntity = const_cast<CCadObject*>(request.outline);
    return result;
}
