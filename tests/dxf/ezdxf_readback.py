# What python3-ezdxf reads from a DXF file, one fact a line, for the export tests:
#   audit <errors>
#   var <name> <values...>
#   text <height> <x> <y> <text as UTF-8 hex>   (each TEXT, each line of an MTEXT, as shown)
#   bbox <xmin> <ymin> <xmax> <ymax>   (model space, texts left out)
import sys

import ezdxf
from ezdxf import bbox

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit", len(auditor.errors))
for name in ("$ACADVER", "$DWGCODEPAGE", "$INSUNITS", "$MEASUREMENT", "$EXTMIN", "$EXTMAX",
             "$LIMMIN", "$LIMMAX", "$PLIMMIN", "$PLIMMAX"):
    if name in doc.header:
        value = doc.header[name]
        if isinstance(value, (tuple, list)) or hasattr(value, "x"):
            value = " ".join(repr(float(v)) for v in value)
        print("var", name, value)
msp = doc.modelspace()
for e in msp:
    if e.dxftype() == "TEXT":
        p = e.dxf.insert
        print("text", repr(e.dxf.height), repr(p[0]), repr(p[1]), e.plain_text().encode("utf-8").hex())
    elif e.dxftype() == "MTEXT":
        p = e.dxf.insert
        for line in e.plain_text(split=True):
            if line:
                print("text", repr(e.dxf.char_height), repr(p[0]), repr(p[1]), line.encode("utf-8").hex())
box = bbox.extents(e for e in msp if e.dxftype() not in ("TEXT", "MTEXT"))
if box.has_data:
    print("bbox", repr(box.extmin.x), repr(box.extmin.y), repr(box.extmax.x), repr(box.extmax.y))
