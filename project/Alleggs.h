#pragma once
// CAlleggs: the openings of one part or family of parts, stored in the project settings
// under a name its owner gives, and cut out of a set of part regions together.
#include "project/Allegg.h"

#include <memory>
#include <vector>

class CAlleggs
{
public:
    CAlleggs() = default;
    virtual ~CAlleggs() = default;
    CAlleggs(const CAlleggs&) = delete;
    CAlleggs& operator=(const CAlleggs&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CAllegg* GetAt(int index) const;

    static CString GetCountKey(const CString& name);
    static CString GetItemKeyPrefix(const CString& name, int index);
    // Damaged items are dropped; the stored count sizes nothing.
    void LoadIni(CIniFile& ini, const CString& section, const CString& name);
    // Writes the valid holes only, numbered in order; the list itself is left as it is.
    void SaveIni(CIniFile& ini, const CString& section, const CString& name) const;
    void CopyFrom(const CAlleggs& src);

    CAllegg* AddNew();
    int AddCopy(const CAllegg& item);
    void RemoveLast();
    void RemoveInvalid();
    void RemoveAll() { m_items.clear(); }
    // Nothing outside the list.
    void RemoveAt(int index)
    {
        if (index >= 0 && index < GetSize())
            m_items.erase(m_items.begin() + index);
    }
    BOOL AddQuadHole(VERTEX p0, VERTEX p1, VERTEX p2, VERTEX p3, double thickness, int web, int type,
                     int rib);
    // One automatic hole pattern (web pattern 0-8) filling the rectangle; false, with the list
    // unchanged, when the rectangle is narrower or lower than the rim or the pattern cannot be
    // made.
    BOOL AddAutomaticHoles(double left, double right, double top, double bottom, double rim, int pattern,
                           int kind, int rib);
    int GetWebTypeNearestBefore(double x) const;
    // Every valid opening cut out of the part regions, which take the fill colour.
    void ApplyTo(CGVKCurves* parts, int color, BOOL showProgress);

private:
    std::vector<std::unique_ptr<CAllegg>> m_items;
};
