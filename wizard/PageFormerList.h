#pragma once
// The formers list of the wizard pages and the range edits beside it: the "from # / to #"
// row, the range read back clamped, and the list's selected row kept over a refill.
#include "controls/EditInt.h"

class QHBoxLayout;
class QTreeWidget;
class QWidget;

// fromText ("from #"), the from edit, "to #", the to edit; the edits get their ids.
QHBoxLayout* MakeFormerRangeRow(QWidget* parent, const char* fromText, int fromId, int toId,
                                CEditIntPos** from, CEditIntPos** to);
// The edits' 1-based numbers as 0-based indexes into *first and *last, clamped by clamp
// (called with the two pointers) and written back to the edits.
template <class Clamp>
void ReadFormerRange(CEditIntPos* from, CEditIntPos* to, Clamp clamp, int* first, int* last)
{
    int a = from->GetValue() - 1;
    int b = to->GetValue() - 1;
    clamp(&a, &b);
    *first = a;
    *last = b;
    from->SetValue(a + 1);
    to->SetValue(b + 1);
}
// The index of the list's first selected row, -1 without one.
int GetSelectedListRow(const QTreeWidget* list);
// The row at remembered (the first for -1, the last past the end) made current, selected and
// scrolled to, with the list's signals held meanwhile when quiet. False for an empty list.
bool SelectListRow(QTreeWidget* list, int remembered, bool quiet);
