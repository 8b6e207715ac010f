#pragma once
// The glyph outlines of a text, drawn as new polylines of an entity container.
#include "core/Glyph.h"
#include "drawing/GVKCurves.h"

class CCadObject;

class CContainerGlyphTarget : public CGlyphPolylineTarget
{
public:
    // The new entities take the context's properties when one is given.
    explicit CContainerGlyphTarget(CGVKCurves* container, const CCadDCNewProps* current = nullptr)
        : m_container(container), m_current(current)
    {
    }
    void BeginPolyline(double x, double y) override;
    void AppendPoint(double x, double y) override;
    // The entity begun last, or null.
    CCadObject* GetLast() const { return m_last; }

private:
    CGVKCurves* m_container;
    const CCadDCNewProps* m_current;
    CCadObject* m_last = nullptr;
};
