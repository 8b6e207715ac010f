/*
 * Applies visibility, mirroring, emptying and reading to the four object lists of a scene layer.
 * The setters pass a flag on to the objects, through ForEach or the list's own method. Read fills
 * the lists in the fixed order of the file record, where each list starts where the previous one
 * ended.
 */
#include "elements/Group3D.h"

#include "core/FileString.h"
#include "elements/PolylineScene3D.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

namespace
{
template <class List, class F> void ForEach(const List& list, F f)
{
    for (const auto& o : list)
        f(*o);
}
} // namespace

bool CGroup3D::IsEmpty() const
{
    return parts.empty() && polylines.GetSize() == 0 && imagePlaneSets.empty() && solids.empty();
}

void CGroup3D::RemoveAll()
{
    solids.RemoveAll();
    imagePlaneSets.RemoveAll();
    polylines.RemoveAll();
    parts.RemoveAll();
}

// Only the objects change; the group's own visible flag keeps its value.
void CGroup3D::SetVisible(int flag)
{
    const auto set = [flag](auto& o) { o.visible = flag; };
    ForEach(parts, set);
    ForEach(polylines, set);
    ForEach(imagePlaneSets, set);
    ForEach(solids, set);
}

void CGroup3D::SetVisibleFor(int flag, int sourceId)
{
    const auto set = [flag, sourceId](auto& o)
    {
        // Objects from other sources keep their flag, so one source can be hidden without touching
        // the rest.
        if (o.sourceId == sourceId)
            o.visible = flag;
    };
    ForEach(parts, set);
    ForEach(polylines, set);
    ForEach(imagePlaneSets, set);
    ForEach(solids, set);
}

void CGroup3D::SetDrawMirrorX(int flag)
{
    parts.SetDrawMirrorX(flag);
    ForEach(polylines, [flag](CPolyline3D& o) { o.mirrorX = flag; });
    solids.SetDrawMirrorX(flag);
}

void CGroup3D::SetDrawMirrorY(int flag)
{
    parts.SetDrawMirrorY(flag);
    ForEach(polylines, [flag](CPolyline3D& o) { o.mirrorY = flag; });
    solids.SetDrawMirrorY(flag);
}

// On failure the name, the flag and any objects already read stay in the group; nothing is rolled
// back.
bool CGroup3D::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v2.00"))
            return false;
        name = ReadCFileString(file);
        visible = ReadInt32(*file);
        bool ok = ReadSceneList(parts, file, [](CPart3D& o, CFile* f) { return o.Read(f); });
        ok = ok &&
             ReadSceneList(polylines, file, [](CPolyline3D& o, CFile* f) { return ReadPolyline3D(o, f); });
        // A record below v2.00 ends after the polylines, so reading on would run into whatever
        // follows it.
        if (!SceneVersionAtLeast(version, "v2.00"))
            return ok;
        ok = ok &&
             ReadSceneList(imagePlaneSets, file, [](CImagePlaneSet3D& o, CFile* f) { return o.Read(f); });
        return ok && ReadSceneList(solids, file, [](CSolid3D& o, CFile* f) { return o.Read(f); });
    }
    catch (const CFileException&)
    {
        return false;
    }
}
