# Reads a DXF file with ezdxf, audits it and prints what it found: one "errors N" line with
# the audit's errors (fixes included), then "KIND N" for each entity kind of the model space.
import collections
import sys

import ezdxf
from ezdxf import recover

doc, auditor = recover.readfile(sys.argv[1])
problems = len(auditor.errors) + len(auditor.fixes)
later = doc.audit()
problems += len(later.errors)
print("errors", problems)
for message in list(auditor.errors) + list(auditor.fixes) + list(later.errors):
    print("#", message.message)
counts = collections.Counter(e.dxftype() for e in doc.modelspace())
for kind, n in sorted(counts.items()):
    print(kind, n)
