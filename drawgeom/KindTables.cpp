/*
 * Lists the per-kind tables, pairing a table's id with a readable name and a predicate that tells
 * whether a given kind has a row there. CadKindTables hands the list out, and a caller walks it
 * and calls hasRow without knowing how the table behind it is stored.
 */
#include "drawgeom/KindTables.h"

#include "drawgeom/EntityGrips.h"
#include "drawgeom/EntitySnaps.h"
#include "drawgeom/EntityTracking.h"
#include "drawing/CadObjectRecord.h"

namespace
{
// The grip, snap and tracking predicates are not declared in KindTables.h, so the list depends on
// the Entity headers included above.
constexpr CadKindTableInfo kTables[] = {
    {CadKindTable::RecordBody, "record body", &HasRecordBodyRow},
    {CadKindTable::Draw, "drawing", &HasDrawRow},
    {CadKindTable::HitTest, "hit test", &HasHitTestRow},
    {CadKindTable::Move, "move", &HasMoveRow},
    {CadKindTable::Rotate, "rotate", &HasRotateRow},
    {CadKindTable::Mirror, "mirror", &HasMirrorRow},
    {CadKindTable::Scale, "scale", &HasScaleRow},
    {CadKindTable::ScaleXY, "scale by x and y", &HasScaleXYRow},
    {CadKindTable::Affine, "affine map", &HasAffineRow},
    {CadKindTable::Grips, "grips", &HasGripRow},
    {CadKindTable::Type2Grips, "type 2 grips", &HasType2Row},
    {CadKindTable::MoveGrip, "grip move", &HasMoveGripRow},
    {CadKindTable::Type2Drag, "type 2 drag", &HasType2DragRow},
    {CadKindTable::VertexMove, "vertex move", &HasVertexMoveRow},
    {CadKindTable::Offset, "offset", &HasOffsetRow},
    {CadKindTable::OffsetByCurve, "offset by curve", &HasOffsetByCurveRow},
    {CadKindTable::Explode, "explode", &HasExplodeRow},
    {CadKindTable::Divide, "divide", &HasDivideRow},
    {CadKindTable::Fillet, "fillet", &HasFilletRow},
    {CadKindTable::Geos, "GEOS kind", &HasGeosRow},
    {CadKindTable::Extrude, "extrusion contours", &HasExtrudeRow},
    {CadKindTable::Snaps, "object snaps", &HasSnapRow},
    {CadKindTable::Tracking, "grip tracking", &HasTrackingRow},
    {CadKindTable::Type2Tracking, "type 2 grip tracking", &HasType2TrackingRow},
};
} // namespace

std::span<const CadKindTableInfo> CadKindTables()
{
    // The span views an array with static storage, so a caller may keep it.
    return kTables;
}

bool HasRecordBodyRow(int kind)
{
    // The lookup's pointer is tested for presence and not followed.
    return FindCadRecordBody(kind) != nullptr;
}
