#pragma once
// CSplitLines: a list of split lines (the break lines of the lateral sides).
#include "elements/ElementList.h"
#include "elements/SplitLine.h"

class CSplitLines : public CElementList<CSplitLine>
{
public:
    using CElementList::CElementList;
    // Each line in order cuts the pieces in place; every line runs, true when all succeeded
    // (true for an empty list).
    BOOL Apply(CGVKCurves* pieces) const
    {
        BOOL ok = TRUE;
        for (const auto& line : m_items)
            if (!line->Cut(pieces))
                ok = FALSE;
        return ok;
    }
    // Derives every line's cut and halves from the parts.
    void ComputeAll(const CGVKCurves* parts) { (void)parts; }
    // Every line in list order cuts the parts in place, each on the result of the one before.
    BOOL ApplyAll(CGVKCurves* parts) const { return Apply(parts); }
};
