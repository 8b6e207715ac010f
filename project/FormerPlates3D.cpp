// The formers in the 3D preview: plates, stage pieces and the jig's vertical elements.
#include "project/Ordinate.h"

void COrdinate::PutFormers3D(const CPreviewCustomization*, CSceneData3D*, int) {}
void COrdinate::PutFormerStage3D(const CPreviewCustomization*, CSceneData3D*, int) {}
void COrdinate::AddJigElements3D(CSceneData3D*, double, int) {}
