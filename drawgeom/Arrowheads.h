#pragma once
// The twenty arrowhead styles of dimensions and leaders: their DXF and display names, the
// drawing of one arrowhead on a render context and the closed arrowhead as a DXF solid.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <vector>

class CCadDC;
class CDxfStrokeWriter;

class CArrowStyles
{
public:
    CArrowStyles();
    int GetCount() const { return static_cast<int>(m_names.size()); }
    // "CLOSEDFILLED" for an index that is not positive or past the table.
    CString GetName(short index) const;
    CString GetDisplayName(short index) const;
    // Without regard to case; 0 when absent.
    int FindIndex(const CString& name) const;

private:
    std::vector<CString> m_names;
    std::vector<CString> m_displayNames;
};

// Size and tip in world units; the direction (radians) is where the arrow points.
int DrawArrowhead(CCadDC* dc, int style, double size, double tipX, double tipY, double direction,
                  COLORREF fill);
void WriteArrowheadSolid(CDxfStrokeWriter* writer, double size, double tipX, double tipY, double direction);
