#pragma once
// The element list of the advanced wing-project settings of slots and fairings: its
// headings, its rows (type and name, the element's index as data) and the selection.

class CElementiQuellix;
class QComboBox;
class QTreeWidget;

// The three 3D modes into mode with mode index current, and the list's two headings.
void SetUpQuellixElementList(QTreeWidget* list, QComboBox* mode, int current);
// One row per element, the first one selected; without signals from the list.
void FillQuellixElementList(QTreeWidget* list, const CElementiQuellix& elements);
// The selected row's element index, -1 without one.
int GetSelectedQuellixElement(const QTreeWidget* list);
