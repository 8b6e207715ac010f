// Writing a solid of a million facets as binary STL: CStlFile::SaveBinary (whole file in
// memory, written to a temporary file, flushed to disk and renamed into place) beside a
// plain fwrite loop of the same 50-byte records straight into the file.
#include "ScratchFolder.h"
#include "drawing_pairs.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
// The sheet in Shared(), kBytes and the "1M facets" names all rest on this figure, so change them
// together.
const int kFacets = 1000000;

// A wavy sheet of kFacets triangles.
CStlFile& Shared()
{
    // The lambda runs on the first call only; later calls hand back the same document, so both
    // benchmarks write identical facets.
    static CStlFile doc = []
    {
        CStlFile d;
        CStlSolid* s = d.solids.AddNew();
        // m is 1000000 / (2 * 500) = 1000, so the loops make 500 x 1000 quads, which at two
        // triangles a quad is kFacets.
        const int n = 500, m = kFacets / (2 * n);
        const auto at = [](int i, int j)
        { return CPoint3D(i * 0.5, j * 0.5, std::sin(i * 0.1) * std::cos(j * 0.07)); };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
                s->AddQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        s->InvalidateCache();
        return d;
    }();
    return doc;
}

// 80 bytes of header, 4 of facet count and 50 a facet: 50,000,084 bytes for each file written.
const int64_t kBytes = 84 + int64_t{50} * kFacets;

void BM_SaveBinary_Ours(benchmark::State& state)
{
    CStlFile& doc = Shared();
    const std::string path = Folder() + "ours.stl";
    for (auto _ : state)
        if (!doc.SaveBinary(path.c_str()))
            state.SkipWithError("SaveBinary failed");
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_SaveBinary_Peer(benchmark::State& state)
{
    CStlFile& doc = Shared();
    const std::string path = Folder() + "peer.stl";
    for (auto _ : state)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
        {
            state.SkipWithError("fopen failed");
            // f is null here, so the loop has to end before the first fwrite.
            break;
        }
        char header[80];
        std::memset(header, ' ', sizeof header);
        std::fwrite(header, 1, sizeof header, f);
        for (const auto& s : doc.solids)
        {
            // Shared() holds a single solid, so the count is written once, straight after the
            // header, as binary STL wants it.
            const auto count = static_cast<std::uint32_t>(s->facets.GetSize());
            std::fwrite(&count, 4, 1, f);
            for (const auto& facet : s->facets)
            {
                CPoint3D n;
                facet->GetNormal(&n);
                // The normal takes r[0] to r[2] and corner k the three from 3 + 3 * k, so corner 2
                // ends at r[11].
                float r[12] = {float(n.x), float(n.y), float(n.z)};
                for (int k = 0; k < 3; ++k)
                {
                    r[3 + 3 * k] = float(facet->p[k].x);
                    r[4 + 3 * k] = float(facet->p[k].y);
                    r[5 + 3 * k] = float(facet->p[k].z);
                }
                // Twelve floats fill 48 bytes; the last two stay zero as the attribute field. A
                // char array has no padding, which a struct of the same fields could gain.
                char record[50] = {};
                std::memcpy(record, r, sizeof r);
                std::fwrite(record, 1, sizeof record, f);
            }
        }
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
} // namespace

// Both sides are fixed at five iterations, so each writes the same amount, about 250 MB.
BENCHMARK(BM_SaveBinary_Ours)
    ->Name("1M facets binary STL/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SaveBinary_Peer)
    ->Name("1M facets binary STL/peer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    // Builds the sheet before any timing starts; otherwise the first benchmark to run would do it.
    Shared();
    return drawing_bench::RunPairs(argc, argv);
}
