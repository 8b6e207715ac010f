// A canopy slot's covers, cutting jig and mold, and its objects in the 3D preview.
#include "elements/CanopySlot.h"
#include "elements/CanopySlots.h"

BOOL CCanopySlot::BuildCoversAndJig(CProgetto* project)
{
    (void)project;
    return FALSE;
}

BOOL CCanopySlot::BuildMold(CProgetto* project)
{
    (void)project;
    MoldParts.solids.RemoveAll();
    return CREATE_STL ? FALSE : TRUE;
}

void CCanopySlot::AddToPreview3D(CSceneData3D* scene, BOOL selected, BOOL coversVisible,
                                 BOOL jigVisible) const
{
    (void)scene;
    (void)selected;
    (void)coversVisible;
    (void)jigVisible;
}

void CCanopySlots::AddToPreview3D(const CPreviewCustomization* options, CSceneData3D* scene, int selected,
                                  BOOL showCovers, BOOL showJig) const
{
    (void)options;
    (void)scene;
    (void)selected;
    (void)showCovers;
    (void)showJig;
}
