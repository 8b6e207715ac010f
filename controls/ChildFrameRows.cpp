/*
 * Row heights are first estimated from the frame height, then corrected from the splitter's real
 * height once it has one.
 */
#include "controls/ChildFrameRows.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QSplitter>

#include <algorithm>

std::pair<int, int> CommandRowHeights(int cy, int frameBorder)
{
    return {std::max(0, cy - 3 * frameBorder - 60), 60};
}

void ApplyCommandRowHeights(QSplitter* rows, QWidget* view, QWidget* pane, int cy, int frameBorder)
{
    auto [viewRow, paneRow] = CommandRowHeights(cy, frameBorder);
    view->setMinimumHeight(std::min(10, viewRow));
    // A minimum of 0 would let the splitter fall back to the edit's own larger hint.
    pane->setMinimumHeight(1);
    // With a splitter 500 high and a handle of 4, the view row becomes 496 - 60 = 436. A splitter
    // without a height, or with less than 60 available, keeps the estimate.
    const int available = rows->height() - rows->handleWidth();
    if (rows->height() > 0 && available >= paneRow)
        viewRow = available - paneRow;
    rows->setSizes({viewRow, paneRow});
}

int AskSaveChanges(const CString& title)
{
    CString text;
    text.Format(LoadResString(61441).IsEmpty() ? "Save changes to %s?" : LoadResString(61441).GetString(),
                title.GetString());
    return AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
}
