#include "shapeeditors/ShapeEditors.h"

#include "partdialogs/ShapeEditorSeams.h"
#include "shapeeditors/DialEditOutlines.h"

void InstallShapeEditorDialogs()
{
    ShapeEditorDialogs().editOutlines = [](CProgetto& project) { return RunEditOutlines(project); };
}
