#pragma once
// The command modes of the CAD view that the command line starts.
enum : int
{
    kCadCmdPasteClip = 26,
    kCadCmdCopyBase = 27,
    kCadCmdCopy = 28,
    kCadCmdMirror = 29,
    kCadCmdPolygon = 46,
    kCadCmdSnap = 49,
    kCadCmdZoom = 54,
    kCadCmdMove = 64,
    kCadCmdRotate = 65,
    kCadCmdScale = 66,
    kCadCmdId = 81,
    kCadCmdDist = 82,
    kCadCmdArea = 83,
};
