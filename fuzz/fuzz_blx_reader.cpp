// libFuzzer target of the simulation record reader and the simulator's scene: any bytes must
// read without a fault, and a record that reads must build its geometry within bounds, the
// path never reaching past its points.
#include "core/MioMemFile.h"
#include "core/SimulationData.h"
#include "platform/ui/MessageBox.h"
#include "simulator/BroluxScene.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        return true;
    }();
    (void)quiet;
    std::vector<BYTE> copy(data, data + size);
    CMioMemFile file(copy.data(), static_cast<UINT>(copy.size()), 0);
    CSimulationData record;
    if (!record.Read(&file, "fuzz.blx"))
        return 0;
    // Bounded: the mesh of a huge map is coarsened, never larger than its budget.
    if (std::int64_t{record.block.Cols} * record.block.Rows > 4'000'000)
        return 0;
    CBroluxScene scene;
    scene.BuildAll(record, CBroluxScene::kDefaultBlockColour);
    if (static_cast<std::int64_t>(scene.mesh.size()) > CBroluxScene::kMaxMeshTriangles * 3)
        std::abort();
    const int steps = CBroluxScene::StepCount(record);
    for (int k : {0, steps / 2, steps - 1, steps + 3})
        for (const BroluxPathRun& run : CBroluxScene::PathRuns(record, k))
            if (run.first < 0 || run.count < 2 || run.first + run.count > record.points.GetSize())
                std::abort();
    return 0;
}
