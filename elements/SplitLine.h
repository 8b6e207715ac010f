#pragma once
// CSplitLine: a line that breaks parts in two.
#include "platform/afx/AfxTypes.h"

class CGVKCurves;

class CSplitLine
{
public:
    virtual ~CSplitLine() = default;
    // Cuts the container's pieces in place; true on success.
    virtual BOOL Cut(CGVKCurves* pieces) const = 0;
};
