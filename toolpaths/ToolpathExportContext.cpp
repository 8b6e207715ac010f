/*
 * Appends a curve's copy to the context's container with the context's layer, lineweight and
 * optional 3D data, and records where it ended so that the next export can tell.
 */
#include "toolpaths/ToolpathExportContext.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"

int ExportToolpathCurve(const CCadObject& curve, CToolpathExportContext* context)
{
    if (!context || !context->target)
        return -1;
    CGVKCurves* target = context->target;
    const int index = target->AddCopy(&curve, nullptr, context->layer);
    CCadObject* copy = target->GetAt(index);
    copy->SetColor(1);
    copy->lineweight = context->lineweight;
    // The copy carries the context's 3D data and nothing of the source's CAM record.
    copy->DeleteCamAttributes();
    if (context->use3D)
    {
        CCadObjectCam* cam = copy->GetCamAttributes(TRUE);
        cam->MoveZ1 = context->heights[0];
        cam->MoveZ2 = context->heights[1];
        cam->MoveRapid = context->flags[0];
        cam->MoveForced = context->flags[1];
        cam->MoveSet = 1;
    }
    GeoPoint end;
    // A copy without an end point leaves the previous lastEnd and hasEnd standing.
    if (copy->GetEndPoint(1, &end))
    {
        context->lastEnd = end;
        context->hasEnd = TRUE;
    }
    return index;
}
