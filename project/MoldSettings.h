#pragma once
// CMoldSettings: what the STL mold dialog passes to the mold builder.
struct CMoldSettings
{
    // 0 "Full fuselage - positive mold", 1 "Half fuselage".
    int kind = 0;
    // "Optional extrusion Height :", mm.
    double extrusionMM = 0.0;
    // 1 "Left Side" (the side at positive x, kept), 0 "Right Side" (mirrored).
    int leftSide = 1;
    // 0 opened shell, 1 closed shell, 2 positive half over a block, 3 negative into a block.
    int halfKind = 0;
    double blockLengthMM = 0.0;
    double blockWidthMM = 0.0;
    double blockHeightMM = 0.0;
};
