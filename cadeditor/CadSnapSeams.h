#pragma once
// Fills the view seams of the snapping: the search on the timer ticks, the drawing of the
// snap candidates and the refresh of the snap bar.
void InstallCadSnapSeams();
