#pragma once
// What the 3D preview builders work out before they fill the scene.
class CCadObject;
class CProgetto;

// The index in the dense formers of the former at index of the formers, found by its Id;
// -1 outside the formers or when the dense list does not hold it.
int DenseFormerIndex(const CProgetto& project, int formerIndex);
// The Id of the former of which the object is the shape, an outline part or a stage piece;
// -1 for none.
int FormerIdOfPart(const CProgetto& project, const CCadObject* part);
