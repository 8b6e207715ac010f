#pragma once
// One family of flat pieces of the upper or lower sheeting: the range of formers it covers,
// its thickness and how it is split. Its computation lays the sheeting flat, former after
// former along the side view, from the developed edge curves of each former.
#include "core/VertexList.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/String.h"

#include <set>

class CCadObject;
class COrdinata;
class COrdinate;

class CSheetingPiece
{
public:
    CSheetingPiece() = default;
    virtual ~CSheetingPiece() = default;
    CSheetingPiece(const CSheetingPiece&) = delete;
    CSheetingPiece& operator=(const CSheetingPiece&) = delete;

    static constexpr int kStraight = 1;
    static constexpr int kCurved = 2;

    // Rebuilds Outlines, Pieces and Marks between the formers of IdFrom and IdTo; nothing
    // when either is missing, intermediate or they are out of order.
    void Compute(const COrdinate& formers);
    // Keeps the former numbers (1-based) strictly inside the range, as indices, and the Ids
    // of those formers; every character but digits and ',' is dropped first.
    void SetForcedSplits(const CString& text, const COrdinate& formers);
    // The forced splits as 1-based former numbers joined by ", ".
    CString FormatForcedSplits() const;

    // The curve of a former used for a face (0 front, 1 rear) of this piece's side; null for
    // a type that has none.
    const CVertexList* GetFaceCurve(const COrdinata& former, int face) const;
    // The side-view chord between the two formers' tops (upper side) or bottoms (lower side).
    double GetFormerDistance(const COrdinata& a, const COrdinata& b) const;
    // Whether the piece ends at former q (n the one after it); stop asks for a notch along
    // the faces, back for dropping the last vertex.
    bool ShouldSplit(const COrdinata& q, const COrdinata& n, bool* stop, bool* back) const;

    int Enabled = 0;
    CString Name;
    int Side = 0; // 0 upper, 1 lower
    int Type = 0; // 1 straight, 2 curved
    double Thickness = 0.0;
    int First = -1, Last = -1;
    int IdFrom = -1, IdTo = -1;
    double Tolerance = 1.0;
    int CutOnlyOnFormers = 1;
    std::set<int> ForcedSplitIndices;
    std::set<int> ForcedSplitIds;
    int Thin = 0;
    // Polyline outlines of the development, for display.
    CGVKCurves Outlines;
    // The flat pieces as regions.
    CGVKCurves Pieces;
    // (x, 0) at the start of every outline and at the end of the range.
    CVertexList Marks;

private:
    bool Through() const { return CutOnlyOnFormers || Type == kStraight; }
    // The curve's points shifted by x; false below two points.
    static bool AppendCurveAt(CCadObject* target, const CVertexList& curve, double x, bool backwards);
    // From former q at x to the former the walk reaches (returned), x moved on; the far edge
    // of the step is appended to target: a spline through the edge points of intermediate
    // formers, or the reached former's front end.
    int Step(const COrdinate& formers, int q, double* x, CCadObject* target) const;
    void BuildOutlines(const COrdinate& formers, int a, int b);
    void BuildPieces(const COrdinate& formers, int a, int b);
    void AppendFaceStep(const COrdinata& q, double x, CCadObject* target) const;
    // The half outline mirrored about y = 0 and closed into a region of Pieces.
    void FinishPiece(CCadObject* half);
};
