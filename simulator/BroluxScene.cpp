/*
 * Turns a simulation record into vertex arrays in a scene where the block's larger side is 4 units
 * and up is -z. The builders are independent of one another and can run in any order, each
 * replacing its own arrays. Wireframes are stored as one point list plus the end index of each
 * strip, while PathRuns selects strips of the path array for the current step. BuildMoldedMesh
 * first settles on a grid step that fits the triangle budget, then emits surface and walls
 * together.
 */
#include "simulator/BroluxScene.h"

#include "core/SimulationData.h"

#include <algorithm>
#include <cmath>

namespace
{
BroluxVec3 Add(const BroluxVec3& a, float x, float y, float z)
{
    return {a.x + x, a.y + y, a.z + z};
}

// Squares are summed in double so that large floats do not overflow. A zero, infinite or NaN
// length gives the zero vector; the test is written as !(len > 0) because NaN fails every
// comparison.
BroluxVec3 Normalised(BroluxVec3 v)
{
    const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    if (!(len > 0) || !std::isfinite(len))
        return {0, 0, 0};
    return {float(v.x / len), float(v.y / len), float(v.z / len)};
}

float CellHeight(const CMaterialBlock& block, int column, int row)
{
    // This 0 is the result if GetHeight leaves h unwritten.
    float h = 0;
    block.GetHeight(column, row, &h);
    return h;
}

bool Usable(const CSimulationData& data)
{
    return data.loaded && CBroluxScene::Scale(data) > 0;
}
} // namespace

// A 200 x 100 block gives 4 / 200 = 0.02 and so spans 4 by 2 scene units. The last test catches a
// side so tiny that the division overflows. Usable treats the result 0 as nothing to draw.
double CBroluxScene::Scale(const CSimulationData& data)
{
    const double side = std::max(double(data.sizeX), double(data.sizeY));
    if (!(side > 0) || !std::isfinite(side))
        return 0;
    const double s = 4.0 / side;
    return std::isfinite(s) ? s : 0;
}

// The origin is added before scaling, and z changes sign: at scale 0.02 a height of 10 lands at
// -0.2.
BroluxVec3 CBroluxScene::ToScene(const CSimulationData& data, double x, double y, double z)
{
    const double s = Scale(data);
    return {float(s * (x + data.originX)), float(s * (y + data.originY)), float(-s * z)};
}

int CBroluxScene::StepCount(const CSimulationData& data)
{
    // The cap keeps the count from turning negative when it is narrowed to int.
    return static_cast<int>(std::min<size_t>(data.steps.size(), 0x7FFFFFFF));
}

void CBroluxScene::Clear()
{
    axes.clear();
    box.clear();
    path.clear();
    machinedWire.clear();
    machinedEnds.clear();
    blockWire.clear();
    blockEnds.clear();
    mesh.clear();
    columnStep = rowStep = 1;
}

// The result of BuildMoldedMesh is dropped here, so a failed mesh shows just as an empty mesh
// array.
void CBroluxScene::BuildAll(const CSimulationData& data, std::uint32_t blockColour)
{
    BuildAxes(data);
    BuildBlockBox(data, blockColour);
    BuildPath(data);
    BuildMachinedWireframe(data);
    BuildBlockWireframe(data);
    BuildMoldedMesh(data);
}

void CBroluxScene::BuildAxes(const CSimulationData& data)
{
    axes.clear();
    if (!Usable(data))
        return;
    const double s = Scale(data);
    const BroluxVec3 o{float(s * data.originX), float(s * data.originY), float(-s * data.originZ)};
    // Points are stored in pairs, as separate lines and not as a strip.
    auto line = [this](const BroluxVec3& a, const BroluxVec3& b)
    {
        axes.push_back(a);
        axes.push_back(b);
    };
    const BroluxVec3 tx = Add(o, 0.5f, 0, 0), ty = Add(o, 0, 0.5f, 0), tz = Add(o, 0, 0, -0.5f);
    line(o, tx);
    line(o, ty);
    line(o, tz);
    // Arrow heads: 0.05 back and 0.05 aside.
    line(tx, Add(tx, -0.05f, 0.05f, 0));
    line(tx, Add(tx, -0.05f, -0.05f, 0));
    line(ty, Add(ty, 0.05f, -0.05f, 0));
    line(ty, Add(ty, -0.05f, -0.05f, 0));
    line(tz, Add(tz, 0.05f, 0, 0.05f));
    line(tz, Add(tz, -0.05f, 0, 0.05f));
    // "X": two crossing strokes 0.05 to 0.1 beyond its tip.
    line(Add(tx, 0.05f, -0.025f, 0), Add(tx, 0.1f, 0.025f, 0));
    line(Add(tx, 0.05f, 0.025f, 0), Add(tx, 0.1f, -0.025f, 0));
    // "Y": an arm meeting a slanted stem, 0.05 to 0.15 beyond.
    line(Add(ty, -0.025f, 0.15f, 0), Add(ty, 0, 0.1f, 0));
    line(Add(ty, 0.025f, 0.15f, 0), Add(ty, -0.025f, 0.05f, 0));
    // "Z": three strokes 0.025 to each side, 0.05 to 0.15 beyond (upwards is -z).
    line(Add(tz, -0.025f, 0, -0.15f), Add(tz, 0.025f, 0, -0.15f));
    line(Add(tz, 0.025f, 0, -0.15f), Add(tz, -0.025f, 0, -0.05f));
    line(Add(tz, -0.025f, 0, -0.05f), Add(tz, 0.025f, 0, -0.05f));
}

void CBroluxScene::BuildBlockBox(const CSimulationData& data, std::uint32_t blockColour)
{
    box.clear();
    if (!Usable(data))
        return;
    const double s = Scale(data);
    const float w = float(s * data.sizeX), h = float(s * data.sizeY), top = float(-s * data.sizeZ);
    // The box is centred on the scene origin in x and y and reaches from z 0 to top, which is
    // negative.
    const float l = -w / 2, r = w / 2, f = -h / 2, b = h / 2;
    const std::uint32_t rgb = blockColour & 0xFFFFFF;
    auto vertex = [&](float x, float y, float z, float nx, float ny, float nz)
    {
        // Right-hand corners get the higher alpha and left-hand ones the lower, so faces that run
        // from l to r blend between the two.
        const std::uint32_t alpha = x > 0 ? 0xA0u : 0x40u;
        box.push_back({x, y, z, nx, ny, nz, (alpha << 24) | rgb});
    };
    struct P
    {
        float x, y, z;
    };
    // The corners go in triangle-strip order, two on one edge and then two on the opposite edge in
    // the same direction. Listing them around the outline would fold the strip over itself.
    auto quad = [&](P a, P c, P d, P e, float nx, float ny, float nz)
    {
        for (const P& p : {a, c, d, e})
            vertex(p.x, p.y, p.z, nx, ny, nz);
    };
    quad({l, b, 0}, {r, b, 0}, {l, f, 0}, {r, f, 0}, 0, 0, -1);
    quad({l, b, top}, {r, b, top}, {l, f, top}, {r, f, top}, 0, 0, -1);
    quad({l, b, top}, {r, b, top}, {l, b, 0}, {r, b, 0}, 0, -1, 0);
    quad({l, f, top}, {l, f, 0}, {r, f, top}, {r, f, 0}, 0, -1, 0);
    quad({r, b, 0}, {r, b, top}, {r, f, 0}, {r, f, top}, 1, 0, 0);
    quad({l, b, 0}, {l, f, 0}, {l, b, top}, {l, f, top}, -1, 0, 0);
}

// Keeps one scene point per record point in the same order, which lets the indices from PathRuns
// address this array directly.
void CBroluxScene::BuildPath(const CSimulationData& data)
{
    path.clear();
    if (!Usable(data))
        return;
    path.reserve(static_cast<size_t>(data.points.GetSize()));
    for (const auto& p : data.points)
        path.push_back(ToScene(data, p->x, p->y, p->z));
}

void CBroluxScene::BuildWireframe(const CSimulationData& data, bool outlineOnly,
                                  std::vector<BroluxVec3>* points, std::vector<int>* ends)
{
    points->clear();
    ends->clear();
    const CMaterialBlock& block = data.block;
    if (!Usable(data) || block.Cols <= 0 || block.Rows <= 0 || !block.HasHeights())
        return;
    const int cols = block.Cols, rows = block.Rows;
    // Thins the lines on large grids: 600 columns and 400 rows give d = 5, hence 80 strips along x
    // and 120 along y. The sum is taken in 64 bits so that it cannot overflow.
    const int d = std::max(1, static_cast<int>((std::int64_t{rows} + cols) / 200));
    const double s = Scale(data);
    // Up is -z, so the extra -0.01 lifts the wire just above the surface it follows.
    auto surface = [&](int c, int r) { return float(-s * CellHeight(block, c, r) - 0.01); };
    auto at = [&](int c, int r, float z)
    {
        BroluxVec3 p = ToScene(data, block.CellX(c), block.CellY(r), 0);
        p.z = z;
        points->push_back(p);
    };
    // An outline strip has 4 points, and each pass makes at most lines / d + 1 strips; the two
    // extra strips are the 8.
    if (outlineOnly)
        points->reserve(static_cast<size_t>((cols / d + rows / d) * 4 + 8));
    // Along x for every d-th row, then along y for every d-th column.
    for (int pass = 0; pass < 2; ++pass)
    {
        const int lines = pass == 0 ? rows : cols, length = pass == 0 ? cols : rows;
        for (int k = 0; k < lines; k += d)
        {
            auto cell = [&](int i, float z)
            {
                if (pass == 0)
                    at(i, k, z);
                else
                    at(k, i, z);
            };
            auto surf = [&](int i) { return pass == 0 ? surface(i, k) : surface(k, i); };
            auto height = [&](int i)
            { return pass == 0 ? CellHeight(block, i, k) : CellHeight(block, k, i); };
            // Every strip starts at the block's base, climbs to the surface at its first cell and
            // drops back to the base at its last.
            cell(0, 0);
            cell(0, surf(0));
            // Heights 5, 5, 5, 3, 3 add just cells 2 and 3, since a flat stretch is covered by the
            // straight line between them and the strip's ends. On a slope the inner cells are
            // added twice, which makes zero-length segments.
            if (!outlineOnly)
                for (int i = 1; i < length; ++i)
                    if (std::fabs(double(height(i - 1)) - height(i)) > 1e-7)
                    {
                        cell(i - 1, surf(i - 1));
                        cell(i, surf(i));
                    }
            cell(length - 1, surf(length - 1));
            cell(length - 1, 0);
            // An end is the index after the strip's last point, and so also the start of the next
            // strip.
            ends->push_back(static_cast<int>(points->size()));
        }
    }
}

void CBroluxScene::BuildMachinedWireframe(const CSimulationData& data)
{
    BuildWireframe(data, false, &machinedWire, &machinedEnds);
}

void CBroluxScene::BuildBlockWireframe(const CSimulationData& data)
{
    BuildWireframe(data, true, &blockWire, &blockEnds);
}

// The direction follows the winding: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). A triangle without
// area gives the zero vector, which VertexNormal can add to its sum without effect.
BroluxVec3 CBroluxScene::TriangleNormal(const BroluxVec3& p0, const BroluxVec3& p1, const BroluxVec3& p2)
{
    // Single precision, as the normals are stored.
    const float ax = p1.x - p0.x, ay = p1.y - p0.y, az = p1.z - p0.z;
    const float bx = p2.x - p0.x, by = p2.y - p0.y, bz = p2.z - p0.z;
    const float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0) || !std::isfinite(len))
        return {0, 0, 0};
    return {nx / len, ny / len, nz / len};
}

// Adds the unit normals of the four triangles around the corner, then drops z and rescales, so a
// sum of (0.6, 0, 3) becomes (1, 0, 0). Flat surroundings give the zero vector. Neighbours are one
// cell away even when the mesh itself uses larger steps.
BroluxVec3 CBroluxScene::VertexNormal(const CSimulationData& data, int column, int row)
{
    const CMaterialBlock& block = data.block;
    auto point = [&](int c, int r)
    {
        // At the border the missing neighbour becomes the corner itself, and the triangles built
        // on it add nothing.
        c = std::clamp(c, 0, std::max(0, block.Cols - 1));
        r = std::clamp(r, 0, std::max(0, block.Rows - 1));
        return BroluxVec3{float(block.CellX(c)), float(block.CellY(r)), CellHeight(block, c, r)};
    };
    const BroluxVec3 q = point(column, row), left = point(column - 1, row), right = point(column + 1, row),
                     up = point(column, row + 1), down = point(column, row - 1);
    BroluxVec3 sum;
    for (const BroluxVec3& n : {TriangleNormal(q, up, left), TriangleNormal(q, right, up),
                                TriangleNormal(q, down, right), TriangleNormal(q, left, down)})
    {
        sum.x += n.x;
        sum.y += n.y;
        sum.z += n.z;
    }
    BroluxVec3 n = Normalised(sum);
    n.z = 0;
    return Normalised(n);
}

// Returns true with an empty mesh when there is nothing to build; false means that none of the
// eight attempts fitted.
bool CBroluxScene::BuildMoldedMesh(const CSimulationData& data, const MeshAllocator& allocate, double* factor)
{
    mesh.clear();
    columnStep = rowStep = 1;
    if (factor)
        *factor = 1;
    const CMaterialBlock& block = data.block;
    if (!Usable(data) || block.Cols <= 0 || block.Rows <= 0 || !block.HasHeights())
        return true;
    const int cols = block.Cols, rows = block.Rows;
    // An upper bound: the cells run from one step before the grid to past its end, at two
    // triangles each. Reserving this much means push_back does not reallocate later.
    auto capacity = [&](int cs, int rs)
    { return (std::int64_t{rows} / rs + 2) * (std::int64_t{cols} / cs + 2) * 2; };
    bool found = false;
    // Steps grow in turn, columns first: (1,1), (2,1), (2,2), (3,2) up to (5,4). A 3000 x 3000
    // grid needs 4,512,008 triangles at (2,2), which is over the limit, and 3,010,008 at (3,2), so
    // it ends there with factor sqrt(6), about 2.45.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const std::int64_t triangles = capacity(columnStep, rowStep);
        if (triangles <= kMaxMeshTriangles && (!allocate || allocate(triangles)))
        {
            try
            {
                mesh.reserve(static_cast<size_t>(triangles) * 3);
                found = true;
                break;
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        // Leaves the steps at the last pair tried, which the factor below then reports.
        if (attempt == 7)
            break;
        if (columnStep <= rowStep)
            ++columnStep;
        else
            ++rowStep;
    }
    if (factor)
        *factor = std::sqrt(double(columnStep) * rowStep);
    if (!found)
        return false;

    const double s = Scale(data);
    const int cs = columnStep, rs = rowStep;
    // Scene x of each column and y of each row, once.
    std::vector<float> xs(static_cast<size_t>(cols)), ys(static_cast<size_t>(rows));
    for (int c = 0; c < cols; ++c)
        xs[static_cast<size_t>(c)] = float(s * (block.CellX(c) + data.originX));
    for (int r = 0; r < rows; ++r)
        ys[static_cast<size_t>(r)] = float(s * (block.CellY(r) + data.originY));
    const float* heights = block.Heights.data();
    const float zScale = float(-s);
    struct Corner
    {
        BroluxVec3 p;
        float h;
        int c, r;
    };
    auto corner = [&](int c, int r)
    {
        Corner k;
        // A corner off the grid takes the position of the nearest border cell but height 0. The
        // cells around the grid thereby become the side walls down to the base.
        const bool outside = c < 0 || c >= cols || r < 0 || r >= rows;
        const int cc = std::clamp(c, 0, cols - 1), rr = std::clamp(r, 0, rows - 1);
        k.h = outside
                  ? 0.f
                  : heights[static_cast<size_t>(rr) * static_cast<size_t>(cols) + static_cast<size_t>(cc)];
        k.p = {xs[static_cast<size_t>(cc)], ys[static_cast<size_t>(rr)], zScale * k.h};
        k.c = c;
        k.r = r;
        return k;
    };
    auto outsideC = [&](int c) { return c < 0 || c >= cols; };
    auto outsideR = [&](int r) { return r < 0 || r >= rows; };
    for (int F = -rs; F < rows; F += rs)
        for (int G = -cs; G < cols; G += cs)
        {
            const int J = G + cs, I = F + rs;
            const bool gOut = outsideC(G), jOut = outsideC(J), fOut = outsideR(F), iOut = outsideR(I);
            // Skips the four corner cells of that surrounding ring, which belong to no side wall.
            if ((gOut && fOut) || (gOut && iOut) || (jOut && fOut) || (jOut && iOut))
                continue;
            const Corner c00 = corner(G, F), c01 = corner(G, I), c11 = corner(J, I), c10 = corner(J, F);
            // Smoothed normals are kept to cells away from the border, so the outer walls stay
            // flat-shaded.
            const bool inside = G >= 1 && F >= 1 && J < cols - 2 && I < rows - 2;
            auto addTriangle = [&](const Corner& a, const Corner& b, const Corner& c)
            {
                // Drops triangles whose three corners are all at the base, which leaves a hole
                // where the block is cut right through.
                if (!(a.h >= 1e-7f || b.h >= 1e-7f || c.h >= 1e-7f))
                    return;
                const BroluxVec3 n = TriangleNormal(a.p, b.p, c.p);
                // An n.z below 0.2 means a face steeper than about 78 degrees. Such walls get the
                // smoothed horizontal normal at each corner, so curved cuts look round, while
                // flatter faces keep one normal for all three corners.
                if (std::fabs(n.z) < 0.2f && inside)
                {
                    for (const Corner* k : {&a, &b, &c})
                    {
                        const BroluxVec3 vn = VertexNormal(data, k->c, k->r);
                        mesh.push_back({k->p.x, k->p.y, k->p.z, vn.x, vn.y, vn.z, 0u});
                    }
                    return;
                }
                mesh.push_back({a.p.x, a.p.y, a.p.z, n.x, n.y, n.z, 0u});
                mesh.push_back({b.p.x, b.p.y, b.p.z, n.x, n.y, n.z, 0u});
                mesh.push_back({c.p.x, c.p.y, c.p.z, n.x, n.y, n.z, 0u});
            };
            // Splits the cell along the diagonal with the smaller height difference. With c01 at 1
            // and the other three at 5, the shared edge is c00 to c11, so the drop stays within
            // one triangle.
            if (std::fabs(c10.h - c01.h) > std::fabs(c11.h - c00.h))
            {
                addTriangle(c00, c01, c11);
                addTriangle(c00, c11, c10);
            }
            else
            {
                addTriangle(c00, c01, c10);
                addTriangle(c01, c11, c10);
            }
        }
    return true;
}

std::vector<BroluxPathRun> CBroluxScene::PathRuns(const CSimulationData& data, int current)
{
    std::vector<BroluxPathRun> runs;
    const int n = StepCount(data), points = data.points.GetSize();
    if (n <= 0 || points < 2 || current < 0)
        return runs;
    const int k = std::min(current, n - 1);
    // A step's entry is the index of the last path point reached, limited here to the points that
    // exist.
    const int e = std::min(data.steps[static_cast<size_t>(k)], points - 1);
    if (e < 1)
        return runs;
    // Each segment takes the material of the point that ends it.
    int start = 0;
    bool rapid = data.points.GetAt(1)->flag == 1;
    // With flags 1, 1, 0, 0 on points 1 to 4, the runs are {0, 3, rapid} and {2, 3, feed}. Point 2
    // belongs to both, which keeps the strips joined.
    for (int i = 2; i <= e; ++i)
    {
        const bool segmentRapid = data.points.GetAt(i)->flag == 1;
        if (segmentRapid != rapid)
        {
            runs.push_back({start, i - start, rapid});
            start = i - 1;
            rapid = segmentRapid;
        }
    }
    runs.push_back({start, e - start + 1, rapid});
    return runs;
}
