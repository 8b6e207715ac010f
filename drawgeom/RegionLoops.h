#pragma once
// Kernel regions of drawing Regions: the outline as the outer loop (counter-clockwise, as
// the kernel keeps them) followed by the inner contours (clockwise).
struct GeoRegion;
class CCadObject;

// A new kernel region (the caller frees it), or null for a Region without an outline.
// The loops are chained at the kernel tolerance in force.
GeoRegion* KernelRegionOf(CCadObject& region);
