#pragma once
// The toolbar pictures of the simulator, drawn in code (32 x 32).
#include <QIcon>

QIcon BroluxToolbarIcon(int command);
