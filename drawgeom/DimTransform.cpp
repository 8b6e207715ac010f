// Defining points, cached values and regeneration of the dimension kinds for transforms.
#include "drawgeom/DimTransform.h"

#include "drawing/CadObject.h"
#include "styles/DimData.h"
#include "styles/DimKinds.h"

namespace
{
DimensionUpdateFn g_updates[kCadObjectKindCount] = {};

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
    case CAD_OBJ_DIM_ORDINATE:
        UpdateOrdinateDim(obj);
        break;
    case CAD_OBJ_DIM_RADIAL:
        UpdateRadialDim(obj);
        break;
    default:
        if (obj.type >= 0 && obj.type < kCadObjectKindCount && g_updates[obj.type])
            g_updates[obj.type](obj);
        break;
    }
}

void SetDimensionUpdate(int type, DimensionUpdateFn fn)
{
    if (type >= 0 && type < kCadObjectKindCount)
        g_updates[type] = fn;
}

bool HasDimensionUpdate(int type)
{
    if (type == CAD_OBJ_DIM_LINEAR || type == CAD_OBJ_DIM_ORDINATE || type == CAD_OBJ_DIM_RADIAL)
        return true;
    return type >= 0 && type < kCadObjectKindCount && g_updates[type] != nullptr;
}
