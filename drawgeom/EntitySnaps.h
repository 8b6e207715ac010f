#pragma once
// The object-snap rows of the entity kinds (the kind-completeness check reads them) and
// what the snap search shares with the per-entity snaps.

// Length of the straight extension at an open end: far beyond any drawing.
inline constexpr double kExtensionLength = 1e7;

bool HasSnapRow(int kind);
