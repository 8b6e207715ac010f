#pragma once
// The smart tracking rows of the entity kinds (the kind-completeness check reads them).
bool HasTrackingRow(int kind);
bool HasType2TrackingRow(int kind);
