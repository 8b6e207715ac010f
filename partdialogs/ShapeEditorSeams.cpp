#include "partdialogs/ShapeEditorSeams.h"

CShapeEditorDialogs& ShapeEditorDialogs()
{
    static CShapeEditorDialogs dialogs;
    return dialogs;
}
