#pragma once
// Picking a bridge of a bridge list by its anchor.
#include "platform/afx/AfxTypes.h"

class CBridgeArray;

// The index of the bridge whose anchor is nearest to (x, y); -1 for an empty list or when a
// positive maxDistance is below the nearest distance (0 accepts any distance). With select
// the picked bridge is selected, or its selection toggled while Shift is held.
int PickNearestBridge(CBridgeArray& bridges, double x, double y, double maxDistance, BOOL select,
                      BOOL shiftHeld = FALSE);
