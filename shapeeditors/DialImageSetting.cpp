/*
 * Lets the user turn, flip, crop and calibrate a background picture, then saves it with two
 * reference points in pixels of the saved file. Buttons and menu entries share OnCommand, which
 * either changes the picture at once or puts the view into a click mode. The view reports progress
 * through m_onStateChanged, and UpdatePrompt turns its state into the status text and the state of
 * the OK button. OnOK shrinks, saves and then checks the points, and RunImageSetting copies them
 * into the request. The former variant reuses all of this and differs in its view, its texts, its
 * pixel budget and the axis along which the points are compared.
 */
#include "shapeeditors/DialImageSetting.h"

#include "controls/DialogSizing.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/image/ImageOps.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ChildViewImage.h"
#include "shapeeditors/ShapeEditorDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace
{
const ShapeMenuEntry kMenu132[] = {
#include "resources/menus/ImageSetting.inc"
};
} // namespace

CDialImageSetting::CDialImageSetting(int kind, const CString& source, const CString& destination,
                                     QWidget* parent)
    : CDialImageSetting(IDD, new CChildViewImage, source, destination, parent)
{
    // The delegated constructor leaves the kind, the title and the controls to its caller, because
    // both public dialogs set these differently.
    m_nKind = kind;
    setWindowTitle(LoadResString(kind == 1 ? 64076 : 64077).ToQString());
    Build(133);
}

CDialImageSetting::CDialImageSetting(UINT templateId, CChildViewImage* view, const CString& source,
                                     const CString& destination, QWidget* parent)
    : CDialog(templateId, parent), m_strSource(source), m_strDestination(destination), m_pView(view)
{
    // The view was created as a constructor argument, before there was a dialog to be its parent.
    // Adopting it here makes Qt delete it with the dialog.
    m_pView->setParent(this);
}

CDialImageSetting::~CDialImageSetting() = default;

CDialFormerImageSetting::CDialFormerImageSetting(const CString& source, const CString& destination,
                                                 QWidget* parent)
    : CDialImageSetting(IDD, new CChildViewFormerImage, source, destination, parent)
{
    // Neither the side view (1) nor the top view (0).
    m_nKind = -1;
    setWindowTitle(QStringLiteral("Former background image setting:"));
    Build(540);
}

// Builds the menu, the button row, the slider and the bottom row by hand. It must run once, after
// m_pView is set, since it raises the view and hooks its callback. The bitmap of the calibrate
// button is the one thing that varies between the dialogs.
void CDialImageSetting::Build(UINT calibrateBitmap)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    m_pMenuBar = new QMenuBar(this);
    box->setMenuBar(m_pMenuBar);
    QMenu* popup = nullptr;
    auto makeAction = [this](UINT id, const char* text)
    {
        auto* a = new QAction(QString::fromUtf8(text), this);
        // The id is kept both as object name and as key in m_actions, where GetMenuAction looks it
        // up.
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = a;
        return a;
    };
    // The table is flat: a popup entry opens a menu, the entries after it go into that menu, and
    // an end entry closes it. An ordinary entry met while no popup is open is dropped.
    for (const ShapeMenuEntry& e : kMenu132)
    {
        if (e.kind == kShapeMenuPopup)
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
        else if (e.kind == kShapeMenuEnd)
            popup = nullptr;
        else if (e.kind == kShapeMenuTopItem)
            m_pMenuBar->addAction(makeAction(e.id, e.text));
        else if (popup)
            popup->addAction(makeAction(e.id, e.text));
    }
    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    const ShapeButton buttons[] = {
        {IDC_CALIBRATE, "Calib", calibrateBitmap, 64087},
        {IDC_ROTATE_CW, "Rot90", 462, 64088},
        {IDC_ROTATE_CCW, "Rot90CCW", 463, 64089},
        {IDC_ROTATE_180, "Rot90", 464, 64090},
        {IDC_FLIP_H, "Flip H", 465, 64091},
        {IDC_FLIP_V, "Flip V", 466, 64092},
        {IDC_CROP, "Crop", 467, 64093},
        {IDC_ZOOM_FIT, "&F", 468, 64094},
        {IDC_ZOOM_IN, "&E", 530, 64095},
        {IDC_ZOOM_OUT, "&O", 470, 64096},
    };
    // Runs parallel to buttons, so entry n belongs to button n. Adding or moving a button means
    // changing both arrays.
    const char* letters[] = {"&C", "&R", "&W", "&8", "&H", "&V", "&P", "&F", "&E", "&O"};
    int n = 0;
    for (const ShapeButton& b : buttons)
    {
        auto* button = MakeShapeButton(this, b, letters[n]);
        ++n;
        // Copied out of the table entry because the lambda outlives the local array.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
        top->addWidget(button);
        if (b.id == IDC_CALIBRATE || b.id == IDC_CROP)
            top->addSpacing(8);
    }
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Transparency :"), this));
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    m_pSlider->setMaximumWidth(160);
    top->addWidget(m_pSlider);
    top->addStretch(1);
    box->addSpacing(3);
    box->addLayout(top);
    // An empty widget that reserves the space. The view is not in the layout; PlaceView lays it
    // over this one.
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(605, 245);
    box->addWidget(placeholder, 1);
    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    m_pStatus->setWordWrap(true);
    bottom->addWidget(m_pStatus, 1);
    bottom->addWidget(MakeButton(IDOK, "OK"));
    bottom->addWidget(MakeButton(IDCANCEL, "Cancel"));
    bottom->addWidget(MakeButton(IDHELP, "Help"));
    box->addLayout(bottom);
    // The view became a child before the placeholder did, so without this the later siblings would
    // be stacked above it.
    m_pView->raise();
    m_pView->m_onStateChanged = [this] { UpdatePrompt(); };
    // The display bitmap is rebuilt once, when the slider is let go, and not at each step of the
    // drag. Focus then goes back to the view.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this]
            {
                m_pView->m_nTransparency = m_pSlider->value();
                m_pView->PrepareDisplayBitmap(0);
                m_pView->viewport()->repaint();
                m_pView->setFocus();
            });
}

QAction* CDialImageSetting::GetMenuAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CDialImageSetting::PlaceView()
{
    // Brings the placeholder's geometry up to date first; otherwise the view could be put where
    // the placeholder used to be.
    if (layout())
        layout()->activate();
    m_pView->PlaceOnControl(IDC_PLACEHOLDER);
}

BOOL CDialImageSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    // Set directly because setValue does not emit sliderReleased, the signal that normally carries
    // the value to the view. It has to equal the slider's start value.
    m_pView->m_nTransparency = 128;
    m_pView->LoadPicture(m_strSource);
    UpdatePrompt();
    FitSheetToMainWindow(this);
    // The view gets its place before the picture is fitted, so that the zoom is worked out for the
    // final size.
    PlaceView();
    m_pView->FitToWindow();
    return TRUE;
}

// Derives the prompt and the OK button from the view's state alone, so it can be called after any
// change. OK starts disabled and is enabled again in one case: no click mode is pending and a
// loaded picture is calibrated. OnCancel reads the button to learn whether there is work to lose.
void CDialImageSetting::UpdatePrompt()
{
    QWidget* ok = GetDlgItem(IDOK);
    ok->setEnabled(false);
    UINT prompt = 0;
    switch (m_pView->m_nClickState)
    {
    case CChildViewImage::kCropFirst:
        prompt = 64078;
        break;
    case CChildViewImage::kCropSecond:
        prompt = 64079;
        break;
    case CChildViewImage::kCalibFirst:
        prompt = PromptFirstPoint();
        break;
    case CChildViewImage::kCalibSecond:
        prompt = PromptSecondPoint();
        break;
    default:
        if (m_pView->m_bCalibrated && !m_pView->m_image.isNull())
        {
            prompt = 64084;
            ok->setEnabled(true);
        }
        else
            prompt = PromptNotCalibrated();
    }
    m_pStatus->setText(LoadResString(prompt).ToQString());
}

bool CDialImageSetting::OnCommand(UINT id)
{
    // Shared by the three rotations. A quarter turn swaps width and height, so the picture is
    // fitted again.
    auto turned = [this](double degrees)
    {
        m_pView->RotateBy(degrees);
        m_pView->FitToWindow();
        m_pView->viewport()->repaint();
        // A turned picture needs a new calibration before OK.
        UpdatePrompt();
    };
    switch (id)
    {
    case ID_ROTATE_CW:
    case IDC_ROTATE_CW:
        turned(90);
        return true;
    case ID_ROTATE_CCW:
    case IDC_ROTATE_CCW:
        // A quarter turn the other way, expressed as three quarter turns.
        turned(270);
        return true;
    case ID_ROTATE_180:
    case IDC_ROTATE_180:
        turned(180);
        return true;
    case ID_FLIP_H:
    case IDC_FLIP_H:
    case ID_FLIP_V:
    case IDC_FLIP_V:
        if (id == ID_FLIP_H || id == IDC_FLIP_H)
            m_pView->MirrorPicture();
        else
            m_pView->FlipPicture();
        m_pView->FitToWindow();
        m_pView->viewport()->repaint();
        UpdatePrompt();
        return true;
    case ID_CROP:
    case IDC_CROP:
        // Only the mode is set here; the clicks themselves go to the view, which calls back into
        // UpdatePrompt. Calibration below works the same way.
        m_pView->m_nClickState = CChildViewImage::kCropFirst;
        UpdatePrompt();
        return true;
    case ID_CALIBRATE:
    case IDC_CALIBRATE:
        m_pView->m_nClickState = CChildViewImage::kCalibFirst;
        UpdatePrompt();
        return true;
    case ID_ZOOM_FIT:
    case IDC_ZOOM_FIT:
        m_pView->FitToWindow();
        return true;
    case ID_ZOOM_IN:
    case IDC_ZOOM_IN:
        m_pView->ZoomBy(1.5, false);
        return true;
    case ID_ZOOM_OUT:
    case IDC_ZOOM_OUT:
        // Close to the inverse of 1.5, so one step in and one step out give 0.99999 of the
        // starting zoom.
        m_pView->ZoomBy(0.66666, false);
        return true;
    default:
        return false;
    }
}

void CDialImageSetting::ReduceForSaving()
{
    QImage& image = m_pView->m_image;
    if (image.isNull())
        return;
    const double w = image.width(), h = image.height();
    // The ratio of the pixel count to the budget: a factor of 2.5e-7 allows 4 million pixels, 5e-7
    // allows 2 million. A 4000 x 3000 picture gives 3 with the first factor.
    double x = w * h * PixelBudgetFactor();
    // Within the budget nothing changes, so a small picture is never enlarged.
    if (x < 1)
        return;
    // The ratio is one of areas, so each side is divided by its root. For 4000 x 3000 that is
    // 1.732, which gives 2309 x 1732.
    x = std::sqrt(x);
    image = ResampleImage(image, static_cast<int>(std::lround(w / x)), static_cast<int>(std::lround(h / x)));
    auto scaled = [x](QPoint p)
    { return QPoint(static_cast<int>(std::lround(p.x() / x)), static_cast<int>(std::lround(p.y() / x))); };
    // The points are pixel positions and must shrink with the picture, or the calibration would no
    // longer match the saved file.
    m_pView->m_ptFirst = scaled(m_pView->m_ptFirst);
    m_pView->m_ptSecond = scaled(m_pView->m_ptSecond);
}

void CDialImageSetting::OnOK()
{
    // OK waits for a calibration of the picture as it is now.
    if (!m_pView->m_bCalibrated || m_pView->m_image.isNull())
        return;
    ReduceForSaving();
    if (!m_pView->SavePicture(m_strDestination))
    {
        AfxMessageBox(64085, MB_OK | MB_ICONERROR);
        return;
    }
    // Read after the reduction, so they are in pixels of the picture that was written.
    m_x1 = m_pView->m_ptFirst.x();
    m_y1 = m_pView->m_ptFirst.y();
    m_x2 = m_pView->m_ptSecond.x();
    m_y2 = m_pView->m_ptSecond.y();
    // The difference is signed and must exceed 4 pixels. For the side and top views x1 = 10 with
    // x2 = 14 is refused and x2 = 15 accepted, and a second point left of the first is refused
    // too. The former dialog compares y instead.
    if (PointsApart())
        EndDialog(IDOK);
    else
        AfxMessageBox(64098, MB_OK | MB_ICONERROR);
}

void CDialImageSetting::OnCancel()
{
    // The first Cancel during a crop or calibration ends just that mode; the dialog stays open and
    // the picture is kept.
    if (m_pView->m_nClickState != CChildViewImage::kNone)
    {
        m_pView->m_nClickState = CChildViewImage::kNone;
        m_pView->viewport()->repaint();
        UpdatePrompt();
        return;
    }
    // An enabled OK means a calibrated picture is ready, so leaving it needs a confirmation.
    // Without one the dialog closes at once.
    if (GetDlgItem(IDOK)->isEnabled() && AfxMessageBox(64072, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    EndDialog(IDCANCEL);
}

void CDialImageSetting::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 3), QColor(255, 255, 0));
}

void CDialImageSetting::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    PlaceView();
}

void CDialImageSetting::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // Placed and fitted again on showing, when the layout has its real size.
    PlaceView();
    m_pView->FitToWindow();
}

void CDialImageSetting::wheelEvent(QWheelEvent* event)
{
    // Wheel turns over the dialog are passed to the view with the global cursor position, then
    // accepted so that they go no further up.
    m_pView->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    event->accept();
}

INT_PTR RunImageSetting(CBackgroundImageRequest& request)
{
    CDialImageSetting dialog(request.view, request.source, request.target);
    const INT_PTR result = dialog.DoModal();
    // After a cancel the request keeps the points it came with.
    if (result == IDOK)
    {
        request.x1 = dialog.m_x1;
        request.y1 = dialog.m_y1;
        request.x2 = dialog.m_x2;
        request.y2 = dialog.m_y2;
    }
    return result;
}
