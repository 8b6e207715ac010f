// The 3D preview builders of the project and the jig spars.
#include "project/Progetto.h"

void CProgetto::Create3DPreviewExternalShape(const CPreviewCustomization*, const CCadObject*, int) {}
void CProgetto::Create3DPreviewSheetings(const CPreviewCustomization*) {}
void CProgetto::Create3DPreviewFormersSpars(const CPreviewCustomization*) {}
void CProgetto::Create3DPreviewWithDecks(const CPreviewCustomization*, int, int, int) {}
void CProgetto::Create3DPreviewJig(const CPreviewCustomization*, int) {}
void CProgetto::Create3DPreviewWingItem(const CPreviewCustomization*, int, int) {}
void CProgetto::Create3DPreviewAngled(const CPreviewCustomization*, int) {}
void CProgetto::Create3DPreviewDecks(const CPreviewCustomization*, int) {}
void CProgetto::Create3DPreviewDecksVert(const CPreviewCustomization*, int) {}
void CProgetto::Create3DPreviewBoxItem(const CPreviewCustomization*, int, int) {}
void CProgetto::Create3DPreviewSideSlots(const CPreviewCustomization*, int) {}
void CProgetto::Create3DPreviewSidesAllegg(const CPreviewCustomization*) {}
void CProgetto::AddJigSpars3D(CSceneData3D*, int) {}
