#pragma once
// CPrintTiling: the grid of printer pages (tiles) that covers a printing area larger than
// one page, and where the grid starts. Millimetres throughout.
#include "core/RectD.h"

class CPrintTiling
{
public:
    CPrintTiling(double centreX, double centreY, double areaWidth, double areaHeight, double pageWidth,
                 double pageHeight, int landscape, double overlapX, double overlapY, bool fanfold,
                 bool centred, double marginX, double marginY);
    virtual ~CPrintTiling() = default;

    int GetPagesX() const;
    int GetPagesY() const;
    double GetStepX() const { return m_pageWidth - m_overlapX; }
    double GetStepY() const { return m_pageHeight - m_overlapY; }
    // Centred: half of what the grid sticks out beyond the area, so zero or negative.
    double GetMarginX() const;
    double GetMarginY() const;
    CRectD GetArea() const { return m_area; }

    double GetPageWidth() const { return m_pageWidth; }
    double GetPageHeight() const { return m_pageHeight; }
    double GetOverlapX() const { return m_overlapX; }
    double GetOverlapY() const { return m_overlapY; }

private:
    CRectD m_area;
    double m_pageWidth;
    double m_pageHeight;
    int m_landscape;
    double m_overlapX;
    double m_overlapY;
    bool m_bFanfold;
    bool m_bCentred;
    double m_marginX;
    double m_marginY;
};
