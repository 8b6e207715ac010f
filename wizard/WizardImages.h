#pragma once
// The pictures of the wizard pages, drawn in code: the bitmaps of the navigation column
// (three frames each: normal, pressed, highlighted) and the icons of the page buttons.
#include "platform/afx/AfxTypes.h"

#include <array>

// Bitmap ids of the twenty page buttons in page order, then the save button.
inline constexpr std::array<UINT, 21> kNavigationBitmaps = {
    569, 570, 588, 589, 590, 591, 592, 593, 594, 596, 597, 595, 598, 599, 600, 601, 602, 603, 604, 585, 586};
// Icons of the page buttons.
enum WizardIcon : UINT
{
    kIconFolder = 138,
    kIconReset = 198,
    kIconClone = 528,
    kIconExport = 529,
    kIconImport = 530,
    kIconDrawParts = 531,
    kIconCutParts = 532,
    kIcon3D = 533,
    kIconSetImage = 534,
    kIconDeleteImage = 535,
    kIconRemove = 539,
    kIconAdd = 540,
    kIconWeight = 541,
    kIconMaterials = 554,
    kIconProject = 561,
    kIconEnterFolder = 562,
    kIconCopy = 563,
    kIconPaste = 564,
    kIconEdit = 565,
    kIconApply = 566,
};

// Registers every picture that has no image of its own yet.
void RegisterWizardImages();
