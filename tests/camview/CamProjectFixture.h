/*
 * Builds a small, fully known project in memory for the CAM tests. The constructor makes a job,
 * adds the objects through Add or directly, then ties them to toolpaths by id through AddToolpath.
 * Tests depend on the order and names of the toolpaths and on the coordinates, so changing them
 * here affects expected values elsewhere.
 */
#pragma once
// A CAM project with four toolpaths (profile with bridges, pocket, groove, holes) on a
// 200 x 120 sheet from (0, 0), built through the document as a new project is.
#include "../toolpaths/ToolpathFixture.h"
#include "camview/DocCam.h"

#include <memory>

namespace camfixture
{
using namespace tpfixture;

struct CamProject
{
    std::unique_ptr<CDocCam> doc = std::make_unique<CDocCam>();
    CCadObject* plate = nullptr;
    CCadObject* square = nullptr;
    CCadObject* pocket = nullptr;
    CCadObject* groove = nullptr;

    // Works only while doc is held here; a test that moves the document away must keep its own
    // pointer to the drawing.
    CCamDrawing& cam() { return *doc->GetDrawing(); }
    CGVKCurves& C() { return *cam().GetCurves(); }
    CCadObject* Add(const Points& outline, const std::vector<Points>& holes = {})
    {
        CCadObject* p = C().AddNew();
        SetRegion(p, outline, holes);
        // The constructor uses plate->cam right after Add, so the attributes must exist by then.
        p->GetCamAttributes(TRUE);
        return p;
    }
    // Fills in common values and returns the toolpath so that the caller can override them.
    // Objects are stored by id, so they must already belong to the drawing.
    CToolpath* AddToolpath(const char* name, int type, std::vector<const CCadObject*> objects, CTool tool)
    {
        CToolpath* t = cam().toolpaths.AddNew();
        t->Type = type;
        t->Name = name;
        t->MainTool = tool;
        t->PreDrillTool = SlotDrill(3);
        t->FinalDepth = 4;
        t->SafeZ = 5;
        t->HomeX = -10;
        t->HomeY = -10;
        t->HomeZ = 15;
        for (const CCadObject* o : objects)
            t->ObjectIds.push_back(o->id);
        return t;
    }
    CamProject()
    {
        CNewCamJob job;
        job.width = 200;
        job.height = 120;
        job.thickness = 10;
        doc->NewFromJob(job);
        plate = Add({{15, 15}, {105, 15}, {105, 75}, {15, 75}},
                    {Reversed(Square(30, 30, 15)), Reversed(Square(70, 35, 20))});
        // The bridge sits at the middle of the plate's lower edge, x = 60 between 15 and 105, and
        // 4 below that edge at y = 15.
        plate->cam->Bridges.AddBridge(MakeVertex(60, 11), 5, -1, 2);
        plate->cam->Bridges.Height = 2;
        square = Add(Square(125, 20, 40));
        pocket = Add(Square(130, 75, 30));
        groove = C().AddNew();
        SetPolyline(groove, {{20, 95}, {60, 105}, {100, 92}, {120, 104}}, false);
        groove->GetCamAttributes(TRUE);
        std::vector<const CCadObject*> holes;
        for (double x : {140.0, 155.0, 170.0, 185.0})
        {
            CCadObject* h = C().AddNew();
            CCadPointParams params;
            params.x = x;
            params.y = 112;
            params.size = 5;
            h->SetPointObject(params);
            h->GetCamAttributes(TRUE);
            holes.push_back(h);
        }
        CToolpath* profile = AddToolpath("Profile", TOOLPATH_PROFILING, {plate, square}, SlotDrill(6, 4, 2));
        // Equals the job's thickness of 10, so the profile cuts right through the sheet.
        profile->FinalDepth = 10;
        profile->PreDrill = 1;
        profile->Tolerance = 0.02;
        AddToolpath("Pocket", TOOLPATH_AREA_CLEARANCE, {pocket}, SlotDrill(6, 2, 3))->FinalDepth = 3;
        AddToolpath("Groove", TOOLPATH_ALONG_VECTOR, {groove}, Tool(TOOL_V_BIT, 6, 2, 2))->FinalDepth = 2;
        AddToolpath("Holes", TOOLPATH_DRILLING, holes, SlotDrill(4))->FinalDepth = 6;
        for (CCadObject* o : C())
            if (o->cam)
            {
                o->ApplyCamLook();
                // Set after ApplyCamLook, so that this colour is the one that stays.
                o->color = 7;
            }
        // Comes last, so the changes made while building do not count and the project starts as
        // unmodified.
        cam().modifiedCount = 0;
    }
};
} // namespace camfixture
