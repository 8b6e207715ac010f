// Loading a scene file of about 100 MB of packed parts (CScene3D::Load) beside reading its
// bytes in one pass with fread into a buffer of the file's size (both end up holding them).
#include "ScratchFolder.h"
#include "drawing_pairs.h"
#include "elements/SceneData3D.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// 120 parts of 10000 triangles at 84 bytes give 100.8 MB of vertex data.
const int kParts = 120;
const int kTriangles = 10000;

// Appends the four bytes as they lie in memory, so the file has the byte order of the machine that
// runs the benchmark.
void PutInt(std::string& out, std::int32_t v)
{
    out.append(reinterpret_cast<const char*>(&v), 4);
}
// The length goes first and no terminator follows: "v3.00" takes 4 + 5 = 9 bytes.
void PutString(std::string& out, const std::string& s)
{
    PutInt(out, static_cast<std::int32_t>(s.size()));
    out += s;
}
void PutDouble(std::string& out, double v)
{
    out.append(reinterpret_cast<const char*>(&v), 8);
}

// The file's records as the scene file layout has them: one group of packed parts.
const std::string& File()
{
    static const std::string path = []
    {
        // Built once and appended kParts times below, so the parts are identical.
        std::string part;
        PutString(part, "v3.00");
        PutString(part, "Part");
        PutInt(part, 1);
        PutInt(part, 0x808080);
        PutInt(part, 1);
        PutInt(part, 0);
        PutInt(part, 1);
        PutInt(part, kTriangles);
        // The byte count must match what the loop below appends: 30000 vertices of 28 bytes are
        // 840000, the same as 10000 * 84.
        PutInt(part, kTriangles * 84);
        std::vector<float> vertex(7);
        for (int t = 0; t < kTriangles * 3; ++t)
        {
            // For t = 8 the first three values are 8, 1 and 8. The last 0 only holds the place for
            // the colour.
            vertex = {float(t), float(t % 7), float(t % 13), 0, 0, 1, 0};
            std::uint32_t colour = 0xFF595959;
            // Copies the bits of the colour into the seventh float; an assignment would convert
            // the number and change them.
            std::memcpy(&vertex[6], &colour, 4);
            part.append(reinterpret_cast<const char*>(vertex.data()), 28);
        }
        PutInt(part, 0);
        PutString(part, "v1.00");
        // Puts 1 at places 0, 5 and 10: read as three rows of four, an identity matrix with a zero
        // last column.
        for (int k = 0; k < 12; ++k)
            PutDouble(part, k % 5 == 0 ? 1 : 0);
        PutInt(part, 0);
        PutInt(part, 0);
        std::string file;
        PutString(file, "v4.00");
        for (int k = 0; k < 11; ++k)
            PutInt(file, 0);
        PutString(file, "v1.00");
        PutInt(file, 1);
        PutString(file, "v2.00");
        PutString(file, "Wing");
        PutInt(file, 1);
        PutString(file, "v2.00");
        // Has to equal the number of parts the loop appends.
        PutInt(file, kParts);
        for (int p = 0; p < kParts; ++p)
            file += part;
        for (int list = 0; list < 3; ++list)
        {
            PutString(file, "v2.00");
            PutInt(file, 0);
        }
        const std::string name = Folder() + "packed.qsx";
        FILE* f = std::fopen(name.c_str(), "wb");
        // A short write ends the program, so neither benchmark runs on a truncated file.
        if (!f || std::fwrite(file.data(), 1, file.size(), f) != file.size())
            std::abort();
        std::fclose(f);
        return name;
    }();
    return path;
}

// An approximate size for the throughput figure. Beside its vertices a part as written above has
// 162 bytes, rounded up here to 200, which gives 100824000 in all. Both benchmarks use it, so
// their rates compare.
std::int64_t FileBytes()
{
    return std::int64_t(kParts) * (kTriangles * 84 + 200);
}

void BM_Load_Ours(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new root for each pass, so every load starts empty; destroying it is part of the
        // measured time.
        CSceneData3D root;
        if (!root.AddScene()->Load(File().c_str()))
            state.SkipWithError("Load failed");
        benchmark::DoNotOptimize(root.scenes.GetAt(0)->groups.GetAt(0)->parts.GetAt(0)->vertexData.data());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

void BM_Read_Peer(benchmark::State& state)
{
    for (auto _ : state)
    {
        FILE* f = std::fopen(File().c_str(), "rb");
        if (!f)
            state.SkipWithError("fopen failed");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        // new char[] without parentheses leaves the buffer unfilled, so no clearing pass is added
        // to the reading time.
        std::unique_ptr<char[]> bytes(new char[static_cast<std::size_t>(size)]);
        const std::size_t total = std::fread(bytes.get(), 1, static_cast<std::size_t>(size), f);
        std::fclose(f);
        benchmark::DoNotOptimize(bytes.get());
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}
} // namespace

BENCHMARK(BM_Load_Ours)->Name("100 MB packed scene file/ours")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Read_Peer)->Name("100 MB packed scene file/peer")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Sends the text of a message box to stderr and answers OK, so a message is seen and the run
    // does not stop for it.
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    // Writes the file now. The benchmarks call File() inside their timed loops, and the first pass
    // would otherwise include generating it.
    File();
    return drawing_bench::RunPairs(argc, argv);
}
