/*
 * Sets up the preview viewer of a wizard page, points it at a drawing and ties a transparency
 * slider to it. The drawing stays the page's property, so the page has to clear the viewer's
 * pointer before the drawing goes.
 */
#include "wizard/PagePreview.h"

#include "controls/ChildCadViewer.h"
#include "drawing/CadDrawing.h"

#include <QEvent>
#include <QSlider>

namespace
{
// Fits the preview to its drawing after each resize.
class FitOnResize : public QObject
{
public:
    explicit FitOnResize(CChildCadViewer* preview) : QObject(preview), m_preview(preview) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_preview && event->type() == QEvent::Resize && m_preview->m_pDrawing)
            m_preview->ZoomFit();
        // The filter runs ahead of the viewer's own handler; false lets the event go on to it.
        return false;
    }

private:
    CChildCadViewer* m_preview;
};
} // namespace

CChildCadViewer* MakePagePreview(QWidget* parent, int id)
{
    auto* preview = new CChildCadViewer(parent);
    preview->setObjectName(QString::number(id));
    preview->setMinimumSize(80, 60);
    preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The filter is a child of the viewer and is deleted with it.
    preview->installEventFilter(new FitOnResize(preview));
    return preview;
}

QSlider* MakeTransparencySlider(QWidget* parent, int id, CChildCadViewer* preview)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QString::number(id));
    slider->setRange(0, 255);
    slider->setValue(128);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(128);
    slider->setMaximumWidth(160);
    preview->SetTransparency(128);
    // Follows the release of the handle, not each step of a drag; the viewer as context ends the
    // connection when it is destroyed.
    QObject::connect(slider, &QSlider::sliderReleased, preview,
                     [slider, preview] { preview->SetTransparency(slider->value()); });
    return slider;
}

void ShowPreviewDrawing(CChildCadViewer* preview, CCadDrawing* drawing)
{
    preview->m_pDrawing = drawing;
    preview->ZoomFit();
    preview->Redraw();
}

bool HasBackgroundPicture(const CCadDrawing* drawing)
{
    return drawing && drawing->background.HasImage();
}
