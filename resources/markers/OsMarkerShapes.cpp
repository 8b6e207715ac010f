/*
 * Builds a drawing in memory from a table that pairs a layer name with a drawing function, then
 * writes it to the given path. For each row the layer is created first and becomes the writer's
 * current one, and the shape's entities are then stamped with it, so the order of these two steps
 * decides where a shape lands. If the drawing or a layer cannot be created, the work ends before
 * the file is written. The coordinates are centred on the origin, around which the markers are
 * drawn.
 */
#include "resources/markers/OsMarkerShapes.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfFile.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Owns the drawing handle and releases it on destruction, so it is passed by reference: a copy
// would release the same handle a second time.
struct Writer
{
    HDXF h = DxfCreateDrawing();
    int32_t layer = 0;
    ~Writer() { DxfDestroyDrawing(h); }

    // Makes the named layer current for the entities that follow. The zeroed record and the copy
    // of one character less than the field keep the name terminated; an id of 0 means failure.
    bool Layer(const char* name)
    {
        DXF_LAYER la{};
        std::strncpy(la.name, name, sizeof la.name - 1);
        la.color = 7;
        la.on = 1;
        la.lineweight = -1;
        layer = DxfAddTableEntry(h, DXF_TABLE_LAYER, &la);
        return layer != 0;
    }
    // The common part of an entity, on the current layer and in its colour. Clearing it first
    // leaves the fields not set here at zero, and the extrusion points along +z, so the shapes lie
    // in the xy plane.
    DXF_ENTITY Head(int16_t kind) const
    {
        DXF_ENTITY e;
        std::memset(&e, 0, sizeof e);
        e.kind = kind;
        e.layerId = layer;
        e.color = DXF_COLOR_BYLAYER;
        e.ltscale = 1.0;
        e.lineweight = -1;
        e.extrusion[2] = 1.0;
        return e;
    }
    void Line(double x1, double y1, double x2, double y2)
    {
        DXF_ENTITY e = Head(DXF_LINE);
        DXF_LINE_DATA d{{x1, y1, 0}, {x2, y2, 0}};
        DxfAddEntity(h, 0, &e, &d);
    }
    void Circle(double x, double y, double r)
    {
        DXF_ENTITY e = Head(DXF_CIRCLE);
        DXF_CIRCLE_DATA d{{x, y, 0}, r};
        DxfAddEntity(h, 0, &e, &d);
    }
    // Angles in degrees, counter-clockwise from start to end.
    void Arc(double x, double y, double r, double start, double end)
    {
        DXF_ENTITY e = Head(DXF_ARC);
        DXF_ARC_DATA d{{x, y, 0}, r, start, end};
        DxfAddEntity(h, 0, &e, &d);
    }
    // Takes the points in drawing order and hands them over reversed: A, B, C is stored as C, B,
    // A. A closed outline must not repeat its first point, as the flag joins the ends.
    void Polyline(std::vector<std::pair<double, double>> pts, bool closed)
    {
        std::vector<DXF_VERTEX> v;
        // The store keeps the last vertex first.
        for (auto it = pts.rbegin(); it != pts.rend(); ++it)
            v.push_back({it->first, it->second, 0, 0});
        DXF_ENTITY e = Head(DXF_POLYLINE);
        // The data only points into v, which therefore has to live until the entity has been
        // added.
        DXF_POLYLINE_DATA d{v.data(), static_cast<int32_t>(v.size()), static_cast<int16_t>(closed ? 1 : 0),
                            0};
        DxfAddEntity(h, 0, &e, &d);
    }
    void Cross(double s)
    {
        Line(-s, -s, s, s);
        Line(-s, s, s, -s);
    }
    void Square(double s) { Polyline({{-s, -s}, {s, -s}, {s, s}, {-s, s}}, true); }
    void Perpendicular()
    {
        Polyline({{-4, 4}, {-4, -4}, {4, -4}}, false);
        Polyline({{-4, 0}, {0, 0}, {0, -4}}, false);
    }
    // The circle's top is at -1 + 3 = 2, exactly the height of the line, so the two touch.
    void Tangent()
    {
        Circle(0, -1, 3);
        Line(-4.5, 2, 4.5, 2);
    }
    // The dots are small circles; with a radius of 0.6 the row reaches from x = -3.6 to 3.6.
    void Dots(double y)
    {
        for (double x : {-3.0, 0.0, 3.0})
            Circle(x, y, 0.6);
    }
};
} // namespace

bool WriteOsMarkers(const char* path)
{
    Writer w;
    if (!w.h)
        return false;
    // A plain function pointer, so the drawing functions below cannot capture anything and work
    // only through the writer passed in.
    struct Shape
    {
        const char* layer;
        void (*draw)(Writer&);
    };
    // The numeric layer names double from row to row, from 1 to 65536; the named symbols follow.
    const Shape shapes[] = {
        {"1", [](Writer& w) { w.Square(4); }}, // end point
        {"2",
         [](Writer& w) {
             // Base 9 and height 7.8 make the sides about 9.0, so the triangle is nearly
             // equilateral.
             w.Polyline({{-4.5, -3.5}, {4.5, -3.5}, {0, 4.3}}, true);
         }},                                         // mid point
        {"4", [](Writer& w) { w.Circle(0, 0, 4); }}, // centre
        {"8",
         [](Writer& w) {
             w.Polyline({{0, -4.5}, {4.5, 0}, {0, 4.5}, {-4.5, 0}}, true);
         }},                                   // quadrant
        {"16", [](Writer& w) { w.Cross(4); }}, // intersection
        {"32", [](Writer& w) { w.Perpendicular(); }},
        {"64", [](Writer& w) { w.Tangent(); }},
        {"128",
         [](Writer& w) {
             // The vertex order crosses over to give an hourglass; going round the corners in turn
             // would give a square like that of "1".
             w.Polyline({{-4, 4}, {4, 4}, {-4, -4}, {4, -4}}, true);
         }}, // nearest
        {"256",
         [](Writer& w)
         {
             // An intersection with the dotted frame of the extensions.
             w.Cross(3);
             for (int i = 0; i < 4; ++i)
             {
                 const double a = i * 3.14159265358979323846 / 2;
                 const double c = std::cos(a), s = std::sin(a);
                 // A dash of length 3, centred 4.5 from the origin and square to that direction: i
                 // = 0 runs from (4.5, 1.5) to (4.5, -1.5). The four dashes leave the frame's
                 // corners open.
                 w.Line(4.5 * c - 1.5 * s, 4.5 * s + 1.5 * c, 4.5 * c + 1.5 * s, 4.5 * s - 1.5 * c);
             }
         }},
        {"512",
         [](Writer& w)
         {
             w.Cross(3);
             // The cross ends 3 * sqrt(2), about 4.24, from the centre and so stays inside this
             // circle.
             w.Circle(0, 0, 4.5);
         }},
        {"1024",
         [](Writer& w)
         {
             w.Circle(0, 0, 3.5);
             // Here the arms end at about 3.54, practically on the circle of 3.5.
             w.Cross(2.5);
         }},
        {"2048",
         [](Writer& w) {
             // A square with its upper right quarter cut out.
             w.Polyline({{-4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, -4}, {-4, -4}}, true);
         }},
        {"4096",
         [](Writer& w)
         {
             w.Square(3.5);
             w.Circle(0, 0, 1);
         }},
        {"8192",
         [](Writer& w)
         {
             w.Dots(0);
             w.Line(-4.5, -2.5, 4.5, -2.5);
         }},
        {"16384",
         [](Writer& w)
         {
             // Both lines rise at 45 degrees and are parallel, about 4.24 apart.
             w.Line(-4.5, -1.5, 1.5, 4.5);
             w.Line(-1.5, -4.5, 4.5, 1.5);
         }},
        {"32768",
         [](Writer& w)
         {
             w.Perpendicular();
             w.Dots(2.5);
         }},
        {"65536",
         [](Writer& w)
         {
             w.Tangent();
             // The dots reach down to -4.3 - 0.6 = -4.9, just inside the marker square.
             w.Dots(-4.3);
         }},
        {"ORIGINE",
         [](Writer& w)
         {
             w.Polyline({{0, 4.5}, {0, 0}, {4.5, 0}}, false);
             w.Polyline({{-0.6, 3.5}, {0, 4.5}, {0.6, 3.5}}, false);
             w.Polyline({{3.5, -0.6}, {4.5, 0}, {3.5, 0.6}}, false);
             w.Square(0.8);
         }},
        {"ORTHO",
         [](Writer& w)
         {
             w.Polyline({{0, 5}, {0, 0}, {5, 0}}, false);
             w.Polyline({{0, 1.5}, {1.5, 1.5}, {1.5, 0}}, false);
         }},
        {"POLAR",
         [](Writer& w)
         {
             w.Arc(0, 0, 4, 0, 90);
             w.Line(0, 0, 5, 0);
             // Ends about 4.95 from the origin, so it crosses the arc of radius 4 at 45 degrees.
             w.Line(0, 0, 3.5, 3.5);
         }},
        {"RADIAL",
         [](Writer& w)
         {
             w.Circle(0, 0, 2);
             w.Circle(0, 0, 4);
             w.Line(0, 0, 5, 0);
         }},
    };
    for (const Shape& s : shapes)
    {
        if (!w.Layer(s.layer))
            return false;
        s.draw(w);
    }
    return DxfWriteFile(w.h, path, static_cast<CModelProgress*>(nullptr)) != FALSE;
}
