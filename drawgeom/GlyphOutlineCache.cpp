#include "drawgeom/GlyphOutlineCache.h"

#include "core/Glyph.h"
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

class CRecordingGlyphTarget : public CGlyphPolylineTarget
{
public:
    explicit CRecordingGlyphTarget(GlyphContours* out) : m_out(out) {}
    void BeginPolyline(double x, double y) override { m_out->push_back({{x, y}}); }
    void AppendPoint(double x, double y) override
    {
        if (!m_out->empty())
            m_out->back().emplace_back(x, y);
    }

private:
    GlyphContours* m_out;
};

using Key = std::tuple<std::string, LONG, LONG, LONG, LONG, LONG, BYTE, BYTE, unsigned>;

std::mutex& CacheLock()
{
    static std::mutex lock;
    return lock;
}

std::map<Key, GlyphContours>& Cache()
{
    static std::map<Key, GlyphContours> cache;
    return cache;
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
    GlyphContours& contours = cache[key];
    CGlyph glyph;
    glyph.m_dScale = 1.0;
    if (glyph.Create(static_cast<int>(code), dc, font))
    {
        CRecordingGlyphTarget target(&contours);
        glyph.ToPolylines(target, 0.0, 0.0);
    }
    return contours;
}
} // namespace

void LoadGlyphOutlines(CGVKCurves* out, unsigned code, CDC* dc, const LOGFONT* font)
{
    std::lock_guard<std::mutex> hold(CacheLock());
    CContainerGlyphTarget target(out);
    for (const auto& contour : CachedGlyph(code, dc, font))
    {
        target.BeginPolyline(contour.front().first, contour.front().second);
        for (size_t i = 1; i < contour.size(); ++i)
            target.AppendPoint(contour[i].first, contour[i].second);
    }
}

void ClearGlyphOutlineCache()
{
    std::lock_guard<std::mutex> hold(CacheLock());
    Cache().clear();
}
