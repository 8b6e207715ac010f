#include "drawgeom/InsertDraw.h"

#include "drawgeom/CadDC.h"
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
    const short savedColor = dc->blockColor;
    const short savedLinetype = dc->blockLinetype;
    const short savedLineWeight = dc->blockLineWeight;
    CCadLayer* savedLayer = dc->blockLayer;
    if (!dc->insideBlock)
    {
        dc->blockColor = color;
        dc->blockLinetype = linetype;
        dc->blockLineWeight = lineweight;
        dc->blockLayer =
            dc->layers && layer >= 0 && layer < dc->layers->GetSize() ? dc->layers->GetAt(layer) : nullptr;
    }
    const int savedInside = dc->insideBlock;
    dc->insideBlock = 1;
    const BOOL selected = IsSelected();
    for (CCadObject* o : *content)
        o->Select(selected, 0);
    content->Draw(dc);
    dc->insideBlock = savedInside;
    if (!savedInside)
    {
        dc->blockColor = savedColor;
        dc->blockLinetype = savedLinetype;
        dc->blockLineWeight = savedLineWeight;
        dc->blockLayer = savedLayer;
    }
    return TRUE;
}

BOOL CCadObject::DrawXRef(CCadDC* dc)
{
    CCadXRefData* d = GetXRefData();
    CGVKCurves* content = d ? d->GetContainer() : nullptr;
    if (!content || !dc)
        return FALSE;
    if (dc->xrefDepth > 0 && d->overlay == 1)
        return FALSE;
    // The referenced drawing is drawn with its own tables and units.
    CSymbolTable* symbols = dc->symbols;
    CCadColorTable* colors = dc->colorTable;
    CLineWeightTable* weights = dc->lineWeights;
    CLineTypeTable* linetypes = dc->linetypes;
    CHatchTable* hatches = dc->hatches;
    CCadLayers* layers = dc->layers;
    const double reservedFactor = dc->reservedFactor;
    const double unitFactor = dc->unitFactor;
    const double drawingScale = dc->drawingScale;
    const short depth = dc->xrefDepth;

    dc->symbols = &d->drawing->symbols;
    dc->colorTable = &d->drawing->colorTable;
    dc->lineWeights = &d->drawing->lineWeights;
    dc->linetypes = content->GetLinetypes();
    dc->hatches = content->GetHatches();
    dc->reservedFactor = content->reserved;
    dc->unitFactor = content->unitFactor;
    dc->drawingScale = content->scaleDrawing;
    d->drawing->colorTable.SetForegroundWhite(dc->darkBackground ? TRUE : FALSE);
    dc->xrefDepth = static_cast<short>(depth + 1);
    const BOOL selected = IsSelected();
    for (CCadObject* o : *content)
        o->Select(selected, 0);
    content->Draw(dc);

    dc->symbols = symbols;
    dc->colorTable = colors;
    dc->lineWeights = weights;
    dc->linetypes = linetypes;
    dc->hatches = hatches;
    dc->layers = layers;
    dc->reservedFactor = reservedFactor;
    dc->unitFactor = unitFactor;
    dc->drawingScale = drawingScale;
    dc->xrefDepth = depth;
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
