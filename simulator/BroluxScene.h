#pragma once
// CBroluxScene: the simulator's geometry built from a simulation record, as plain vertex
// arrays the view uploads: axes, the material block's box, the tool path, the machined and
// the block wireframes and the molded mesh of the height map. Headless: the view owns the
// buffers and the drawing.
#include <cstdint>
#include <functional>
#include <vector>

class CSimulationData;

struct BroluxVec3
{
    float x = 0, y = 0, z = 0;
};

// Position, normal and colour 0xAARRGGBB: 28 bytes, the box's and the mesh's layout.
struct BroluxSurfaceVertex
{
    float px, py, pz;
    float nx, ny, nz;
    std::uint32_t colour;
};
static_assert(sizeof(BroluxSurfaceVertex) == 28);

// One line strip of the path with the material it is drawn in.
struct BroluxPathRun
{
    int first = 0;
    int count = 0;
    bool rapid = true;
};

class CBroluxScene
{
public:
    // Colours are 0x00RRGGBB.
    static constexpr std::uint32_t kDefaultBlockColour = 0xFFFF00;
    // The molded mesh never holds more triangles than this; larger grids are coarsened.
    static constexpr std::int64_t kMaxMeshTriangles = 4'200'000;

    // 4 / the block's larger side, 0 without a usable size.
    static double Scale(const CSimulationData& data);
    // A record point in scene coordinates.
    static BroluxVec3 ToScene(const CSimulationData& data, double x, double y, double z);

    // Each builder empties its part first and builds nothing when the record is not loaded.
    void BuildAxes(const CSimulationData& data);
    void BuildBlockBox(const CSimulationData& data, std::uint32_t blockColour);
    void BuildPath(const CSimulationData& data);
    void BuildMachinedWireframe(const CSimulationData& data);
    void BuildBlockWireframe(const CSimulationData& data);
    // Asks allocate (triangle count) whether a buffer of that many triangles can be had,
    // coarsening in the fixed steps when it cannot or when the budget is exceeded. Returns
    // false when even the coarsest attempt fails; *factor gets sqrt(column step x row step).
    using MeshAllocator = std::function<bool(std::int64_t triangles)>;
    bool BuildMoldedMesh(const CSimulationData& data, const MeshAllocator& allocate = {},
                         double* factor = nullptr);
    void BuildAll(const CSimulationData& data, std::uint32_t blockColour);
    void Clear();

    // The horizontal smoothed normal at a grid corner (record coordinates).
    static BroluxVec3 VertexNormal(const CSimulationData& data, int column, int row);
    static BroluxVec3 TriangleNormal(const BroluxVec3& p0, const BroluxVec3& p1, const BroluxVec3& p2);

    // The strips of the path up to the current step, split where rapid and feed moves
    // change. An entry beyond the points draws up to the last point; no steps, no path.
    static std::vector<BroluxPathRun> PathRuns(const CSimulationData& data, int current);

    // Whether the current step is the last one (the machined surface shows).
    static bool AtLastStep(const CSimulationData& data, int current)
    {
        return current == StepCount(data) - 1;
    }
    static int StepCount(const CSimulationData& data);

    std::vector<BroluxVec3> axes;         // 16 lines
    std::vector<BroluxSurfaceVertex> box; // 6 strips of 4
    std::vector<BroluxVec3> path;
    std::vector<BroluxVec3> machinedWire;
    std::vector<int> machinedEnds;
    std::vector<BroluxVec3> blockWire;
    std::vector<int> blockEnds;
    std::vector<BroluxSurfaceVertex> mesh; // 3 per triangle
    int columnStep = 1, rowStep = 1;

private:
    void BuildWireframe(const CSimulationData& data, bool outlineOnly, std::vector<BroluxVec3>* points,
                        std::vector<int>* ends);
};
