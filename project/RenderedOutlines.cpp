// The rendered outline copies of the project and the sizes measured from its outlines.
#include "project/Progetto.h"

#include "drawing/CadDrawing.h"
#include "platform/ui/MessageBox.h"
#include "project/OutlineShared.h"

#include <cmath>

namespace
{
// Whole hundredths of a millimetre, truncated; the small margin keeps 45.67 from becoming 45.66.
int Hundredths(double mm)
{
    // floor rounds down rather than towards zero, so -1.234 gives -124, not -123.
    return static_cast<int>(std::floor(mm * 100.0 + 1e-7));
}

// The height of both layers taken together, not the sum of their heights: layers from 0 to 30 and
// from 20 to 50 give 50.
double UnionHeight(CGVKCurves* c, const char* first, const char* second)
{
    CRectD r;
    r.UnionRect(c->GetOutlineLayerExtents(first), c->GetOutlineLayerExtents(second));
    return r.Height();
}
} // namespace

// Stops at the first layer that fails, so the copies extracted before it stay filled. Without a
// drawing it returns false and shows no message, even with showErrors set.
bool CProgetto::CreaCurveRenderedOutlines(bool showErrors)
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return false;
    CGVKCurves* c = OutlineDrawing->curves.get();
    const std::pair<CGVKCurves*, const char*> renders[] = {{&SideUpperCurves, kLayerSideUpper},
                                                           {&SideLowerCurves, kLayerSideLower},
                                                           {&TopLeftCurves, kLayerTopLeft},
                                                           {&TopRightCurves, kLayerTopRight}};
    for (const auto& [target, layer] : renders)
    {
        if (c->ExtractOutline(target, layer))
            continue;
        if (showErrors)
            AfxMessageBox(
                FormatString("Internal error in function: '%s'", "CProgetto::CreaCurveRenderedOutlines()"),
                MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Returns the width in hundredths; without a drawing it returns 0 and leaves both fields as they
// were.
int CProgetto::MeasureOutlines()
{
    if (!OutlineDrawing || !OutlineDrawing->curves)
        return 0;
    CGVKCurves* c = OutlineDrawing->curves.get();
    const int h = Hundredths(UnionHeight(c, kLayerSideLower, kLayerSideUpper));
    const int w = Hundredths(UnionHeight(c, kLayerTopLeft, kLayerTopRight));
    // Dividing the whole hundredths back keeps the field in step with the truncated value: 123.456
    // becomes 12345, then 123.45.
    AltezzaApproxMM = h / 100.0;
    LarghezzaApproxMM = w / 100.0;
    return w;
}
