// The entity operations that the undo steps of moves, rotations, scalings, mirrors, grip
// drags and stretches replay.
#include "drawing/CadObject.h"
#include "drawing/UndoManager.h"

CUndoEntityOps GeometryUndoOps()
{
    CUndoEntityOps ops;
    ops.move = [](CCadObject* o, double dx, double dy) { o->Move(dx, dy); };
    ops.rotate = [](CCadObject* o, VERTEX centre, double angle) { o->Rotate(centre, angle); };
    ops.scale = [](CCadObject* o, VERTEX base, double k) { o->Scale(base, k); };
    ops.mirror = [](CCadObject* o, VERTEX p1, VERTEX p2) { o->Mirror(p1, p2); };
    // Replayed without render context, guide line, text, outputs or edit list.
    ops.dragGrip = [](CCadObject* o, int gripType, int grip, VERTEX to)
    {
        if (gripType == 2)
            o->DragGrip(to.x, to.y, -1, grip, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        else
            o->DragGrip(to.x, to.y, grip, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    ops.closeByMovingEnd = [](CCadObject* o, int grip) { o->CloseByMovingEnd(grip == 0); };
    ops.moveVertices = [](CCadObject* o, const std::vector<int>& vertices, double dx, double dy)
    {
        CDWordArray indexes;
        for (int v : vertices)
            indexes.Add(static_cast<DWORD>(v));
        o->MoveVertices(dx, dy, indexes);
    };
    return ops;
}
