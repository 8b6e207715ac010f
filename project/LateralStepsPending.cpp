// Placeholders of the lateral side steps for the page pipeline; replaced by the lateral
// sides' own files.
#include "project/Progetto.h"

void CProgetto::CreateLateralSidesStep1(int, bool) {}
void CProgetto::CreateLateralSidesStep2(int, bool) {}
void CProgetto::CreateLateralSidesStep3(int, bool) {}
void CProgetto::ApplySideLightening(int, bool) {}

bool CProgetto::HasLateralPanels() const
{
    return false;
}
