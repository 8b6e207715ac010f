#pragma once
// The pictures of the parts page's context commands (its menu's toolbar), painted rather
// than loaded.
#include "platform/afx/AfxTypes.h"

#include <QIcon>

// The 16 x 16 icon of a part command; a null icon for any other command.
QIcon CutPartCommandIcon(UINT id);
