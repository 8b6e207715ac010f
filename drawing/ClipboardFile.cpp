/*
 * Packs a selection of drawing objects into one block of bytes and unpacks it again, so that one
 * view can hand objects to another through a file on disk. Store runs Write and puts the bytes in
 * place; Load fetches them, runs Read, then scales the result to the unit of the receiving view.
 * Both ends derive the stamp from the same path, so a file is accepted under the path it was made
 * for. Results reach the caller's arguments after the checks on them.
 */
#include "drawing/ClipboardFile.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/File.h"
#include "platform/afx/MemFile.h"
#include "toolpaths/CadObjectCam.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
std::int32_t Stamp(const CString& path)
{
    // The path "/tmp/a" gives 6; Write has to be given the final path, not a temporary one.
    return static_cast<std::int32_t>(std::strlen(path.GetString()));
}
} // namespace

BOOL CClipboardFile::Write(CGVKCurves* from, const CString& path, const VERTEX& base, int origin,
                           std::vector<BYTE>* out)
{
    CMemFile f;
    const std::int32_t stamp = Stamp(path);
    f.Write(&stamp, 4);
    if (!from->Save(&f, TRUE, FALSE))
        return FALSE;
    f.Write(&base.x, 8);
    f.Write(&base.y, 8);
    const std::int32_t who = origin;
    f.Write(&who, 4);
    // The length is taken before Detach gives the buffer away; the resize then cuts it to the
    // bytes written.
    const size_t size = static_cast<size_t>(f.GetLength());
    *out = f.Detach();
    out->resize(size);
    return TRUE;
}

BOOL CClipboardFile::Read(const BYTE* data, size_t size, const CString& path, CGVKCurves* into, VERTEX* base,
                          int* origin)
{
    std::int32_t stamp = 0;
    // The least size is the 4-byte stamp plus the 20-byte tail (8 + 8 + 4); the upper bound keeps
    // the cast to UINT below exact.
    if (!data || size < 4 + 20 || size > 0xFFFFFFFFu)
        return FALSE;
    std::memcpy(&stamp, data, 4);
    if (stamp != Stamp(path))
        return FALSE;
    CMemFile f(data, static_cast<UINT>(size));
    f.Seek(4, CFile::begin);
    // Loaded into a local container, so a failure further down leaves the caller's untouched.
    CGVKCurves read;
    if (!read.Load(&f, TRUE, TRUE, FALSE, FALSE))
        return FALSE;
    // The tail is exactly the base point and the origin.
    if (size - static_cast<size_t>(f.GetPosition()) != 20)
        return FALSE;
    VERTEX b;
    std::int32_t who = -1;
    if (f.Read(&b.x, 8) != 8 || f.Read(&b.y, 8) != 8 || f.Read(&who, 4) != 4)
        return FALSE;
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || (who != kFromCad && who != kFromCam))
        return FALSE;
    into->Copy(read);
    *base = b;
    *origin = who;
    return TRUE;
}

void CClipboardFile::RemoveCamAttributes(CGVKCurves* c)
{
    CCadObject::DeleteCamAttributesAll(c, TRUE);
}

VERTEX& CClipboardFile::BaseOffset()
{
    static VERTEX base;
    return base;
}

BOOL CClipboardFile::Store(CGVKCurves* from, const VERTEX& base, int origin)
{
    if (!from || g_strSharedDataFolder.IsEmpty())
        return FALSE;
    const CString path = CCadDrawing::GetClipboardFilePath();
    // Made whole in memory, then put in place by a rename: a reader never meets half.
    std::vector<BYTE> bytes;
    if (!Write(from, path, base, origin, &bytes))
        return FALSE;
    return SaveFileBytes(path.GetString(), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL CClipboardFile::Load(CGVKCurves* into, double targetUnitFactor, VERTEX* base, int* origin)
{
    const CString path = CCadDrawing::GetClipboardFilePath();
    if (!into || g_strSharedDataFolder.IsEmpty() || !CCadDrawing::IsClipboardFile(path))
        return FALSE;
    std::string bytes;
    if (!LoadFileBytes(path.GetString(), bytes))
        return FALSE;
    VERTEX b;
    int who = 0;
    if (!Read(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), path, into, &b, &who))
        return FALSE;
    const double target = targetUnitFactor > 0 ? targetUnitFactor : 1.0;
    // A file unit of 25.4 and a target of 1 give r = 25.4. A factor that is not positive counts as
    // 1.
    const double r = into->unitFactor > 0 ? into->unitFactor / target : 1.0;
    if (std::isfinite(r) && std::fabs(r - 1.0) > 1e-7)
        into->ScaleAll(b, r);
    // Coordinates past the limit would be objects nowhere.
    CRectD e;
    // Measured after scaling, because the scaling itself can push coordinates past the limit.
    into->RecalcExtents(FALSE);
    into->GetExtents(&e, FALSE);
    if (!WithinLimit(b.x) || !WithinLimit(b.y) || !std::isfinite(r) ||
        (into->GetSize() > 0 &&
         !(WithinLimit(e.left) && WithinLimit(e.right) && WithinLimit(e.top) && WithinLimit(e.bottom))))
    {
        into->DeleteContents();
        return FALSE;
    }
    *base = b;
    *origin = who;
    return TRUE;
}
