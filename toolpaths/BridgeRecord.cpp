/*
 * Stores a bridge and a bridge array as binary records, each opening with its own version string.
 * The array record holds the bridge records between its count and its height. Values carry no
 * tags, so each Read has to take them in exactly the order its Write puts them. Selection and the
 * placement on a pass are not stored.
 */
#include "core/FileString.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"
#include "toolpaths/BridgeArray.h"

namespace
{
constexpr const char* kBridgeVersion = "v1.00";
// Version length, anchor, length and contour: the smallest bridge.
constexpr std::uint32_t kMinBridgeBytes = 4 + 16 + 8 + 4;
} // namespace

void CBridge::Write(CFile* f) const
{
    WriteCFileString(f, kBridgeVersion);
    WriteDouble(*f, Anchor.x);
    WriteDouble(*f, Anchor.y);
    WriteDouble(*f, Length);
    WriteInt32(*f, Contour);
    if (IsUndoImage(f))
    {
        WriteDouble(*f, OwnerHeight);
        WriteInt32(*f, OwnerId);
    }
}

BOOL CBridge::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kBridgeVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    Anchor.x = ReadDouble(*f);
    Anchor.y = ReadDouble(*f);
    Length = ReadDouble(*f);
    Contour = ReadInt32(*f);
    if (IsUndoImage(f))
    {
        OwnerHeight = ReadDouble(*f);
        OwnerId = ReadInt32(*f);
    }
    return TRUE;
}

void CBridgeArray::Write(CFile* f) const
{
    WriteCFileString(f, kBridgeVersion);
    WriteInt32(*f, GetSize());
    for (const auto& b : m_bridges)
        b->Write(f);
    WriteDouble(*f, Height);
}

BOOL CBridgeArray::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kBridgeVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    // Emptied only after the version check, so a newer version leaves the array as it was.
    RemoveAll();
    // Even without version characters and owner fields a bridge takes 4 + 16 + 8 + 4 = 32 bytes.
    const std::int32_t count = ReadCheckedCount(*f, kMinBridgeBytes);
    // When a bridge fails, the array keeps those read so far and the one just added.
    for (std::int32_t i = 0; i < count; ++i)
        if (!AddEmpty()->Read(f))
            return FALSE;
    Height = ReadDouble(*f);
    return TRUE;
}
