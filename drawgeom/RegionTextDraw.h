#pragma once
// Drawing rows of regions, texts, path texts and attributes, and the character layout of
// path texts.
#include <QString>

#include <vector>

class CCadObject;
class CCadDC;

void DrawRegionKind(CCadObject* o, CCadDC* dc);
void DrawTextKind(CCadObject* o, CCadDC* dc);
void DrawPathTextKind(CCadObject* o, CCadDC* dc);
// The hatch lines of a region's pattern (the context's hatch table) into its hatch stroke
// cache, once; false for a region without a pattern.
bool BuildRegionHatchStrokes(CCadObject* o, CCadDC* dc);

// One character of a path text: where its centre sits on the path and the path's angle.
struct CPathTextCharacter
{
    QString character;
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    double distance = 0.0; // along the path
};
std::vector<CPathTextCharacter> LayOutPathText(CCadObject* o);
