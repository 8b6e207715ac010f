#pragma once
// Arrangement of flat patterns before they are drawn or cut: the turn that gives the smallest
// axis-parallel box, and a row of entities from left to right.
class CGVKCurves;

// Tries every angle from -45 to +45 degrees in steps of 0.25 degrees on copies and turns all
// entities of the container together about (0, 0) by the angle of the smallest box (the first
// of equal areas). Returns that angle in radians.
// Polylines and regions of straight segments turn as plain vertex arrays, with the same result.
double RotateToSmallestBox(CGVKCurves* entities);
// The same by turning copies of the entities, whatever their kind.
double RotateToSmallestBoxByEntities(CGVKCurves* entities);
// Moves every entity from the second on so that its box starts gap to the right of the box
// of the one before it.
void LayOutInRow(CGVKCurves* entities, double gap);
