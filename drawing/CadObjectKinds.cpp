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
template <class T> std::unique_ptr<CCadObjectData> Make()
{
    return std::make_unique<T>();
}

using C = CadClosedRule;
using L = CadLengthRule;
using A = CadAreaRule;

// tag, name id, mask, has curve, plain curve, derived curve, can trim, closed, length, area, data
constexpr CadObjectKind kKinds[kCadObjectKindCount] = {
    {0, 0, 0, false, true, false, false, C::Never, L::Zero, A::Zero, nullptr},
    {1, 63206, 0x1, true, true, false, true, C::Never, L::Curve, A::Zero, nullptr},
    {2, 63202, 0x2, true, true, true, false, C::Never, L::Zero, A::Zero, nullptr},
    {3, 63203, 0x4, true, true, true, false, C::Never, L::Zero, A::Zero, nullptr},
    {4, 63207, 0x8, true, true, false, true, C::ByEnds, L::Curve, A::Contour, nullptr},
    {5, 63204, 0x10, true, true, false, true, C::Always, L::Circle, A::Circle, nullptr},
    {6, 63208, 0x20, true, true, false, true, C::ByEnds, L::Curve, A::Contour, nullptr},
    {7, 63205, 0x40, true, true, true, true, C::SplineData, L::Curve, A::Contour, &Make<CCadSplineData>},
    {8, 63209, 0x80, true, true, true, true, C::Always, L::Curve, A::Contour, nullptr},
    {9, 63210, 0x100, true, true, true, true, C::ByEnds, L::Curve, A::Contour, &Make<CCadEllipticalArcData>},
    {10, 63211, 0x200, true, false, false, false, C::Always, L::Zero, A::Zero, &Make<CCadPointData>},
    {11, 63212, 0x400, true, true, false, true, C::Always, L::Curve, A::Contour, &Make<CCadSmartShapeData>},
    {12, 63338, 0x800, true, true, false, false, C::ByEnds, L::Curve, A::Region, &Make<CCadRegionData>},
    {13, 63451, 0x7000, true, true, false, false, C::Always, L::KindData, A::Zero, &Make<CCadTextData>},
    {14, 63451, 0x7000, true, false, false, false, C::ByEnds, L::KindData, A::Zero, &Make<CCadTextData>},
    {15, 63451, 0x7000, true, true, false, false, C::Always, L::Curve, A::Zero, &Make<CCadRichTextData>},
    {16, 63629, 0x8000, true, true, false, false, C::Always, L::Curve, A::Zero, &Make<CCadRasterData>},
    {17, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<17>},
    {18, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<18>},
    {19, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<19>},
    {20, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<20>},
    {21, 63687, 0x7F0000, true, false, false, false, C::Never, L::KindData, A::Zero, &MakeDimDataOf<21>},
    {22, 63687, 0x7F0000, true, false, false, false, C::Always, L::SecondSegment, A::Zero,
     &MakeDimDataOf<22>},
    {23, 63687, 0x7F0000, true, false, false, false, C::Never, L::Curve, A::Zero, &MakeDimDataOf<23>},
    {24, 0, 0, false, true, false, false, C::Never, L::Zero, A::Zero, nullptr},
    {25, 63770, 0x800000, true, false, false, false, C::Never, L::Curve, A::Zero, &Make<CCadBlockInsertData>},
    {26, 63800, 0x1000000, true, false, false, false, C::Always, L::KindData, A::Zero,
     &Make<CCadAttributeData>},
    {27, 63821, 0x2000000, true, false, false, false, C::Never, L::Curve, A::Zero, &Make<CCadXRefData>},
    {28, 63868, 0x4000000, true, true, false, false, C::Never, L::Zero, A::Zero, &Make<CPrintAreaData>},
};

constexpr bool TagsInOrder()
{
    for (int i = 0; i < kCadObjectKindCount; ++i)
        if (kKinds[i].tag != i)
            return false;
    return true;
}
static_assert(TagsInOrder(), "the kind table is indexed by tag");
} // namespace

const CadObjectKind* FindCadObjectKind(int type)
{
    if (type < 0 || type >= kCadObjectKindCount)
        return nullptr;
    return &kKinds[type];
}
