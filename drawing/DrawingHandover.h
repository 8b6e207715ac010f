#pragma once
// What a new drawing takes from the application's hand-over slot: the sheet picture of an
// export wizard with its rectangle, and the size of a new empty drawing. The application
// installs the reader of its slot; without one a new drawing takes nothing.
#include "core/RectD.h"
#include "platform/afx/String.h"

#include <functional>

struct CDrawingHandover
{
    CString imageFile;
    CRectD imageRect;
    double newWidth = 0.0;
    double newHeight = 0.0;
};

using DrawingHandoverReader = std::function<CDrawingHandover()>;
void SetDrawingHandoverReader(DrawingHandoverReader reader);
CDrawingHandover ReadDrawingHandover();
