/*
 * Keeps an owning, ordered list of openings, moves it to and from settings keys, and cuts the
 * openings out of part regions. Additions share one path: an empty item is appended, then filled
 * by loading, copying or shaping. A new item starts with valid at 0, so saving, searching and
 * cutting skip items that never became valid, and loading drops them. Cutting builds every valid
 * opening against the untouched parts first, then subtracts them all in one operation.
 */
#include "project/Alleggs.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "core/RectD.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr UINT kMsgLateralStep4 = 64517;
} // namespace

// The list keeps ownership. The pointer dies with its item but survives later additions, because
// the growing vector moves only the owning pointers.
CAllegg* CAlleggs::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

CString CAlleggs::GetCountKey(const CString& name)
{
    return name + "_NumItems";
}

CString CAlleggs::GetItemKeyPrefix(const CString& name, int index)
{
    return FormatString("%s_#%i", name.GetString(), index);
}

void CAlleggs::LoadIni(CIniFile& ini, const CString& section, const CString& name)
{
    m_items.clear();
    const int count = inilists::BoundedCount(ini, section, GetCountKey(name));
    for (int i = 0; i < count; ++i)
        AddNew()->LoadIni(ini, section, GetItemKeyPrefix(name, i));
    // Dropping items closes the gaps, so a position in the list can differ from the number in the
    // item's key.
    RemoveInvalid();
}

void CAlleggs::SaveIni(CIniFile& ini, const CString& section, const CString& name) const
{
    const auto valid = [](const std::unique_ptr<CAllegg>& item) { return item->valid != 0; };
    ini.WriteInt(section, GetCountKey(name),
                 static_cast<int>(std::count_if(m_items.begin(), m_items.end(), valid)));
    // Advances only for valid items, so the keys agree with the count: valid, invalid, valid
    // stores a count of 2 and the items #0 and #1.
    int written = 0;
    for (const auto& item : m_items)
        if (valid(item))
            item->SaveIni(ini, section, GetItemKeyPrefix(name, written++));
}

void CAlleggs::CopyFrom(const CAlleggs& src)
{
    // Clearing the list would destroy the source as well if both were the same object.
    if (&src == this)
        return;
    m_items.clear();
    for (const auto& item : src.m_items)
        AddCopy(*item);
}

CAllegg* CAlleggs::AddNew()
{
    m_items.push_back(std::make_unique<CAllegg>());
    return m_items.back().get();
}

int CAlleggs::AddCopy(const CAllegg& item)
{
    AddNew()->CopyFrom(item);
    return GetSize() - 1;
}

void CAlleggs::RemoveLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

void CAlleggs::RemoveInvalid()
{
    std::erase_if(m_items, [](const std::unique_ptr<CAllegg>& item) { return item->valid == 0; });
}

BOOL CAlleggs::AddQuadHole(VERTEX p0, VERTEX p1, VERTEX p2, VERTEX p3, double thickness, int web, int type,
                           int rib)
{
    if (!AddNew()->SetQuadShape(p0, p1, p2, p3, thickness, web, type, rib))
    {
        // The item that failed is still the last one, so exactly that one goes.
        RemoveLast();
        return FALSE;
    }
    return TRUE;
}

BOOL CAlleggs::AddAutomaticHoles(double left, double right, double top, double bottom, double rim,
                                 int pattern, int kind, int rib)
{
    // Written so that NaN fails every test.
    if (!(right - left >= rim) || !(top - bottom >= rim) || !(rim > 0.0) || pattern < 0 || pattern > 8)
        return FALSE;
    return AddQuadHole(VERTEX{left, bottom}, VERTEX{right, bottom}, VERTEX{right, top}, VERTEX{left, top},
                       rim, pattern, kind, rib);
}

int CAlleggs::GetWebTypeNearestBefore(double x) const
{
    double best = 1e30;
    int web = 1;
    // With x = 100 and right edges at 40, 90 and 120, the distances are 60 and 10 and the third is
    // skipped, so the second item's web wins. Ties keep the earlier item; with no candidate the
    // answer is 1.
    for (const auto& item : m_items)
    {
        if (!item->valid)
            continue;
        CRectD e;
        item->shape.GetExtents(&e);
        if (e.right > x)
            continue;
        const double distance = x - e.right;
        if (distance < best - 1e-7)
        {
            best = distance;
            web = item->TipoWeb;
        }
    }
    return web;
}

void CAlleggs::ApplyTo(CGVKCurves* parts, int color, BOOL showProgress)
{
    if (m_items.empty() || !parts)
        return;
    std::unique_ptr<CModelProgress> progress;
    if (showProgress)
    {
        CModelProgressRequest request;
        request.text = LoadResString(kMsgLateralStep4);
        progress = MakeModelProgress(request);
    }
    if (progress)
        progress->Step(0, 3);
    CGVKCurves holes;
    for (const auto& item : m_items)
    {
        if (!item->valid)
            continue;
        // The item keeps this pointer after the call, so parts must outlive it or be replaced
        // before the next use.
        item->limitContainer = parts;
        item->BuildOutline();
        for (CCadObject* r : item->regions)
            holes.AddCopy(r, nullptr, kCurrentLayer);
    }
    if (progress)
        progress->Step(1, 3);
    if (parts->GetSize() > 0)
    {
        // The difference writes into parts, so its input has to be a separate copy.
        CGVKCurves copy(parts);
        for (CCadObject* p : *parts)
            copy.AddCopy(p, nullptr, kKeepLayer);
        // Emptied entity by entity: the part container keeps its tables.
        while (parts->GetSize() > 0)
            parts->RemoveLast();
        parts->AddSetDifference(&copy, &holes);
    }
    if (progress)
        progress->Step(2, 3);
    for (CCadObject* p : *parts)
    {
        p->SetRegionFillColor(static_cast<short>(color));
        p->SimplifyRegion(CadTolerance());
    }
    if (progress)
        progress->Step(3, 3);
}
