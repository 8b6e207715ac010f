#pragma once
// The grip rows of the entity kinds: which kinds have a row in each per-kind table of
// the grips, grip editing and vertex moves (the kind-completeness check reads them).
bool HasGripRow(int type);
bool HasType2Row(int type);
bool HasMoveGripRow(int type);
bool HasType2DragRow(int type);
bool HasVertexMoveRow(int type);
