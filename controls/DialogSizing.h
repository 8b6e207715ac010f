#pragma once
// Sizing helpers of the dialogs and property sheets, and the percentage picker they share.
class QComboBox;
class QWidget;

// Moves a property sheet onto the main window's restored rectangle when dialog sizes are
// limited, else spreads it over the screen.
void FitSheetToMainWindow(QWidget* sheet);
// Left-aligned text labels lower than 20 pixels stop wrapping.
void SetSingleLineLabelsNoWrap(QWidget* dialog, bool directChildrenOnly = false);
// "0%" to "85%" in steps of 5, then "90%" to "100%"; keeps the selected text.
void FillPercentCombo(QComboBox* combo);
