/*
 * Turns a toolpath into a binary record and back, and looks after its list of object ids. Write
 * and Read go through the same fields in the same order, with the area clearance and drilling
 * fields present only for those types, so the two must be changed together. Read fills a copy and
 * assigns it at the end; the parameter file methods wrap this pair in the style file helpers.
 */
#include "toolpaths/Toolpath.h"

#include "core/FileString.h"
#include "drawing/CadObjectRecord.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"

#include <algorithm>

namespace
{
// Raising this also moves the test at the end of Read: v1.01 records would then count as lacking
// ItemOrder and CornerOvercut.
constexpr const char* kToolpathVersion = "v1.01";
} // namespace

void CToolpath::Copy(const CToolpath& src)
{
    if (&src != this)
        *this = src;
}

BOOL CToolpath::Write(CFile* f) const
{
    WriteCFileString(f, kToolpathVersion);
    WriteCFileString(f, Name);
    WriteInt32(*f, Type);
    WriteInt32(*f, Id);
    WriteInt32(*f, Enabled);
    WriteInt32(*f, static_cast<std::int32_t>(ObjectIds.size()));
    for (std::int32_t id : ObjectIds)
        WriteInt32(*f, id);
    MainTool.Write(f);
    for (double v : {StartDepth, FinalDepth, Allowance, Tolerance, SafeZ, HomeX, HomeY, HomeZ})
        WriteDouble(*f, v);
    // Type is already in the record by now, so Read can tell from it whether these fields follow.
    if (Type == TOOLPATH_AREA_CLEARANCE)
    {
        WriteInt32(*f, ClearanceStrategy);
        WriteDouble(*f, RasterAngle);
    }
    if (Type == TOOLPATH_DRILLING)
    {
        WriteDouble(*f, DrillClearance);
        WriteInt32(*f, DrillPeck);
        WriteInt32(*f, DrillCentres);
        WriteInt32(*f, DrillVertices);
    }
    WriteInt32(*f, PreDrill);
    WriteInt32(*f, PreDrillBridgePlunges);
    WriteDouble(*f, PlungeClearance);
    WriteInt32(*f, PreDrillPeck);
    PreDrillTool.Write(f);
    WriteInt32(*f, ItemOrder);
    WriteInt32(*f, CornerOvercut);
    return TRUE;
}

BOOL CToolpath::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kToolpathVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    // Into a copy, so that a failure leaves this record as it was; an older record keeps
    // the last two fields of this one.
    CToolpath t(*this);
    t.Name = ReadCFileString(f);
    t.Type = ReadInt32(*f);
    t.Id = ReadInt32(*f);
    t.Enabled = ReadInt32(*f);
    const std::int32_t count = ReadCheckedCount(*f, 4);
    // t began as a copy of this record, so its old ids must go before the new ones are appended.
    t.ObjectIds.clear();
    t.ObjectIds.reserve(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        t.ObjectIds.push_back(ReadInt32(*f));
    if (!t.MainTool.Read(f))
        return FALSE;
    for (double* v :
         {&t.StartDepth, &t.FinalDepth, &t.Allowance, &t.Tolerance, &t.SafeZ, &t.HomeX, &t.HomeY, &t.HomeZ})
        *v = ReadDouble(*f);
    // For another type nothing is read here, and t keeps the values it was copied with.
    if (t.Type == TOOLPATH_AREA_CLEARANCE)
    {
        t.ClearanceStrategy = ReadInt32(*f);
        t.RasterAngle = ReadDouble(*f);
    }
    if (t.Type == TOOLPATH_DRILLING)
    {
        t.DrillClearance = ReadDouble(*f);
        t.DrillPeck = ReadInt32(*f);
        t.DrillCentres = ReadInt32(*f);
        t.DrillVertices = ReadInt32(*f);
    }
    t.PreDrill = ReadInt32(*f);
    t.PreDrillBridgePlunges = ReadInt32(*f);
    t.PlungeClearance = ReadDouble(*f);
    t.PreDrillPeck = ReadInt32(*f);
    if (!t.PreDrillTool.Read(f))
        return FALSE;
    // The comparison is textual: "v1.00" sorts below "v1.01", so such a record ends after
    // PreDrillTool and nothing more is read.
    if (version.Compare(kToolpathVersion) >= 0)
    {
        t.ItemOrder = ReadInt32(*f);
        t.CornerOvercut = ReadInt32(*f);
    }
    *this = t;
    return TRUE;
}

BOOL CToolpath::SaveParamFile(const CString& path) const
{
    return SaveStyleFile(path, [this](CFile& file) { Write(&file); });
}

BOOL CToolpath::LoadParamFile(const CString& path)
{
    return LoadStyleFile(path,
                         [this](CFile& file)
                         {
                             CToolpath read(*this);
                             BOOL ok = GuardedStyleRead(file,
                                                        [&]
                                                        {
                                                            // The lambda returns nothing, so a refusal by Read
                                                            // has to leave it as an exception.
                                                            if (!read.Read(&file))
                                                                throw CStyleRecordRefused{};
                                                        });
                             if (ok)
                                 *this = read;
                             return ok;
                         });
}

bool CToolpath::IsObjectListDifferent(const std::vector<std::int32_t>& ids) const
{
    // Order and repeats count: {1, 2} differs from {2, 1} and from {1, 2, 2}.
    return ids != ObjectIds;
}

void CToolpath::Relink(const CGVKCurves* container)
{
    // The ids that stay keep their order, which is the machining order. A null container empties
    // the list.
    std::erase_if(ObjectIds, [container](std::int32_t id) { return !container || !container->FindById(id); });
}
