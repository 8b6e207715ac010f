#pragma once
// The pictures of the Draw toolbar's buttons, painted rather than loaded.
#include "platform/afx/AfxTypes.h"

#include <QIcon>

// The icon of a Draw command; a null icon for any other command.
QIcon DrawCommandIcon(UINT id);
