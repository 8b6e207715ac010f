/*
 * Holds at most one bitmap section and passes its ownership in and out.
 */
#pragma once
// CBitmap: owner of one bitmap.
#include "platform/gdi/DibSection.h"

#include <memory>

class CBitmap
{
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    virtual ~CBitmap() = default;

    // Null is refused and the present bitmap stays; otherwise the old one is destroyed, ending
    // pointers got from GetSafeHandle.
    bool Attach(std::unique_ptr<CDibSection> bitmap)
    {
        if (!bitmap)
            return false;
        m_bitmap = std::move(bitmap);
        return true;
    }
    std::unique_ptr<CDibSection> Detach() { return std::move(m_bitmap); }
    void DeleteObject() { m_bitmap.reset(); }
    CDibSection* GetSafeHandle() const { return m_bitmap.get(); }

private:
    std::unique_ptr<CDibSection> m_bitmap;
};
