/*
 * Draws the contents of block inserts and external references by preparing the drawing context and
 * handing the member container to its own Draw. Both paths set up a state saver before touching
 * the context, and pass the insert's selection on to the members before drawing them. Nested
 * content reads insideBlock and xrefDepth from the same context to learn where it stands.
 */
#include "drawgeom/InsertDraw.h"

#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

BOOL CCadObject::DrawBlockInsert(CCadDC* dc)
{
    CGVKCurves* content = GetInsertContainer();
    if (!content || !dc)
        return FALSE;
    if (content->GetSize() == 0)
        ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    // An insert inside a block takes the outer insert's ByBlock values.
    CDrawStateSaver saver(dc, CDrawStateSaver::kBlock);
    // Only the outermost insert writes these values; deeper ones find insideBlock set and leave
    // them alone.
    if (!dc->insideBlock)
    {
        dc->blockColor = color;
        dc->blockLinetype = linetype;
        dc->blockLineWeight = lineweight;
        dc->blockLayer =
            dc->layers && layer >= 0 && layer < dc->layers->GetSize() ? dc->layers->GetAt(layer) : nullptr;
    }
    dc->insideBlock = 1;
    const BOOL selected = IsSelected();
    // The members are overwritten with the insert's selection at each draw, so a selection set on
    // a member alone does not last.
    for (CCadObject* o : *content)
        o->Select(selected, 0);
    content->Draw(dc);
    return TRUE;
}

BOOL CCadObject::DrawXRef(CCadDC* dc)
{
    CCadXRefData* d = GetXRefData();
    CGVKCurves* content = d ? d->GetContainer() : nullptr;
    if (!content || !dc)
        return FALSE;
    // An overlay shows at depth 0 only: one placed inside another reference meets depth 1 and is
    // skipped.
    if (dc->xrefDepth > 0 && d->overlay == 1)
        return FALSE;
    // The referenced drawing is drawn with its own tables and units.
    CDrawStateSaver saver(dc, CDrawStateSaver::kTables);
    const short depth = dc->xrefDepth;
    dc->symbols = &d->drawing->symbols;
    dc->colorTable = &d->drawing->colorTable;
    dc->lineWeights = &d->drawing->lineWeights;
    dc->linetypes = content->GetLinetypes();
    dc->hatches = content->GetHatches();
    dc->reservedFactor = content->reserved;
    dc->unitFactor = content->unitFactor;
    dc->drawingScale = content->scaleDrawing;
    dc->xrefDepth = static_cast<short>(depth + 1);
    const BOOL selected = IsSelected();
    for (CCadObject* o : *content)
        o->Select(selected, 0);
    content->Draw(dc);
    return TRUE;
}

void DrawBlockInsertKind(CCadObject* o, CCadDC* dc)
{
    o->DrawBlockInsert(dc);
}

void DrawXRefKind(CCadObject* o, CCadDC* dc)
{
    o->DrawXRef(dc);
}
