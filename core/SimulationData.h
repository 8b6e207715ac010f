#pragma once
// CSimulationData: what the milling simulator shows - the material block's size and
// placement, the tool path with its rapid flags, the steps and the molded height map. The
// same bytes travel through shared memory and are stored as ".blx" files.
#include "core/MaterialBlock.h"
#include "core/PointList3D.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class CFile;
class CMioMemFile;

inline constexpr const char* kSimulationMapping = "ClipboardTarnelSim";
inline constexpr const char* kSimulatorProgram = "Brolux.exe";

// The hand-off to the simulator the shell installs at start-up: the record's memory file,
// the mapping name and the program; nonzero when the simulator was started.
using SimulatorHandoff = std::function<int(CMioMemFile* file, const char* mappingName, const char* exeName)>;
// An empty function removes the installed one.
void SetSimulatorHandoff(SimulatorHandoff handoff);

class CSimulationData
{
public:
    CSimulationData() = default;
    virtual ~CSimulationData() = default;

    int Write(CFile* file) const;
    // 1 and loaded set when the whole record was read; 0 on a newer version (message 61450
    // with the path) or on damage (counts beyond the bytes left included). *refused (when
    // given) is true when the reason was already said: a newer version.
    int Read(CFile* file, const char* path = "", bool* refused = nullptr);
    // Hands the record to the simulator through the installed hand-off; 0 without one.
    int SendToSimulator() const;
    // 1 when the mapping was there and its bytes were read (whatever the record held).
    int ReadFromSharedMemory(const char* mappingName = kSimulationMapping);
    // Saved through a temporary file renamed at the end; failures are reported.
    int SaveFile(const CString& path) const;
    // *refused as for Read; also true when the file could not be opened (also said).
    int LoadFile(const CString& path, bool* refused = nullptr);

    static constexpr const char* kVersion = "v1.00";

    int loaded = 0;
    float sizeX = 0, sizeY = 0, sizeZ = 0;
    float originX = 0, originY = 0, originZ = 0;
    CPointList3D points;
    std::vector<std::int32_t> steps;
    CMaterialBlock block;
};
