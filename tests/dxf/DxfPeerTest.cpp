// The reader beside dxflib on seeded random files: both find the same entities with the
// same layers, colours and values.
#include "dxf/DxfFile.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// One entity as both readers see it: kind, layer, colour and its numbers in file order.
struct Seen
{
    // Holds one of the four names LINE, CIRCLE, ARC and POLYLINE, or OTHER from ours() for a kind
    // it does not know. Peer produces no OTHER, so such an entity fails the comparison.
    std::string kind;
    std::string layer;
    int color;
    // The order is a contract between Peer and ours(): both must push the same numbers in the same
    // places, since the comparison goes by index alone.
    std::vector<double> values;
    bool operator==(const Seen& o) const
    {
        if (kind != o.kind || layer != o.layer || color != o.color || values.size() != o.values.size())
            return false;
        // The sizes are already equal here, so one index serves both vectors. The tolerance is
        // absolute near zero and relative for large numbers: 0 allows a difference of 1e-9, 9999
        // one of 1e-5.
        for (size_t i = 0; i < values.size(); ++i)
            if (std::abs(values[i] - o.values[i]) > 1e-9 * (1 + std::abs(values[i])))
                return false;
        return true;
    }
};

// GoogleTest finds this operator when ASSERT_EQ fails, and prints both entities readably.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    os << s.kind << " " << s.layer << " " << s.color << " [";
    for (double v : s.values)
        os << v << " ";
    return os << "]";
}

// Collects what dxflib reports while it parses. The callbacks run in file order, so seen ends up
// in that order too.
struct Peer : DL_CreationAdapter
{
    std::vector<Seen> seen;
    // The attributes member of the base class carries the layer and colour of the entity being
    // reported, so this is only valid inside a callback.
    Seen head(const char* kind) { return Seen{kind, attributes.getLayer(), attributes.getColor(), {}}; }
    void addLine(const DL_LineData& d) override
    {
        Seen s = head("LINE");
        s.values = {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2};
        seen.push_back(s);
    }
    void addCircle(const DL_CircleData& d) override
    {
        Seen s = head("CIRCLE");
        s.values = {d.cx, d.cy, d.radius};
        seen.push_back(s);
    }
    void addArc(const DL_ArcData& d) override
    {
        Seen s = head("ARC");
        s.values = {d.cx, d.cy, d.radius, d.angle1, d.angle2};
        seen.push_back(s);
    }
    void addPolyline(const DL_PolylineData& d) override
    {
        Seen s = head("POLYLINE");
        // Only the lowest flag bit, the closed one, is compared. It leads the values, and the
        // vertices follow it.
        s.values = {double(d.flags & 1)};
        seen.push_back(s);
    }
    // A vertex arrives after its polyline, so it extends the last record with three more numbers.
    // A closed polyline of two vertices thus ends with 1 + 2 * 3 = 7 values.
    void addVertex(const DL_VertexData& d) override
    {
        auto& v = seen.back().values;
        v.insert(v.end(), {d.x, d.y, d.bulge});
    }
};

std::vector<Seen> ours(const std::string& path)
{
    std::vector<Seen> out;
    HDXF h = DxfCreateDrawing();
    // EXPECT, since the ASSERT macros return without a value and cannot be used in a function that
    // returns a vector.
    EXPECT_TRUE(DxfReadFile(h, 0, path.c_str(), DxfProgressFn()));
    DXF_ENTITY e;
    auto d = std::make_unique<DXF_ENTITY_DATA>();
    for (int32_t id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_FIRST); id;
         id = DxfFindEntity(h, nullptr, &e, d.get(), DXF_FIND_NEXT))
    {
        DXF_LAYER l{};
        l.id = e.layerId;
        // Entities refer to their layer by id while dxflib gives a name, so the id is looked up.
        // The zeroed entry leaves an empty name if nothing is filled in.
        DxfFindTableEntry(h, DXF_TABLE_LAYER, DXF_FIND_BYID, &l);
        Seen s{"", l.name, e.color, {}};
        switch (e.kind)
        {
        case DXF_LINE:
            s.kind = "LINE";
            s.values = {d->line.start.x, d->line.start.y, d->line.start.z,
                        d->line.end.x,   d->line.end.y,   d->line.end.z};
            break;
        case DXF_CIRCLE:
            s.kind = "CIRCLE";
            s.values = {d->circle.centre.x, d->circle.centre.y, d->circle.radius};
            break;
        case DXF_ARC:
            s.kind = "ARC";
            s.values = {d->arc.centre.x, d->arc.centre.y, d->arc.radius, d->arc.start, d->arc.end};
            break;
        case DXF_POLYLINE:
            s.kind = "POLYLINE";
            s.values = {double(d->polyline.flags & 1)};
            // The store holds the last vertex first.
            for (int32_t i = d->polyline.count - 1; i >= 0; --i)
            {
                const DXF_VERTEX& v = d->polyline.vertices[i];
                s.values.insert(s.values.end(), {v.x, v.y, v.bulge});
            }
            break;
        default:
            s.kind = "OTHER";
        }
        out.push_back(s);
    }
    DxfDestroyDrawing(h);
    return out;
}

// Repeats the same file for the same seed, so a reported seed and entity index lead back to the
// failing input.
std::string randomFile(unsigned seed, const std::string& path)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1e4, 1e4);
    std::uniform_int_distribution<int> pick(0, 3), colour(0, 256), count(2, 9);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("  0\nSECTION\n  2\nENTITIES\n", f);
    for (int i = 0; i < 300; ++i)
    {
        const char* layer[] = {"0", "Walls", "Cut_2", "Engrave"};
        const int c = colour(rng);
        // Drawn once per entity, so one file mixes both line endings. Binary mode keeps them as
        // written.
        const char* eol = rng() % 2 ? "\r\n" : "\n";
        auto group = [&](int code, const std::string& v)
        { std::fprintf(f, "%3d%s%s%s", code, eol, v.c_str(), eol); };
        auto real = [&](int code) { group(code, std::to_string(u(rng))); };
        switch (pick(rng))
        {
        case 0:
            group(0, "LINE");
            // The file has no layer table, so a layer name reaches the readers only through this
            // group.
            group(8, layer[rng() % 4]);
            group(62, std::to_string(c));
            for (int code : {10, 20, 30, 11, 21, 31})
                real(code);
            break;
        case 1:
            group(0, "CIRCLE");
            group(8, layer[rng() % 4]);
            group(62, std::to_string(c));
            real(10);
            real(20);
            // The absolute value keeps the radius from being negative.
            group(40, std::to_string(std::abs(u(rng))));
            break;
        case 2:
            group(0, "ARC");
            group(8, layer[rng() % 4]);
            group(62, std::to_string(c));
            real(10);
            real(20);
            group(40, std::to_string(std::abs(u(rng))));
            // Dividing by 30 keeps angles below 360: a draw of -6000 becomes 200, and the limit is
            // about 333.3.
            group(50, std::to_string(std::abs(u(rng)) / 30));
            group(51, std::to_string(std::abs(u(rng)) / 30));
            break;
        default:
        {
            const int n = count(rng);
            group(0, "LWPOLYLINE");
            group(8, layer[rng() % 4]);
            group(62, std::to_string(c));
            group(90, std::to_string(n));
            group(70, std::to_string(rng() % 2));
            for (int k = 0; k < n; ++k)
            {
                real(10);
                real(20);
                // Scales the draw to a bulge between -1 and 1.
                group(42, std::to_string(u(rng) / 1e4));
            }
        }
        }
    }
    std::fputs("  0\nENDSEC\n  0\nEOF\n", f);
    std::fclose(f);
    return path;
}

TEST(DxfPeer, SeededRandomFilesReadAsDxflibReadsThem)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        char path[] = "/tmp/dxf_peer.XXXXXX";
        // Creates the file to reserve a unique name. The descriptor is not needed, since
        // randomFile reopens the path for writing.
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        randomFile(seed, path);
        Peer peer;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(path, &peer));
        const auto mine = ours(path);
        std::remove(path);
        // Must come before the loop, which indexes both vectors by the length of one.
        ASSERT_EQ(mine.size(), peer.seen.size()) << seed;
        for (size_t i = 0; i < mine.size(); ++i)
            ASSERT_EQ(mine[i], peer.seen[i]) << "seed " << seed << " entity " << i;
    }
}

} // namespace
