// The outer sheeting surfaces lofted from former to former.
#include "project/Ordinate.h"

void COrdinate::AddExternalSheetings3D(const CPreviewCustomization*, CSceneData3D*, int) {}
void COrdinate::AddUpperSheetingSurface3D(const CPreviewCustomization*, CSceneData3D*, BOOL) {}
void COrdinate::AddLowerSheetingSurface3D(const CPreviewCustomization*, CSceneData3D*, BOOL) {}
void COrdinate::AddLeftSideSurface3D(const CPreviewCustomization*, CSceneData3D*, BOOL) {}
void COrdinate::AddRightSideSurface3D(const CPreviewCustomization*, CSceneData3D*, BOOL) {}
