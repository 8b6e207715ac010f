/*
 * Fills dialog combo boxes from fixed lists of string ids. Each public filler passes its list to
 * Fill, which has ResetDialogCombo find and empty the box and then calls AddComboString once per
 * id. The order of the ids is therefore part of the meaning of a stored setting: inserting or
 * moving an id shifts the positions after it.
 */
#include "controls/ComboFillers.h"

#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QWidget>

#include <initializer_list>

// The output pointer is null whenever the result is FALSE, so a caller never sees an old value
// there.
BOOL ResetDialogCombo(QWidget* dialog, int controlId, QComboBox** combo)
{
    *combo = nullptr;
    if (!dialog)
        return FALSE;
    // Looks the box up by object name, which must be the control id in decimal digits; nested
    // children are searched too.
    auto* found = dialog->findChild<QComboBox*>(QString::number(controlId));
    if (!found)
        return FALSE;
    // Emptying also drops the selection, so a stored setting has to be selected after the fill.
    found->clear();
    *combo = found;
    return TRUE;
}

void AddComboString(QComboBox* combo, int& counter, UINT stringId)
{
    combo->addItem(LoadResString(stringId).ToQString(), counter);
    ++counter;
}

namespace
{
// Numbers the entries from 0: the ids 64988 to 64991 get the item data 0 to 3. Without a matching
// combo box nothing is added and the result is FALSE.
BOOL Fill(QWidget* dialog, int controlId, std::initializer_list<UINT> ids)
{
    QComboBox* combo = nullptr;
    if (!ResetDialogCombo(dialog, controlId, &combo))
        return FALSE;
    int counter = 0;
    for (UINT id : ids)
        AddComboString(combo, counter, id);
    return TRUE;
}
} // namespace

BOOL FillComboFormerInterpolation(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {64988, 64989, 64990, 64991});
}

BOOL FillComboLineInterpolation(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {64992, 64993, 64994});
}

BOOL FillComboElementAlignment(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {64995, 64996, 64997, 64998, 64999, 65000, 65001, 65002, 65003});
}

BOOL FillComboSectionShape(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65004, 65005, 65006, 65007, 65008, 65009});
}

BOOL FillComboHolePlacement(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65010, 65011, 65012, 65013});
}

BOOL FillComboApplyTo(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65014, 65015, 65016});
}

BOOL FillComboDrillPaths(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65017, 65018, 65019});
}

BOOL FillComboQuality(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65020, 65021, 65022, 65023});
}

BOOL FillComboSide(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65024, 65025, 65026, 65027});
}

BOOL FillComboRegionScope(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65028, 65029});
}

BOOL FillComboUpperPlacement(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65030, 65031});
}

BOOL FillComboUpperLower(QWidget* dialog, int controlId)
{
    // Shares string 65031 with FillComboUpperPlacement, where it is entry 1; here it is entry 0. A
    // stored index is thus valid only for the list it came from.
    return Fill(dialog, controlId, {65031, 65032});
}

BOOL FillComboPatternType(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65079, 65080, 65081, 65082, 65083, 65084, 65085, 65086, 65087});
}

BOOL FillComboMirrorAxes(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65033, 65034, 65035, 65036});
}

BOOL FillComboAngledJoint(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65037, 65038, 65039, 65040, 65041, 65042, 65043, 65044});
}

BOOL FillComboSlotSize(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65045, 65046, 65047});
}

BOOL FillComboRounding(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65048, 65049, 65050, 65051});
}

BOOL FillComboLateralSides(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65052, 65053});
}

BOOL FillComboDeckJoint(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65054, 65055, 65056, 65057, 65058, 65059, 65060, 65061});
}

BOOL FillComboLeftRight(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65062, 65063});
}

BOOL FillComboWingFairingRib(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65064, 65065, 65066, 65067});
}

BOOL FillComboRudderFairingRib(QWidget* dialog, int controlId)
{
    // The last two strings are those of FillComboWingFairingRib at the same positions, 2 and 3;
    // the first two differ.
    return Fill(dialog, controlId, {65068, 65069, 65066, 65067});
}

BOOL FillComboCanopySlotView(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65070, 65071, 65072});
}

BOOL FillComboWeightUnit(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65073, 65074, 65075});
}

BOOL FillComboQuellix3D(QWidget* dialog, int controlId)
{
    return Fill(dialog, controlId, {65076, 65077, 65078});
}
