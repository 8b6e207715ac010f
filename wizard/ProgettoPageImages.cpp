/*
 * Keeps two pictures of the model, side and top, as files in the work folder and shows each scaled
 * in its own preview frame. A bool runs through the page, true for the side view and false for the
 * top, and picks path, preview, flag and calibration points. Setting a picture hands the path to
 * the calibration dialog and then reloads from that file; deleting removes the file. The result of
 * LoadPreview lands in m_bSideImage or m_bTopImage, from which UpdateDeleteButtons derives button
 * states and what the frames paint, so it has to run after the flags change.
 */
#include "wizard/ProgettoPageImages.h"

#include "controls/ColorButton.h"
#include "core/CrashReport.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/WaitCursor.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>

namespace
{
constexpr UINT kImageFilter = 64075;

// No separator is put between folder and file name, so one of the two strings has to carry it.
CString ViewPicturePath(bool side)
{
    return g_strProjectWorkFolder + (side ? kProjectSideViewFile : kProjectTopViewFile);
}
} // namespace

CPicturePreviewFrame::CPicturePreviewFrame(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(60, 40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The lower bound of 1 keeps the size valid for a tiny frame: 200 x 100 gives 198 x 98, while 2 x
// 2 gives 1 x 1 instead of 0 x 0, for which the QImage would be null.
void CPicturePreviewFrame::MakePreviewBitmap()
{
    const QSize inner(std::max(1, width() - 2), std::max(1, height() - 2));
    m_bitmap = QImage(inner, QImage::Format_RGB32);
    m_bitmap.fill(Qt::white);
}

void CPicturePreviewFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Empty until OnInitDialog has done the first load, so resizes during the layout before that
    // are ignored.
    if (m_onResize)
        m_onResize();
}

void CPicturePreviewFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (m_bShow && !m_bitmap.isNull())
        p.drawImage(QPoint(1, 1), m_bitmap);
}

CProgettoPageImages::CProgettoPageImages() : CProgettoPageBase(IDD, "2 - Background Images setting")
{
    auto* box = new QVBoxLayout(Body());
    // Builds one box and returns its three widgets through the pointers. The preview spans three
    // rows; the empty third row takes the spare height, so the buttons stay at the top.
    auto group = [&](const char* title, int setId, int deleteId, int previewId, CColorButton** set,
                     CColorButton** del, CPicturePreviewFrame** preview)
    {
        auto* g = new QGroupBox(title, Body());
        auto* grid = new QGridLayout(g);
        *set = new CColorButton(g);
        (*set)->setText("Set image");
        (*set)->setMinimumWidth(120);
        SetDlgCtrlID(*set, setId);
        *del = new CColorButton(g);
        (*del)->setText("Delete image");
        (*del)->setMinimumWidth(120);
        SetDlgCtrlID(*del, deleteId);
        *preview = new CPicturePreviewFrame(g);
        SetDlgCtrlID(*preview, previewId);
        grid->addWidget(*set, 0, 0);
        grid->addWidget(*del, 1, 0);
        grid->setRowStretch(2, 1);
        grid->addWidget(*preview, 0, 1, 3, 1);
        grid->setColumnStretch(1, 1);
        box->addWidget(g, 1);
    };
    group(" Side view image : ", IDC_SET_SIDE, IDC_DELETE_SIDE, IDC_SIDE_PREVIEW, &m_pSetSide, &m_pDeleteSide,
          &m_pSidePreview);
    group(" Top view image : ", IDC_SET_TOP, IDC_DELETE_TOP, IDC_TOP_PREVIEW, &m_pSetTop, &m_pDeleteTop,
          &m_pTopPreview);
    connect(m_pSetSide, &QPushButton::clicked, this, [this] { OnSetImage(true); });
    connect(m_pSetTop, &QPushButton::clicked, this, [this] { OnSetImage(false); });
    connect(m_pDeleteSide, &QPushButton::clicked, this, [this] { OnDeleteImage(true); });
    connect(m_pDeleteTop, &QPushButton::clicked, this, [this] { OnDeleteImage(false); });
}

BOOL CProgettoPageImages::OnInitDialog()
{
    TraceCall("CProgettoPageImages::OnInitDialog()");
    InitPage(&GetWizard()->GetProject());
    ReloadPreviews();
    std::error_code ec;
    const CString full = g_strProjectWorkFolder + kProjectFullViewFile;
    // A missing full view picture, or an error while looking for it, forces the flag to 1;
    // otherwise its earlier value is kept.
    m_pProgetto->PageState.PicturesChanged = std::filesystem::exists(static_cast<const char*>(full), ec)
                                                 ? m_pProgetto->PageState.PicturesChanged
                                                 : 1;
    for (CColorButton* b : {m_pSetTop, m_pSetSide})
    {
        b->SetIcon(kIconSetImage, 0);
        b->SetFlat(FALSE);
    }
    for (CColorButton* b : {m_pDeleteTop, m_pDeleteSide})
    {
        b->SetIcon(kIconDeleteImage, 0);
        b->SetFlat(FALSE);
    }
    UpdateDeleteButtons();
    m_bInitDone = 1;
    // Every resize rescales the picture into the frame's new size.
    for (bool side : {false, true})
        GetPreview(side)->m_onResize = [this, side]
        {
            ReloadPreview(side);
            UpdateDeleteButtons();
        };
    return TRUE;
}

// The bitmap is remade first because LoadPreview scales to the size it finds there.
// UpdateDeleteButtons reads the stored flag, so callers run it afterwards.
void CProgettoPageImages::ReloadPreview(bool side)
{
    CPicturePreviewFrame* preview = GetPreview(side);
    preview->MakePreviewBitmap();
    (side ? m_bSideImage : m_bTopImage) = LoadPreview(ViewPicturePath(side), preview);
}

void CProgettoPageImages::ReloadPreviews()
{
    ReloadPreview(false);
    ReloadPreview(true);
}

BOOL CProgettoPageImages::LoadPreview(const CString& path, CPicturePreviewFrame* preview)
{
    // Cleared up front, so each early return leaves the frame without a picture.
    preview->m_bShow = false;
    std::error_code ec;
    // With the error code the check does not throw, and a path that cannot be queried counts as
    // missing. No message appears, since a view may well have no picture.
    if (!std::filesystem::is_regular_file(static_cast<const char*>(path), ec))
        return FALSE;
    CWaitCursor wait;
    const QImage picture = LoadImageFile(path.ToQString(), GetImageTypeFromExt(path));
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return FALSE;
    QImage& bitmap = preview->Bitmap();
    if (bitmap.isNull())
    {
        AfxMessageBox(LoadResString(64085), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The smaller ratio makes the whole picture fit. An 800 x 400 picture in a 198 x 98 bitmap has
    // the ratios 0.2475 and 0.245; with 0.245 it becomes 196 x 98, drawn from the top left corner,
    // and the 2 columns left over stay white.
    const double s = std::min(static_cast<double>(bitmap.width()) / picture.width(),
                              static_cast<double>(bitmap.height()) / picture.height());
    bitmap.fill(Qt::white);
    const int w = static_cast<int>(picture.width() * s + 0.5);
    const int h = static_cast<int>(picture.height() * s + 0.5);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, w, h), picture);
    preview->m_bShow = true;
    preview->update();
    return TRUE;
}

// Set needs the calibration dialog, since that is what writes the picture, so both Set buttons are
// disabled while none is installed. Delete depends on the flags alone.
void CProgettoPageImages::UpdateDeleteButtons()
{
    m_pDeleteSide->setEnabled(m_bSideImage != 0);
    m_pDeleteTop->setEnabled(m_bTopImage != 0);
    m_pSidePreview->m_bShow = m_bSideImage != 0;
    m_pTopPreview->m_bShow = m_bTopImage != 0;
    const bool calibration = static_cast<bool>(ShapeEditorDialogs().backgroundImage);
    m_pSetSide->setEnabled(calibration);
    m_pSetTop->setEnabled(calibration);
}

// Nothing in the project changes until the calibration dialog returns IDOK; each earlier return
// leaves points, flags and preview as they were.
void CProgettoPageImages::OnSetImage(bool side)
{
    const BackgroundImageDialog& dialog = ShapeEditorDialogs().backgroundImage;
    if (!m_pProgetto || !dialog)
        return;
    CString file = g_strImagesFolder + "*.gif";
    if (!AfxChooseOpenFile(&file, LoadResString(kImageFilter)))
        return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(static_cast<const char*>(file), ec))
    {
        AfxMessageBox(LoadResString(63908) + " '" + file + "'", MB_OK | MB_ICONERROR);
        return;
    }
    CBackgroundImageRequest request;
    request.view = side ? 1 : 0;
    // The dialog writes to the path the preview reads, so loading request.target below shows the
    // new picture.
    request.target = ViewPicturePath(side);
    request.source = file;
    if (dialog(request) != IDOK)
        return;
    CProjectPoint& p1 = side ? m_pProgetto->Punto1ImmagineSidePixel : m_pProgetto->Punto1ImmagineTopPixel;
    CProjectPoint& p2 = side ? m_pProgetto->Punto2ImmagineSidePixel : m_pProgetto->Punto2ImmagineTopPixel;
    p1 = {request.x1, request.y1};
    p2 = {request.x2, request.y2};
    CPicturePreviewFrame* preview = GetPreview(side);
    preview->MakePreviewBitmap();
    (side ? m_bSideImage : m_bTopImage) = LoadPreview(request.target, preview);
    m_pProgetto->PageState.PicturesChanged = 1;
    SetModified(TRUE);
    UpdateDeleteButtons();
    update();
    m_pProgetto->Modified = 1;
}

void CProgettoPageImages::OnDeleteImage(bool side)
{
    if (!m_pProgetto)
        return;
    std::error_code ec;
    std::filesystem::remove(static_cast<const char*>(ViewPicturePath(side)), ec);
    m_pProgetto->PageState.PicturesChanged = 1;
    SetModified(TRUE);
    (side ? m_bSideImage : m_bTopImage) = 0;
    UpdateDeleteButtons();
    update();
    m_pProgetto->Modified = 1;
}

BOOL CProgettoPageImages::OnSetActive()
{
    TraceCall("CProgettoPageImages::OnSetActive()");
    SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
    return CProgettoPageBase::OnSetActive();
}

// GoBack moves the project to its previous page and ShowProjectPage then displays the project's
// page, so the order matters.
LRESULT CProgettoPageImages::OnWizardBack()
{
    TraceCall("CProgettoPageImages::OnWizardBack()");
    m_pProgetto->GoBack();
    ShowProjectPage();
    return 1;
}

LRESULT CProgettoPageImages::OnWizardNext()
{
    TraceCall("CProgettoPageImages::OnWizardNext()");
    m_pProgetto->GoNext();
    ShowProjectPage();
    return 1;
}
