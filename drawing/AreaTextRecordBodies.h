#pragma once
// Object record bodies of smart shapes, regions, texts, path texts and attributes; the
// record's body table points at them.
#include "drawing/CadObjectRecord.h"

extern const CadRecordBody kSmartShapeRecordBody;
extern const CadRecordBody kRegionRecordBody;
extern const CadRecordBody kTextRecordBody;
extern const CadRecordBody kAttributeRecordBody;
