#pragma once
// The pictures of the tool dialogs, drawn by the program: the 20 by 20 list pictures of the
// groups and kinds, the diagram of each kind with the letters of its values, and the
// profile of a tool fitted into a frame.
#include <QImage>
#include <QList>
#include <QPixmap>

class CGVKCurves;
class CTool;

// 0 the group, 1 to 7 kinds 0 to 6, 8 the shaped cutters (kinds 7 to 12).
QList<QPixmap> ToolListPictures();
// The list picture of an item: Tipo + 1, at most 8.
int ToolPictureIndex(int kind);
// The diagram of a kind (a negative kind shows kind 0), white background.
QImage ToolKindDiagram(int kind, QSize size);
// The profile fitted into the frame shrunk by 10 pixels, on white; blank without entities.
QImage ToolProfileImage(const CGVKCurves& profile, QSize size);
