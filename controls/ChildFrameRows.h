#pragma once
// What the CAD and CAM child frames share: the heights of the view row and the 60-pixel
// command row, and the question before a modified drawing's frame closes.
#include "platform/afx/String.h"

#include <utility>

class QSplitter;
class QWidget;

// View row max(0, cy - 3 frame borders - 60) and command row 60.
std::pair<int, int> CommandRowHeights(int cy, int frameBorder);
// Gives the view row what the splitter has beyond the command row.
void ApplyCommandRowHeights(QSplitter* rows, QWidget* view, QWidget* pane, int cy, int frameBorder);
// "Save changes to %s?" (61441) with Yes, No and Cancel; the answer.
int AskSaveChanges(const CString& title);
