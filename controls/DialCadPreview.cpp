/*
 * Shows a drawing in a child viewer under a row of zoom buttons and a transparency slider. The
 * viewer is not in the layout: an empty placeholder takes the free space there, and the viewer is
 * placed over it once the layout has run. Initialisation and each resize repeat that placement and
 * then fit the drawing, while buttons, slider and mouse wheel act straight on the viewer.
 */
#include "controls/DialCadPreview.h"

#include "controls/ChildCadViewer.h"
#include "controls/DialogSizing.h"
#include "controls/HoverButton.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

CDialCadPreview::CDialCadPreview(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Preview"));
    auto* box = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto button = [&](int id, const char* text, UINT bitmap, UINT tip)
    {
        auto* b = new CHoverButton(this);
        SetDlgCtrlID(b, id);
        // The text, with its shortcut letter, is a fallback for when the bitmap does not load.
        if (!b->LoadBitmap(bitmap))
            b->setText(QString::fromUtf8(text));
        const CString tipText = LoadResString(tip);
        b->SetToolTipText(&tipText, TRUE);
        row->addWidget(b);
        return b;
    };
    CHoverButton* fit = button(IDC_FIT, "&F", 468, 64094);
    CHoverButton* in = button(IDC_ZOOM_IN, "&E", 530, 64095);
    CHoverButton* out = button(IDC_ZOOM_OUT, "&O", 470, 64096);
    auto* label = new QLabel(QStringLiteral("Transparency :"), this);
    SetDlgCtrlID(label, IDC_TRANSPARENCY_LABEL);
    row->addWidget(label);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    row->addWidget(m_pSlider, 1);
    row->addStretch();
    row->addWidget(MakeButton(IDHELP, "Help"));
    row->addWidget(MakeButton(IDCANCEL, "Exit"));
    box->addLayout(row);
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(200, 150);
    box->addWidget(placeholder, 1);
    m_viewer = new CChildCadViewer(this);
    m_viewer->raise();
    connect(fit, &QPushButton::clicked, this, [this] { m_viewer->ZoomFit(); });
    connect(in, &QPushButton::clicked, this, [this] { m_viewer->Zoom(1.5, false); });
    // The factor is nearly the reciprocal of the zoom-in step: 1.5 times 0.66666666 is 0.99999999.
    connect(out, &QPushButton::clicked, this, [this] { m_viewer->Zoom(0.66666666, false); });
    // Takes effect when the handle is released, not during the drag. Setting the slider from code
    // does not emit this signal, so OnInitDialog gives the viewer its starting value directly.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this] { m_viewer->SetTransparency(m_pSlider->value()); });
}

CDialCadPreview::~CDialCadPreview() = default;

BOOL CDialCadPreview::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    FitSheetToMainWindow(this);
    m_viewer->m_bFullScreenAllowed = FALSE;
    m_viewer->m_nTransparency = 128;
    // Decided once, so the viewer needs its drawing before the dialog initialises; without a
    // background image the slider and its label stay hidden.
    const bool image = m_viewer->m_pDrawing && m_viewer->m_pDrawing->background.HasImage();
    GetDlgItem(IDC_TRANSPARENCY_LABEL)->setVisible(image);
    m_pSlider->setVisible(image);
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    // The layout must run first, as hiding the slider can move things and the viewer takes its
    // place from the placeholder.
    layout()->activate();
    m_viewer->PlaceOnControl(IDC_PLACEHOLDER);
    m_viewer->ZoomFit();
    return TRUE;
}

void CDialCadPreview::resizeEvent(QResizeEvent* event)
{
    CContextDialog::resizeEvent(event);
    if (layout())
        layout()->activate();
    m_viewer->PlaceOnControl(IDC_PLACEHOLDER);
    // Fitting again on each resize replaces any zoom the user had chosen.
    m_viewer->ZoomFit();
}

void CDialCadPreview::wheelEvent(QWheelEvent* event)
{
    // Passes the wheel on to the viewer; accepting the event keeps it from reaching the parent
    // widget.
    m_viewer->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    event->accept();
}
