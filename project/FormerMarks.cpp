// The former marks (lines and number labels) drawn over the side and top views.
#include "project/Progetto.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr short kFormerLineColour = 1;
constexpr short kAngledFormerColour = 5;
constexpr int kFormerLineMark = 2;
constexpr int kBottomLeft = 13;

double LabelHeight(const CRectD& extents)
{
    return std::max(extents.Width() * 0.02, extents.Height() * 0.05);
}

void AddMarkLine(CGVKCurves* container, double x1, double y1, double x2, double y2, short colour)
{
    CCadObject* line = container->AddNew();
    line->SetLineSegment(x1, y1, x2, y2);
    line->type = CAD_OBJ_LINE;
    line->SetColor(colour);
    line->extra1 = kFormerLineMark;
}

// A line from the view's top down to each label, and the former's number; labels of formers
// closer than half a label height to the one before step downwards.
void AddFormerLabels(const COrdinate& formers, CGVKCurves* container, const CRectD& extents)
{
    const double c = LabelHeight(extents);
    const CTextStyle style;
    double labelY = extents.bottom - c;
    for (int i = 0; i < formers.GetSize(); ++i)
    {
        const double x = formers.GetAt(i)->PosMM;
        if (i == 0 || std::fabs(x - formers.GetAt(i - 1)->PosMM) >= c / 2)
            labelY = extents.bottom - c;
        else
            labelY -= c;
        AddMarkLine(container, x, extents.top, x, labelY, kFormerLineColour);
        VERTEX at;
        at.x = x;
        at.y = labelY;
        CCadObject* text = container->AddNew();
        text->SetText(FormatString("%i", i + 1), at, 0.0, 0.0, kBottomLeft, c, style);
    }
}
} // namespace

void CProgetto::AddFormersSideViewEntities(CGVKCurves* container, const CRectD& extents) const
{
    AddFormerLabels(Formers, container, extents);
    for (int i = 0; i < FormersAngled.GetSize(); ++i)
    {
        const COrdinataAngled* a = FormersAngled.GetAt(i);
        AddMarkLine(container, a->TopEnd.x, a->TopEnd.y, a->BottomEnd.x, a->BottomEnd.y, kAngledFormerColour);
    }
}

void CProgetto::AddFormersTopViewEntities(CGVKCurves* container, const CRectD& extents) const
{
    AddFormerLabels(Formers, container, extents);
}

void CProgetto::GetFormersVerticalExtent(double* lowest, double* highest) const
{
    *lowest = 1e20;
    *highest = -1e20;
    for (int i = 0; i < Formers.GetSize(); ++i)
    {
        CCadObject& shape = Formers.GetAt(i)->Shape;
        if (shape.type == CAD_OBJ_EMPTY)
            continue;
        CRectD r;
        shape.GetExtents(&r);
        *lowest = std::min(*lowest, r.bottom);
        *highest = std::max(*highest, r.top);
    }
}
