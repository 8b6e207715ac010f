// Defining points, cached values and regeneration of the dimension kinds for transforms.
#include "drawgeom/DimTransform.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawing/CadObject.h"

namespace
{

template <class T> T* As(CCadObject& obj)
{
    return dynamic_cast<T*>(obj.data.get());
}
} // namespace

void ForEachDimPoint(CCadObject& obj, const std::function<void(VERTEX*)>& fn)
{
    switch (obj.type)
    {
    case CAD_OBJ_DIM_LINEAR:
        if (auto* d = As<CCadLinearDimData>(obj))
            for (VERTEX* p : {&d->first, &d->second, &d->lineStart, &d->lineEnd, &d->gapStart, &d->gapEnd,
                              &d->leaderStart, &d->leaderEnd, &d->textPosition})
                fn(p);
        break;
    case CAD_OBJ_DIM_ARC_LENGTH:
        if (auto* d = As<CCadArcLengthDimData>(obj))
            for (VERTEX* p : {&d->centre, &d->connectorStart, &d->connectorEnd, &d->textPosition})
                fn(p);
        break;
    case CAD_OBJ_DIM_ORDINATE:
        if (auto* d = As<CCadOrdinateDimData>(obj))
            for (VERTEX* p : {&d->origin, &d->feature, &d->leaderEnd})
                fn(p);
        break;
    case CAD_OBJ_DIM_ANGULAR:
        if (auto* d = As<CCadAngularDimData>(obj))
            for (VERTEX* p : {&d->line1Start, &d->line1End, &d->line2Start, &d->line2End, &d->vertex,
                              &d->connectorStart, &d->connectorEnd, &d->textPosition})
                fn(p);
        break;
    case CAD_OBJ_DIM_RADIAL:
        if (auto* d = As<CCadRadialDimData>(obj))
            for (VERTEX* p : {&d->centre, &d->dimLineEnd, &d->connectorEnd, &d->textPosition})
                fn(p);
        break;
    case CAD_OBJ_TOLERANCE_FRAME:
        if (auto* d = As<CCadToleranceData>(obj))
            fn(&d->insertion);
        break;
    case CAD_OBJ_LEADER:
        if (auto* d = As<CCadLeaderData>(obj))
            for (INT_PTR i = 0; i < d->vertices.GetSize(); ++i)
                fn(d->vertices.GetAt(i));
        break;
    default:
        break;
    }
}

void ResetDimCache(CCadObject& obj)
{
    auto zero = [](auto& values)
    {
        for (auto& v : values)
            v = 0;
    };
    switch (obj.type)
    {
    case CAD_OBJ_DIM_LINEAR:
        if (auto* d = As<CCadLinearDimData>(obj))
            zero(d->reserved);
        break;
    case CAD_OBJ_DIM_ARC_LENGTH:
        if (auto* d = As<CCadArcLengthDimData>(obj))
            zero(d->reserved);
        break;
    case CAD_OBJ_DIM_ORDINATE:
        if (auto* d = As<CCadOrdinateDimData>(obj))
            zero(d->reserved);
        break;
    case CAD_OBJ_DIM_ANGULAR:
        if (auto* d = As<CCadAngularDimData>(obj))
            zero(d->reserved);
        break;
    case CAD_OBJ_DIM_RADIAL:
        if (auto* d = As<CCadRadialDimData>(obj))
            zero(d->reserved);
        break;
    default:
        break;
    }
}

void UpdateDimension(CCadObject& obj)
{
    if (!obj.data)
        return;
    switch (obj.type)
    {
    case CAD_OBJ_DIM_LINEAR:
        UpdateLinearDim(obj);
        break;
    case CAD_OBJ_DIM_ARC_LENGTH:
        UpdateArcLengthDim(obj);
        break;
    case CAD_OBJ_DIM_ORDINATE:
        UpdateOrdinateDim(obj);
        break;
    case CAD_OBJ_DIM_ANGULAR:
        UpdateAngularDim(obj);
        break;
    case CAD_OBJ_DIM_RADIAL:
        UpdateRadialDim(obj);
        break;
    case CAD_OBJ_TOLERANCE_FRAME:
        UpdateToleranceFrame(obj);
        break;
    case CAD_OBJ_LEADER:
        UpdateLeader(obj);
        break;
    default:
        break;
    }
}

bool HasDimensionUpdate(int type)
{
    return type >= CAD_OBJ_DIM_LINEAR && type <= CAD_OBJ_LEADER;
}
