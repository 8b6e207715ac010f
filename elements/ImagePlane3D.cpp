/*
 * Builds a textured rectangle from four corners or from a scene record and ties its picture file
 * on disk to the life of the plane. A record is read in a fixed order: version, flag, vertex
 * count, the corners of both triangles, picture name, picture size and picture bytes. The bytes go
 * through a temporary file, and only a completed copy sets pictureFile, which the destructor later
 * deletes.
 */
#include "elements/ImagePlane3D.h"

#include "core/FileString.h"
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

CImagePlane3D::~CImagePlane3D()
{
    // Ownership is on by default, so setting pictureFile is enough to have the file deleted with
    // the plane.
    if (!pictureFile.IsEmpty() && ownsPictureFile)
        std::remove(pictureFile.GetString());
}

void CImagePlane3D::SetCorners(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, const CPoint3D& d)
{
    triangles[0].Reset();
    triangles[1].Reset();
    triangles[0].p[0] = a, triangles[0].p[1] = b, triangles[0].p[2] = c;
    triangles[1].p[0] = a, triangles[1].p[1] = c, triangles[1].p[2] = d;
    vertexCount = 6;
}

CString SafePictureName(const CString& stored)
{
    std::string name = stored.GetString();
    // Both separators count, so "pics\wood.bmp" and "pics/wood.bmp" give "wood.bmp".
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    bool safe = !name.empty() && name != "." && name != "..";
    // One character outside the set rejects the whole name: "my wood.bmp" becomes "Piano.bmp".
    for (char c : name)
        safe = safe && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-');
    return safe ? CString(name.c_str()) : CString("Piano.bmp");
}

namespace
{
constexpr UINT kChunk = 100000;

// Copies size bytes of the file into a new file at path through one buffer of 100000
// bytes; a file that cannot be written is removed and the bytes are skipped.
bool CopyPictureBytes(CFile* file, DWORD size, const CString& path)
{
    std::vector<char> buffer(kChunk);
    const std::string part = std::string(path.GetString()) + ".part";
    std::ofstream out;
    if (!path.IsEmpty())
        out.open(part, std::ios::binary | std::ios::trunc);
    DWORD left = size;
    while (left > 0)
    {
        // 250000 bytes pass as 100000, 100000 and 50000.
        const UINT n = left < kChunk ? left : kChunk;
        // Read even when no output is open, so that the file position ends behind the picture,
        // where the next record starts.
        ReadExact(*file, buffer.data(), n);
        if (out.is_open())
            out.write(buffer.data(), n);
        left -= n;
    }
    if (!out.is_open())
        return false;
    // Closing flushes the stream, so a late write error still shows in the test below, before the
    // rename.
    out.close();
    std::error_code ec;
    if (!out || (std::filesystem::rename(part, path.GetString(), ec), ec))
    {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}
} // namespace

bool CImagePlane3D::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v1.00"))
            return false;
        flag = ReadInt32(*file);
        vertexCount = ReadInt32(*file);
        for (CFacet3D& t : triangles)
        {
            t.Reset();
            for (CPoint3D& p : t.p)
            {
                p.x = ReadDouble(*file);
                p.y = ReadDouble(*file);
                p.z = ReadDouble(*file);
            }
        }
        imageName = ReadCFileString(file);
        const DWORD size = ReadDWord(*file);
        if (size == 0)
            return true;
        if (!SceneCountFits(file, size, 1))
            return false;
        if (imageName.IsEmpty())
        {
            file->Seek(static_cast<LONGLONG>(size), CFile::current);
            return true;
        }
        const CString path = MakeNumberedFileName(g_strRasterFolder, SafePictureName(imageName));
        // A failed copy does not fail the record: its bytes are consumed, and the plane keeps its
        // corners without a new picture file.
        if (CopyPictureBytes(file, size, path))
        {
            pictureFile = path;
            ownsPictureFile = 1;
        }
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
