# Reads a DXF file with ezdxf and prints the summed length of the model space's curves
# (lines, arcs, circles and polylines, the polylines through their lines and arcs), one
# "length KIND L" line per kind, and "bbox x0 y0 x1 y1" of them.
import math
import sys

import ezdxf
from ezdxf import bbox


def length(e):
    kind = e.dxftype()
    if kind == "LINE":
        return math.dist(e.dxf.start.vec2, e.dxf.end.vec2)
    if kind == "ARC":
        span = (e.dxf.end_angle - e.dxf.start_angle) % 360.0
        return math.radians(span) * e.dxf.radius
    if kind == "CIRCLE":
        return 2 * math.pi * e.dxf.radius
    if kind in ("LWPOLYLINE", "POLYLINE"):
        return sum(length(v) for v in e.virtual_entities())
    return None


doc = ezdxf.readfile(sys.argv[1])
totals = {}
curves = []
for e in doc.modelspace():
    n = length(e)
    if n is None:
        continue
    totals[e.dxftype()] = totals.get(e.dxftype(), 0.0) + n
    curves.append(e)
for kind, n in sorted(totals.items()):
    print("length", kind, repr(n))
box = bbox.extents(curves)
print("bbox", box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
