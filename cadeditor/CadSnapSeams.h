#pragma once
// Fills the view seams at start-up: the snap search on the timer ticks, the drawing of the
// snap candidates, the refresh of the snap bar and the polygon selection.
void InstallCadSnapSeams();
// The half side in pixels of a snap marker for the Size option.
int SnapMarkerHalfSide(int size);
