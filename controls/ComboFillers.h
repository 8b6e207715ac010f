#pragma once
// The option lists of the dialogs: each filler empties a plain combo box of a dialog and
// adds its translated texts in order, the item data of every entry being its position, so
// a stored setting is the index of the entry.
#include "platform/afx/AfxTypes.h"

class QComboBox;
class QWidget;

// Finds the dialog's combo box with that id and empties it; FALSE when there is none.
BOOL ResetDialogCombo(QWidget* dialog, int controlId, QComboBox** combo);
// Adds the string of the id with the counter as item data, then counts on.
void AddComboString(QComboBox* combo, int& counter, UINT stringId);

BOOL FillComboFormerInterpolation(QWidget* dialog, int controlId);
BOOL FillComboLineInterpolation(QWidget* dialog, int controlId);
BOOL FillComboElementAlignment(QWidget* dialog, int controlId);
BOOL FillComboSectionShape(QWidget* dialog, int controlId);
BOOL FillComboHolePlacement(QWidget* dialog, int controlId);
BOOL FillComboApplyTo(QWidget* dialog, int controlId);
BOOL FillComboDrillPaths(QWidget* dialog, int controlId);
BOOL FillComboQuality(QWidget* dialog, int controlId);
BOOL FillComboSide(QWidget* dialog, int controlId);
BOOL FillComboRegionScope(QWidget* dialog, int controlId);
BOOL FillComboUpperPlacement(QWidget* dialog, int controlId);
BOOL FillComboUpperLower(QWidget* dialog, int controlId);
BOOL FillComboPatternType(QWidget* dialog, int controlId);
BOOL FillComboMirrorAxes(QWidget* dialog, int controlId);
BOOL FillComboAngledJoint(QWidget* dialog, int controlId);
BOOL FillComboSlotSize(QWidget* dialog, int controlId);
BOOL FillComboRounding(QWidget* dialog, int controlId);
BOOL FillComboLateralSides(QWidget* dialog, int controlId);
BOOL FillComboDeckJoint(QWidget* dialog, int controlId);
BOOL FillComboLeftRight(QWidget* dialog, int controlId);
BOOL FillComboWingFairingRib(QWidget* dialog, int controlId);
BOOL FillComboRudderFairingRib(QWidget* dialog, int controlId);
BOOL FillComboCanopySlotView(QWidget* dialog, int controlId);
BOOL FillComboWeightUnit(QWidget* dialog, int controlId);
BOOL FillComboQuellix3D(QWidget* dialog, int controlId);
