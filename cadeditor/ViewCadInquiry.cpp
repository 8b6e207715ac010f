// The CAD view: the points of the view and inquiry commands and their previews.
#include "cadeditor/ViewCad.h"

void CViewCad::UpdatePointStepPreview(const VERTEX&, int, int) {}
