#pragma once
// Point and angle operations shared by the entity transforms. The per-kind transforms are
// members of CCadObject (Move, Rotate, Mirror, Scale), one source file each:
// EntityMoveRotate.cpp, EntityMirror.cpp and EntityScale.cpp, each a row table by kind.
#include "core/VertexList.h"
#include "geokernel/GeoTypes.h"

// p' = c + R(angle)(p - c); only x and y change.
void RotatePointAbout(VERTEX centre, double angle, VERTEX* p);
void RotatePointAbout(VERTEX centre, double angle, GeoPoint* p);
void RotatePointAbout(VERTEX centre, double angle, double* x, double* y);

// p' = p - 2((p - p1) . n) n with n the unit normal of the line p1-p2. A line shorter
// than the global tolerance leaves the point as it is.
void MirrorPointAbout(VERTEX p1, VERTEX p2, VERTEX* p);
void MirrorPointAbout(VERTEX p1, VERTEX p2, GeoPoint* p);
void MirrorPointAbout(VERTEX p1, VERTEX p2, double* x, double* y);
// a' = 2t - a, t the direction of the line p1-p2.
void MirrorAngle(VERTEX p1, VERTEX p2, double* angle);
// The reflection of a direction vector (no translation).
void MirrorDirection(VERTEX p1, VERTEX p2, double* dx, double* dy);
// True when the mirror line p1-p2 is long enough to reflect about (a length that is not
// finite counts as long).
bool IsMirrorLine(VERTEX p1, VERTEX p2);

// p' = b + (p - b) k.
void ScalePointAbout(VERTEX base, double k, VERTEX* p);
void ScalePointAbout(VERTEX base, double k, GeoPoint* p);
void ScalePointAbout(VERTEX base, double k, double* x, double* y);

// "Apply Text reversal when Mirroring": off at start-up, set from the options page, not
// stored.
bool GetMirrorTextReversal();
void SetMirrorTextReversal(bool on);
