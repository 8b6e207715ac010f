/*
 * Loads each glyph's contours once per font and character and replays them as polylines or
 * combines them into regions with holes. Two process-wide maps hold the results: contours by font
 * fields and character, regions also by the current tolerance, and regions are built from the
 * cached contours. One mutex guards both maps; the public functions take it, and the helpers rely
 * on it being held. Regions are handed out as shared pointers, so a caller can go on using them
 * after the cache is cleared.
 */
#include "drawgeom/GlyphOutlineCache.h"

#include "core/Glyph.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing/GlyphContainerTarget.h"
#include "platform/gdi/DC.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// The contours of one glyph as its outline loader gives them, in font units.
using GlyphContours = std::vector<std::vector<std::pair<double, double>>>;

// Records the points instead of making entities, so that Replay can feed them to any container
// later. The list it writes to must outlive it.
class CRecordingGlyphTarget : public CGlyphPolylineTarget
{
public:
    explicit CRecordingGlyphTarget(GlyphContours* out) : m_out(out) {}
    void BeginPolyline(double x, double y) override { m_out->push_back({{x, y}}); }
    void AppendPoint(double x, double y) override
    {
        // A point that arrives before any contour was begun has nothing to join and is dropped.
        if (!m_out->empty())
            m_out->back().emplace_back(x, y);
    }

private:
    GlyphContours* m_out;
};

using Key = std::tuple<std::string, LONG, LONG, LONG, LONG, LONG, BYTE, BYTE, unsigned>;

std::mutex& CacheLock()
{
    // Created on the first call, which C++ makes thread-safe, so the order in which globals are
    // set up does not matter.
    static std::mutex lock;
    return lock;
}

std::map<Key, GlyphContours>& Cache()
{
    static std::map<Key, GlyphContours> cache;
    return cache;
}

std::map<std::pair<Key, double>, std::shared_ptr<const CGlyphRegions>>& RegionCache()
{
    static std::map<std::pair<Key, double>, std::shared_ptr<const CGlyphRegions>> cache;
    return cache;
}

Key KeyOf(unsigned code, const LOGFONT* font)
{
    // The length is limited to the array, because a name that fills it has no terminator.
    const std::string face(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName));
    return Key{face,
               font->lfHeight,
               font->lfWidth,
               font->lfEscapement,
               font->lfOrientation,
               font->lfWeight,
               font->lfItalic,
               font->lfCharSet,
               code};
}

void Replay(const GlyphContours& contours, CGVKCurves* out)
{
    CContainerGlyphTarget target(out);
    for (const auto& contour : contours)
    {
        // Taking the front is valid because the recorder starts every contour with a point.
        target.BeginPolyline(contour.front().first, contour.front().second);
        for (size_t i = 1; i < contour.size(); ++i)
            target.AppendPoint(contour[i].first, contour[i].second);
    }
}

CRectD ExtentsOf(CGVKCurves* c)
{
    c->RecalcExtents(FALSE);
    return c->extents;
}

// The glyph's outer contours (counter-clockwise ones) made regions, largest first, each
// taking the inner contours it holds, largest first.
std::shared_ptr<CGlyphRegions> BuildRegions(const GlyphContours& contours)
{
    auto out = std::make_shared<CGlyphRegions>();
    CGVKCurves g, h;
    Replay(contours, &g);
    // Measured before the inner contours are moved out; contourRight is measured after that.
    out->outlineExtents = ExtentsOf(&g);
    for (int i = 0; i < g.GetSize();)
    {
        if (CCadObject::ContourArea(g.GetAt(i)->curve.get(), FALSE) < 0)
        {
            h.AddCopy(g.GetAt(i), nullptr, kCurrentLayer);
            // The index stays, because the next contour has moved into this place.
            g.RemoveAt(i);
        }
        else
            ++i;
    }
    g.SortCurvesByArea(TRUE);
    h.SortCurvesByArea(TRUE);
    out->contourRight = ExtentsOf(&g).right;
    for (CCadObject* outline : g)
    {
        auto r = std::make_unique<CCadObject>();
        if (!r->SetRegionFrom(*outline, FALSE, FALSE, FALSE))
            continue;
        for (int i = 0; i < h.GetSize();)
        {
            // An accepted hole leaves the list, so it cannot be given to a second region.
            if (r->AddRegionHole(*h.GetAt(i), TRUE, FALSE, FALSE))
                h.RemoveAt(i);
            else
                ++i;
        }
        out->regions.push_back(std::move(r));
    }
    return out;
}

GlyphContours LoadContours(unsigned code, CDC* dc, const LOGFONT* font)
{
    GlyphContours contours;
    CGlyph glyph;
    glyph.m_dScale = 1.0;
    // If this fails the list stays empty, and the empty list is cached too, so the character is
    // not tried again.
    if (glyph.Create(static_cast<int>(code), dc, font))
    {
        CRecordingGlyphTarget target(&contours);
        glyph.ToPolylines(target, 0.0, 0.0);
    }
    return contours;
}

// The contours of the glyph, loaded on first use. The caller holds the lock.
const GlyphContours& CachedGlyph(unsigned code, CDC* dc, const LOGFONT* font)
{
    std::map<Key, GlyphContours>& cache = Cache();
    const std::string face(font->lfFaceName, strnlen(font->lfFaceName, sizeof font->lfFaceName));
    const Key key{face,
                  font->lfHeight,
                  font->lfWidth,
                  font->lfEscapement,
                  font->lfOrientation,
                  font->lfWeight,
                  font->lfItalic,
                  font->lfCharSet,
                  code};
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    // The returned reference stays valid when more glyphs are added, since a std::map does not
    // move its elements.
    return cache[key] = LoadContours(code, dc, font);
}
} // namespace

// Defined here because the header only declares CCadObject, and unique_ptr needs the full type to
// delete it.
CGlyphRegions::~CGlyphRegions() = default;

void LoadGlyphOutlines(CGVKCurves* out, unsigned code, CDC* dc, const LOGFONT* font)
{
    // Held during the replay as well, because the contours are read directly from the cache.
    std::lock_guard<std::mutex> hold(CacheLock());
    Replay(CachedGlyph(code, dc, font), out);
}

std::shared_ptr<const CGlyphRegions> GlyphRegions(unsigned code, CDC* dc, const LOGFONT* font)
{
    std::lock_guard<std::mutex> hold(CacheLock());
    // The regions' hole tests measure with the current tolerance.
    const std::pair<Key, double> key{KeyOf(code, font), CadTolerance()};
    // A first request creates a null entry here, which is filled below.
    std::shared_ptr<const CGlyphRegions>& regions = RegionCache()[key];
    if (!regions)
        regions = BuildRegions(CachedGlyph(code, dc, font));
    return regions;
}

void ClearGlyphOutlineCache()
{
    std::lock_guard<std::mutex> hold(CacheLock());
    Cache().clear();
    RegionCache().clear();
}
