// The FORMERS and CONTROL_LINES layers of the outline drawing: where the formers stand and
// how their corner values run along the fuselage.
#include "project/Ordinate.h"

#include "project/Progetto.h"

void COrdinate::UpdateFormerLines()
{
}

void COrdinate::UpdateFormerLinesWithShapes(int highlightIndex)
{
    (void)highlightIndex;
}

void COrdinate::UpdateControlLines()
{
}

void COrdinate::AddControlCurve(CGVKCurves* container, CVertexList* points, const CString& layer, short colour,
                                int mark, int style)
{
    (void)container;
    (void)points;
    (void)layer;
    (void)colour;
    (void)mark;
    (void)style;
}
