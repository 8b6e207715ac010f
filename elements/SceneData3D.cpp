/*
 * Measures the own groups of a 3D preview and finds free names for files. ComputeBounds walks the
 * stored coordinates, so it has to be called again after the groups change; loaded scenes do not
 * enter into it.
 */
#include "elements/SceneData3D.h"

#include "elements/SceneRead3D.h"

#include <algorithm>
#include <filesystem>

void CSceneData3D::ComputeBounds()
{
    highestOwnDrawPass = 0;
    bool seen = false;
    // A copy of the old bounds, written back at the end if a point was found.
    std::array<float, 6> box = bounds;
    const auto add = [&](const CPoint3D& p)
    {
        const float c[3] = {float(p.x), float(p.y), float(p.z)};
        for (int k = 0; k < 3; ++k)
        {
            float& lo = box[static_cast<size_t>(2 * k)];
            float& hi = box[static_cast<size_t>(2 * k + 1)];
            if (!seen)
                lo = hi = c[k];
            else
            {
                if (c[k] <= lo)
                    lo = c[k];
                if (c[k] >= hi)
                    hi = c[k];
            }
        }
        // Set after all three axes: set inside the loop, it would leave y and z measured against
        // the old bounds. A first point (5, 2, -1) gives 5, 5, 2, 2, -1, -1.
        seen = true;
    };
    for (const auto& group : groups)
    {
        for (const auto& part : group->parts)
        {
            // Counts for a part without facets too; passes below 0 leave the result at 0.
            highestOwnDrawPass = std::max(highestOwnDrawPass, part->drawPass);
            for (const auto& f : part->facets)
                for (const CPoint3D& c : f->p)
                    add(c);
        }
        for (const auto& line : group->polylines)
        {
            highestOwnDrawPass = std::max(highestOwnDrawPass, int(line->drawPass));
            for (const auto& v : line->vertices)
                add(*v);
        }
        for (const auto& solid : group->solids)
        {
            highestOwnDrawPass = std::max(highestOwnDrawPass, solid->drawPass);
            for (const auto& f : solid->FacetsInUse())
                for (const CPoint3D& c : f->p)
                    add(c);
        }
    }
    if (seen)
        bounds = box;
}

const char* CSceneData3D::GetFormatVersion()
{
    return SceneFormatVersion();
}

CString MakeNumberedFileName(const CString& folder, const CString& name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder.IsEmpty() || !fs::is_directory(folder.GetString(), ec))
        return CString();
    // A path whose check fails counts as taken, so an error cannot yield a name as free.
    const auto exists = [&](const CString& path) { return fs::exists(path.GetString(), ec) || ec; };
    CString path = folder + name;
    if (!exists(path))
        return path;
    const std::string text = name.GetString();
    const auto dot = text.find_last_of('.');
    // The number goes before the last dot: "a.b.dat" becomes "a.b1.dat", and "wing" becomes
    // "wing1".
    const CString base = dot == std::string::npos ? name : CString(text.substr(0, dot).c_str());
    const CString extension = dot == std::string::npos ? CString() : CString(text.substr(dot).c_str());
    for (int n = 1; n < 1000000; ++n)
    {
        path.Format("%s%s%i%s", folder.GetString(), base.GetString(), n, extension.GetString());
        if (!exists(path))
            return path;
    }
    // With 999999 numbers taken the result is empty, as for a missing folder.
    return CString();
}
