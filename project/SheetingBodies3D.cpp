// The sheeting bodies of the 3D preview and the prepared meshes shown in their place.
#include "project/Ordinate.h"

void COrdinate::AddSheetings3D(const CPreviewCustomization*, CSceneData3D*, int, int, int, int) {}
void COrdinate::AddUpperSheetingBody3D(const CPreviewCustomization*, CSceneData3D*, int, int, int) {}
void COrdinate::AddLowerSheetingBody3D(const CPreviewCustomization*, CSceneData3D*, int, int, int) {}
void COrdinate::AddLeftSideBody3D(const CPreviewCustomization*, CSceneData3D*, int, int, int, BOOL) {}
void COrdinate::AddRightSideBody3D(const CPreviewCustomization*, CSceneData3D*, int, int, int, BOOL) {}
void COrdinate::AddLateralMeshes3D(const CPreviewCustomization*, CSceneData3D*, int, BOOL) {}
void COrdinate::AddUpperMeshes3D(const CPreviewCustomization*, CSceneData3D*, int) {}
void COrdinate::BuildLateralBodyRuns(CGroupList3D*, BOOL) {}
void COrdinate::BuildUpperBodyRuns(CGroupList3D*) {}
