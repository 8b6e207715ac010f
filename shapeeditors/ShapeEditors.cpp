/*
 * Fills the callback table returned by ShapeEditorDialogs() and registers the label dialog through
 * SetAdjustLabelsDialog, so callers can open the editors without including their headers. The
 * lambdas capture nothing and work only on the arguments of the call. It has to run before a
 * caller uses one of these entries.
 */
#include "shapeeditors/ShapeEditors.h"

#include "exportwizards/ExportCamWizardSheet.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "shapeeditors/DialCustomAlleggs.h"
#include "shapeeditors/DialEditCustomPath.h"
#include "shapeeditors/DialEditLabels.h"
#include "shapeeditors/DialEditOrdinate.h"
#include "shapeeditors/DialEditOutlines.h"
#include "shapeeditors/DialImageSetting.h"
#include "shapeeditors/DialSplitLines.h"

void InstallShapeEditorDialogs()
{
    ShapeEditorDialogs().backgroundImage = [](CBackgroundImageRequest& request)
    { return RunImageSetting(request); };
    ShapeEditorDialogs().editFormers = [](CProgetto& project) { return RunEditFormers(project); };
    ShapeEditorDialogs().editOutlines = [](CProgetto& project) { return RunEditOutlines(project); };
    ShapeEditorDialogs().splitLines = [](CElementEditRequest& request) { return RunSplitLines(request); };
    ShapeEditorDialogs().sparPath = [](CProgetto& project, CSpar& spar)
    { return RunEditCustomPath(project, spar); };
    ShapeEditorDialogs().customHoles = [](CElementEditRequest& request) { return RunCustomHoles(request); };
    ShapeEditorDialogs().editLabels = [](CCadDrawing& sheet) { return RunEditLabels(&sheet); };
    SetAdjustLabelsDialog(
        [](CCadDrawing* sheet, QWidget* parent)
        {
            // The sheet is tested before its curves are read. Without either, no dialog is built
            // and the caller gets false, the same answer as a cancelled dialog.
            if (!sheet || !sheet->curves)
                return false;
            CDialEditLabels dialog(sheet, parent);
            return dialog.DoModal() == IDOK;
        });
}
