// The entity operations that the undo steps of moves, rotations, scalings and
// mirrors replay.
#include "drawing/CadObject.h"
#include "drawing/UndoManager.h"

CUndoEntityOps GeometryUndoOps()
{
    CUndoEntityOps ops;
    ops.move = [](CCadObject* o, double dx, double dy) { o->Move(dx, dy); };
    ops.rotate = [](CCadObject* o, VERTEX centre, double angle) { o->Rotate(centre, angle); };
    ops.scale = [](CCadObject* o, VERTEX base, double k) { o->Scale(base, k); };
    ops.mirror = [](CCadObject* o, VERTEX p1, VERTEX p2) { o->Mirror(p1, p2); };
    return ops;
}
