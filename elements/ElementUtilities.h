#pragma once
// Small helpers of the element lists: owning pointer arrays and the largest piece left by a
// cut.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Array.h"

class CCadObject;

// Deletes every element of an owning pointer array as a T and empties the array.
template <class T> void DeleteAllPtrArrayItems(CPtrArray* array)
{
    if (!array)
        return;
    for (void* p : *array)
        delete static_cast<T*>(p);
    array->RemoveAll();
}

// The region minus the cutter (kernel booleans); the largest resulting piece by area is
// copied to out, which keeps its id. False, out untouched, when nothing results or an
// argument is missing.
BOOL SubtractLargestPiece(const CCadObject* region, const CCadObject* cutter, CCadObject* out);
