#pragma once
// The lists of the wizard pages and what goes with them: the list itself, the "from # / to #"
// row of the former pages, the range read back clamped, the list's selected row kept over a
// refill, and the side/top preview switch.
#include "controls/EditInt.h"

class QButtonGroup;
class QHBoxLayout;
class QTreeWidget;
class QWidget;

// A page's list with its id: flat rows, one selected at a time, whole rows.
QTreeWidget* MakePageList(QWidget* parent, int id);
// "Side preview" (checked, button 0) and "Top preview" (button 1) into group and row.
void AddSideTopRadios(QWidget* parent, QHBoxLayout* row, QButtonGroup* group, int sideId, int topId);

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
