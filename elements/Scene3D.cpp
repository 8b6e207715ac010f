/*
 * Reads a scene file into the scene's groups and places their objects. Load checks the version,
 * takes the draw pass from the header, reads the groups and then trims them. ApplyMatrix works on
 * the loaded objects, so it has to follow Load; it leaves the scene transform as it is, and a
 * second call would apply it again.
 */
#include "elements/Scene3D.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "elements/SceneData3D.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <algorithm>

bool CScene3D::Load(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::typeBinary, &error))
    {
        ReportFileException(path.GetString(), &error);
        return false;
    }
    bool ok = false;
    std::int32_t highestPass = 0;
    try
    {
        const CString version = ReadCFileString(&file);
        if (SceneVersionRefused(&file, version, SceneFormatVersion()))
            return false;
        // Ten header integers, 40 bytes, are skipped to reach the draw pass.
        for (int i = 0; i < 10; ++i)
            ReadInt32(file);
        highestPass = ReadInt32(file);
        ok = groups.Read(&file);
        // The root keeps the maximum over its scenes, raised even when the group list fails.
        if (root)
            root->highestSceneDrawPass = std::max(root->highestSceneDrawPass, int(highestPass));
    }
    catch (const CFileException&)
    {
        // No return here: groups read before the failure are still trimmed below.
        ok = false;
    }
    file.Abort();
    // Pictures of a loaded scene are never shown; their files go with the planes.
    for (const auto& g : groups)
        g->imagePlaneSets.RemoveAll();
    for (const char* building :
         {"Ribs with building tabs", "Building Tabs Planforms", "Negative Ribs structures"})
        groups.RemoveByName(building);
    return ok;
}

void CScene3D::ApplyMatrix()
{
    const auto place = [this](CTransform3D& t) { t.Multiply(transform, false); };
    for (const auto& g : groups)
    {
        for (const auto& o : g->parts)
            place(o->transform);
        for (const auto& o : g->polylines)
            place(o->transform);
        for (const auto& o : g->solids)
            place(o->transform);
    }
}
