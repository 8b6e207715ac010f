#pragma once
// The pictures of the wizard pages, drawn in code: the bitmaps of the navigation column
// (three frames each: normal, pressed, highlighted) and the icons of the page buttons.
#include "platform/afx/AfxTypes.h"

#include <array>
#include <cstddef>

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

// Row images of the former lists: holes (none, custom or holes, horizontal web, vertical
// web, both webs), splits (none, vertical, horizontal, both), and the side holes (the nine
// modes of an automatic bay hole, then the two other shapes).
inline constexpr std::array<UINT, 5> kFormerHoleImages = {150, 151, 152, 153, 154};
inline constexpr std::array<UINT, 4> kFormerSplitImages = {155, 156, 157, 158};
inline constexpr std::array<UINT, 11> kSideHoleImages = {514, 515, 516, 518, 519, 517,
                                                         520, 521, 522, 523, 524};

// Registers every picture that has no image of its own yet.
void RegisterWizardImages();

class QTreeWidgetItem;
// The row's image: its index kept as item data (role UserRole + 1) and the icon in column 0.
void SetRowImage(QTreeWidgetItem* row, const UINT* images, int count, int index);
template <std::size_t N> void SetRowImage(QTreeWidgetItem* row, const std::array<UINT, N>& images, int index)
{
    SetRowImage(row, images.data(), static_cast<int>(N), index);
}
