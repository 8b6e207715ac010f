#include "partdialogs/PreviewPane.h"

#include "controls/ChildCadViewer.h"
#include "platform/ui/Dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

CPreviewPane AddPreviewPane(QWidget* dialog, QVBoxLayout* column, const CPreviewPaneIds& ids)
{
    auto* viewer = new CChildCadViewer(dialog);
    CDialog::SetDlgCtrlID(viewer, ids.preview);
    viewer->setMinimumSize(480, 360);
    column->addWidget(viewer, 1);
    auto* placeholder = new QLabel(dialog);
    CDialog::SetDlgCtrlID(placeholder, ids.placeholder);
    placeholder->hide();
    auto* bottom = new QHBoxLayout;
    auto* transparency = new QLabel("Transparency :", dialog);
    CDialog::SetDlgCtrlID(transparency, ids.transparency);
    bottom->addWidget(transparency);
    auto* slider = new QSlider(Qt::Horizontal, dialog);
    CDialog::SetDlgCtrlID(slider, ids.slider);
    slider->setRange(0, 255);
    slider->setValue(128);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(128);
    bottom->addWidget(slider, 1);
    column->addLayout(bottom);
    return {viewer, slider};
}
