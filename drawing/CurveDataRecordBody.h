#pragma once
// The record body of the kinds stored as the curve record followed by their data record's
// own body (rich-text boxes, raster images, print areas): D is the data record, kind the
// tag, after what the kind rebuilds from its data once it is read.
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"

#include <memory>

// The after step of a kind that derives nothing from its data.
inline void KeepAsRead(CCadObject&) {}

template <class D, std::int16_t kind> void WriteCurveAndData(CCadObject& o, CFile& f)
{
    o.WriteCurveRecord(&f);
    const D empty;
    const D* d = o.type == kind ? dynamic_cast<const D*>(o.data.get()) : nullptr;
    (d ? *d : empty).Write(f);
}

template <class D, std::int16_t kind, void (*after)(CCadObject&)>
BOOL ReadCurveAndData(CCadObject& o, CFile& f, CGVKCurves*, BOOL)
{
    o.ReadCurveRecord(&f);
    auto d = std::make_unique<D>();
    d->Read(f);
    o.type = kind;
    o.data = std::move(d);
    after(o);
    return TRUE;
}

template <class D, std::int16_t kind, void (*after)(CCadObject&) = &KeepAsRead>
constexpr CadRecordBody CurveAndDataBody()
{
    return {&WriteCurveAndData<D, kind>, &ReadCurveAndData<D, kind, after>, -1};
}
