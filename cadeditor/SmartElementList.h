#pragma once
// CSmartElementList: the construction lines and circles that smart polar tracking derives
// from the geometry near the cursor. The view snaps the cursor onto them and shows them;
// the list refuses an element equal to one it holds and keeps a drawable object for each.
#include "core/VertexList.h"
#include "drawgeom/TrackingElementSink.h"
#include "drawing/CadObject.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSmartElement
{
public:
    CSmartElement() = default;
    CSmartElement(const CSmartElement&) = delete;
    CSmartElement& operator=(const CSmartElement&) = delete;

    // The drawable form: a Construction line through point 1 and point 2, or a Circle;
    // selected, colour index 251.
    void BuildObject();
    // The name of the constraint kind; empty for an unknown kind.
    CString GetKindName() const;

    std::int32_t shape = -1; // 0 line, 1 circle
    std::int32_t kind = 0;   // TrackingKind
    VERTEX point1{};
    VERTEX point2{};
    double radius = 0.0;
    CCadObject object;
    std::int32_t marker = 0; // the painting shows a square at point 1
};

class CSmartElementList : public CTrackingElementSink
{
public:
    CSmartElementList() = default;
    ~CSmartElementList() override;
    CSmartElementList(const CSmartElementList&) = delete;
    CSmartElementList& operator=(const CSmartElementList&) = delete;

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    // Null outside the list.
    CSmartElement* GetAt(int index) const;

    // Each returns the index of the new element, or -1 for a duplicate.
    int AddLineThroughPoints(const VERTEX& p1, const VERTEX& p2, int kind) override;
    // Point 2 lies the kernel's reference length along the angle from (x, y).
    int AddLine(double x, double y, double angle, int kind) override;
    int AddCircle(const VERTEX& centre, double radius) override;
    // An Ortho line is first turned by the grid angle; that change stays in the candidate.
    bool Contains(CSmartElement& candidate) const;
    int AddCopy(const CSmartElement& element);
    void RemoveAll();

private:
    int AddCandidate(std::unique_ptr<CSmartElement> candidate);

    std::vector<std::unique_ptr<CSmartElement>> m_elements;
};
