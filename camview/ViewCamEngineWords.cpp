// The command words of the prompt dialogue itself (zoom, grid, snap settings).
#include "camview/ViewCam.h"

std::span<const CCommandRow<CViewCam>> CViewCam::EngineCommandWords()
{
    return {};
}
