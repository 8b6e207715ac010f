/*
 * Keeps one constant row of properties for each entity kind and hands out a pointer to it by tag.
 * The position in the array is the tag itself, so a lookup is a range check and an index, and a
 * compile-time check holds the rows to that order. Rows with a data record carry the address of a
 * factory function that builds an empty one; rows without carry null. Kinds of one family share a
 * name id and a mask: the three text kinds all have 0x7000, the seven dimension kinds 0x7F0000.
 */
#include "drawing/CadObjectKinds.h"

#include "dimensions/DimData.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"

namespace
{
// Gives every data class a plain function of the one signature CadDataFactory, so that its address
// can stand in a constant row. T must derive from CCadObjectData and have a default constructor.
// Each call makes a new object, which the caller owns.
template <class T> std::unique_ptr<CCadObjectData> Make()
{
    return std::make_unique<T>();
}

using C = CadClosedRule;
using L = CadLengthRule;
using A = CadAreaRule;

// Kinds without geometry have no drawing, move or general transform; the infinite lines are
// drawn clipped to the view by the drawing's own step.
constexpr std::uint32_t kNoGeometry =
    CadKindTable::Draw | CadKindTable::Move | CadKindTable::ScaleXY | CadKindTable::Affine;
// The cast is needed because CadKindTable is a scoped enum and does not convert by itself. The
// constant above does without it, since the operator| overloads already return std::uint32_t.
constexpr std::uint32_t kDrawnAsInfinite = static_cast<std::uint32_t>(CadKindTable::Draw);

// tag, name id, mask, has curve, plain curve, derived curve, can trim, closed, length, area, data,
// drawn by the derived curve, one-pixel line, tables without a row, name
constexpr CadObjectKind kKinds[kCadObjectKindCount] = {
    {0, 0, 0, false, true, false, false, C::Never, L::Zero, A::Zero, nullptr, false, true, kNoGeometry,
     "empty"},
    {1, 63206, 0x1, true, true, false, true, C::Never, L::Curve, A::Zero, nullptr, false, true, 0, "Line"},
    {2, 63202, 0x2, true, true, true, false, C::Never, L::Zero, A::Zero, nullptr, false, true,
     kDrawnAsInfinite, "Construction line"},
    {3, 63203, 0x4, true, true, true, false, C::Never, L::Zero, A::Zero, nullptr, false, true,
     kDrawnAsInfinite, "Ray"},
    {4, 63207, 0x8, true, true, false, true, C::ByEnds, L::Curve, A::Contour, nullptr, false, true, 0, "Arc"},
    {5, 63204, 0x10, true, true, false, true, C::Always, L::Circle, A::Circle, nullptr, false, true, 0,
     "Circle"},
    {6, 63208, 0x20, true, true, false, true, C::ByEnds, L::Curve, A::Contour, nullptr, false, true, 0,
     "Polyline"},
    {7, 63205, 0x40, true, true, true, true, C::SplineData, L::Curve, A::Contour, &Make<CCadSplineData>, true,
     true, 0, "Spline"},
    {8, 63209, 0x80, true, true, true, true, C::Always, L::Curve, A::Contour, nullptr, true, true, 0,
     "Ellipse"},
    {9, 63210, 0x100, true, true, true, true, C::ByEnds, L::Curve, A::Contour, &Make<CCadEllipticalArcData>,
     true, true, 0, "Elliptical arc"},
    {10, 63211, 0x200, true, false, false, false, C::Always, L::Zero, A::Zero, &Make<CCadPointData>, false,
     true, 0, "Point"},
    {11, 63212, 0x400, true, true, false, true, C::Always, L::Curve, A::Contour, &Make<CCadSmartShapeData>,
     false, true, 0, "Smart shape"},
    {12, 63338, 0x800, true, true, false, false, C::ByEnds, L::Curve, A::Region, &Make<CCadRegionData>, false,
     false, 0, "Region"},
    {13, 63451, 0x7000, true, true, false, false, C::Always, L::KindData, A::Zero, &Make<CCadTextData>, false,
     false, 0, "Text"},
    {14, 63451, 0x7000, true, false, false, false, C::ByEnds, L::KindData, A::Zero, &Make<CCadTextData>,
     false, false, 0, "Text on a path"},
    {15, 63451, 0x7000, true, true, false, false, C::Always, L::Curve, A::Zero, &Make<CCadRichTextData>,
     false, false, 0, "Rich-text box"},
    {16, 63629, 0x8000, true, true, false, false, C::Always, L::Curve, A::Zero, &Make<CCadRasterData>, false,
     false, 0, "Raster image"},
    {17, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<17>,
     false, false, 0, "Linear dimension"},
    {18, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<18>,
     false, false, 0, "Arc-length dimension"},
    {19, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<19>,
     false, false, 0, "Ordinate dimension"},
    {20, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<20>,
     false, false, 0, "Angular dimension"},
    {21, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<21>,
     false, false, 0, "Radial dimension"},
    {22, 63687, 0x7F0000, true, false, false, false, C::Always, L::SecondSegment, A::Zero, &MakeDimDataOf<22>,
     false, false, 0, "Tolerance frame"},
    {23, 63687, 0x7F0000, true, false, false, false, C::Never, L::Curve, A::Zero, &MakeDimDataOf<23>, false,
     false, 0, "Leader"},
    {24, 0, 0, false, true, false, false, C::Never, L::Zero, A::Zero, nullptr, false, false, kNoGeometry,
     "not used"},
    {25, 63770, 0x800000, true, false, false, false, C::Never, L::Curve, A::Zero, &Make<CCadBlockInsertData>,
     false, false, 0, "Block insert"},
    {26, 63800, 0x1000000, true, false, false, false, C::Always, L::KindData, A::Zero,
     &Make<CCadAttributeData>, false, false, 0, "Attribute"},
    {27, 63821, 0x2000000, true, false, false, false, C::Never, L::Curve, A::Zero, &Make<CCadXRefData>, false,
     false, 0, "External reference"},
    {28, 63868, 0x4000000, true, true, false, false, C::Never, L::Zero, A::Zero, &Make<CPrintAreaData>, false,
     false, 0, "Print area"},
};

// Compares each row's tag with its position and stops at the first difference: with rows 13 and 14
// swapped it returns false at i = 13. It has to stay constexpr, because the assertion below
// evaluates it while compiling.
constexpr bool TagsInOrder()
{
    // Running to the declared count also finds a row that was left out. The array would then end
    // in a zero-filled row whose tag is 0, and the comparison at i = 28 fails.
    for (int i = 0; i < kCadObjectKindCount; ++i)
        if (kKinds[i].tag != i)
            return false;
    return true;
}
// Adding a kind means raising kCadObjectKindCount and putting the row at the index of its tag;
// otherwise the build stops here.
static_assert(TagsInOrder(), "the kind table is indexed by tag");
} // namespace

// The row lives as long as the program and is shared by all callers, who must not delete it.
const CadObjectKind* FindCadObjectKind(int type)
{
    // Takes an int so that a tag from elsewhere can be tested before it is used as an index: -1
    // and 29 give null, while 24 still gives its "not used" row.
    if (type < 0 || type >= kCadObjectKindCount)
        return nullptr;
    return &kKinds[type];
}
