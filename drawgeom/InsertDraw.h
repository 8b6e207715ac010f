#pragma once
// Drawing rows of block inserts and external references.
class CCadObject;
class CCadDC;

void DrawBlockInsertKind(CCadObject* o, CCadDC* dc);
void DrawXRefKind(CCadObject* o, CCadDC* dc);
