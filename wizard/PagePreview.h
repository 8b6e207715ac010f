#pragma once
// The drawing previews of the wizard pages: a CChildCadViewer laid out where the page's
// placeholder frame stands, fitted to its drawing whenever its size changes, and the
// transparency slider that goes with it.
#include "platform/afx/AfxTypes.h"

class CChildCadViewer;
class CCadDrawing;
class QLabel;
class QSlider;
class QWidget;

CChildCadViewer* MakePagePreview(QWidget* parent, int id);
// Slider 0 .. 255 at 128 with one tick there; its release sets the preview's transparency.
QSlider* MakeTransparencySlider(QWidget* parent, int id, CChildCadViewer* preview);
// The drawing shown, fitted and repainted.
void ShowPreviewDrawing(CChildCadViewer* preview, CCadDrawing* drawing);
// Whether the drawing has a background picture (the transparency controls show then).
bool HasBackgroundPicture(const CCadDrawing* drawing);
