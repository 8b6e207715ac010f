// The simulation record, its files and its way through shared memory.
#include "core/SimulationData.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/MioMemFile.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/win/SharedMemory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
SimulatorHandoff& Handoff()
{
    // Built on first use, so a hand-off can be installed even while other static objects are still
    // being constructed.
    static SimulatorHandoff handoff;
    return handoff;
}
} // namespace

void SetSimulatorHandoff(SimulatorHandoff handoff)
{
    Handoff() = std::move(handoff);
}

int CSimulationData::Write(CFile* file) const
{
    // The order of the parts is the format: version, six floats, points, step count, steps, block.
    // Read takes them in the same sequence, so a change here needs the same change there.
    WriteCFileString(file, kVersion);
    for (float v : {sizeX, sizeY, sizeZ, originX, originY, originZ})
        WriteFloat(*file, v);
    points.Write(file, TRUE);
    WriteInt32(*file, static_cast<std::int32_t>(steps.size()));
    for (std::int32_t s : steps)
        WriteInt32(*file, s);
    block.Write(file);
    return 1;
}

int CSimulationData::Read(CFile* file, const char* path, bool* refused)
{
    if (refused)
        *refused = false;
    try
    {
        const CString version = ReadCFileString(file);
        // The versions are compared as text: "v1.01" is refused as newer, while "v0.90" passes and
        // is read with the same layout.
        if (CString(kVersion).Compare(version.GetString()) < 0)
        {
            CString text;
            text.Format(LoadResString(61450), path ? path : "");
            AfxMessageBox(text, MB_ICONERROR);
            if (refused)
                *refused = true;
            return 0;
        }
        float* fields[] = {&sizeX, &sizeY, &sizeZ, &originX, &originY, &originZ};
        for (float* f : fields)
            *f = ReadFloat(*file);
        if (!points.Read(file, TRUE))
            return 0;
        steps.clear();
        const std::int32_t n = ReadInt32(*file);
        const ULONGLONG length = file->GetLength(), position = file->GetPosition();
        // Counts the whole 4-byte steps that can still follow. With 10 bytes left room is 2, so a
        // count of 3 is rejected before resize allocates memory for a damaged number.
        const ULONGLONG room = length > position ? (length - position) / 4 : 0;
        if (n < 0 || static_cast<ULONGLONG>(n) > room)
            return 0;
        steps.resize(static_cast<size_t>(n));
        for (std::int32_t& s : steps)
            s = ReadInt32(*file);
        if (!block.Read(file))
            return 0;
        // Set only after the last part. A read that fails earlier leaves the fields read so far
        // replaced and loaded as it was.
        loaded = 1;
        return 1;
    }
    catch (const CFileException&)
    {
        return 0;
    }
}

int CSimulationData::SendToSimulator() const
{
    if (!Handoff())
        return 0;
    CMioMemFile file(100000);
    Write(&file);
    // The memory file is a local object, so the hand-off must not keep the pointer after it
    // returns.
    return Handoff()(&file, kSimulationMapping, kSimulatorProgram);
}

int CSimulationData::ReadFromSharedMemory(const char* mappingName)
{
    CSharedMemory mapping;
    if (!mapping.Open(mappingName, true))
        return 0;
    const auto* bytes = static_cast<const BYTE*>(mapping.Data());
    if (mapping.Size() < 4)
        return 0;
    std::uint32_t n = 0;
    // Assembles the size word low byte first, whatever the machine's byte order: bytes 10 27 00 00
    // (hex) give 10000.
    for (int i = 0; i < 4; ++i)
        n |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    // The size word counts itself and must lie within the mapping.
    if (n < 4 || n > mapping.Size())
        return 0;
    // The copy lets the mapping be closed before the record is parsed, and it must outlive the
    // memory file reading from it.
    std::vector<BYTE> copy(bytes, bytes + n);
    mapping.Close();
    CMioMemFile file(copy.data() + 4, n - 4, 0);
    Read(&file, "");
    return 1;
}

int CSimulationData::SaveFile(const CString& path) const
{
    // The temporary file sits beside the target, so the rename stays within one file system and
    // the old file remains intact until the new one is complete.
    const CString temp = path + ".tmp~";
    try
    {
        CFile f(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        Write(&f);
        // Closed inside the try, so a CFileException raised on closing also removes the temporary
        // file and is reported.
        f.Close();
    }
    catch (const CFileException& e)
    {
        ::unlink(temp);
        ReportFileException(path, &e);
        return 0;
    }
    if (std::rename(temp, path) != 0)
    {
        ::unlink(temp);
        const CFileException e(CFileException::CauseFromErrno(errno), errno, path);
        ReportFileException(path, &e);
        return 0;
    }
    return 1;
}

int CSimulationData::LoadFile(const CString& path, bool* refused)
{
    // Preset for the open failure reported below; once the file is open, Read resets it and
    // decides for itself.
    if (refused)
        *refused = true;
    CFile f;
    CFileException e;
    if (!f.Open(path, CFile::modeRead | CFile::typeBinary, &e))
    {
        ReportFileException(path, &e);
        return 0;
    }
    const int ok = Read(&f, path, refused);
    f.Abort();
    return ok;
}
