// The lofting step of a former, its inner section, its custom corner curves and the
// sheeting regions of the preview pictures.
#include "project/Ordinata.h"

#include "project/Ordinate.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

BOOL COrdinata::ApplyLofting(CProgetto& project, COrdinate& list, int index, int count)
{
    (void)project;
    (void)list;
    (void)index;
    (void)count;
    return TRUE;
}

bool COrdinata::BuildInnerSection()
{
    InnerSection.RemoveAll();
    return false;
}

bool COrdinata::DivideInnerHalf(CVertexList* out, CCadObject* edge, int count, bool fromEnd) const
{
    (void)out;
    (void)edge;
    (void)count;
    (void)fromEnd;
    return false;
}

bool COrdinata::AddUpperCustomCurve(CGVKCurves* target) const
{
    (void)target;
    return false;
}

bool COrdinata::AddLowerCustomCurve(CGVKCurves* target) const
{
    (void)target;
    return false;
}

void COrdinata::AddPreviewEntities(CProgetto& project, CGVKCurves* target, const CPreviewCustomization* options,
                                   BOOL upperHighlight, BOOL lowerHighlight, BOOL sidesHighlight,
                                   BOOL internalHighlight) const
{
    (void)project;
    (void)target;
    (void)options;
    (void)upperHighlight;
    (void)lowerHighlight;
    (void)sidesHighlight;
    (void)internalHighlight;
}

BOOL COrdinate::ApplyLofting(int evenFlag, BOOL showProgress)
{
    (void)evenFlag;
    (void)showProgress;
    return TRUE;
}
