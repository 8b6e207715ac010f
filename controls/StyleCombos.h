#pragma once
// The owner-drawn pickers of hatch patterns and text styles. A refill keeps the item that
// was selected (by its text), so a picker does not jump to the first style whenever its
// table changes.
//
// The item images come from the preview makers below (by default those of
// styles/StylePreviews.h); an empty maker leaves the items without an image.
#include "platform/afx/AfxTypes.h"

#include <QPixmap>

#include <functional>

class CComboBoxSuper;
class CHatchPattern;
class CHatchTable;
class CTextStyle;
class CTextStyleTable;
class CCadColorTable;
class CSymbolTable;
class QListWidget;
class QComboBox;
class CDimStyleTable;

struct CStylePreviewMakers
{
    // 40 x 40, margin 0, white background.
    std::function<QPixmap(const CHatchPattern&, const CCadColorTable*)> hatch;
    // 40 x 20, window-colour background.
    std::function<QPixmap(const CTextStyle&)> textStyle;
};
CStylePreviewMakers& StylePreviewMakers();

// "  No Style" (value -1) first, then every named pattern (value = its index).
void FillHatchCombo(CComboBoxSuper* combo, const CHatchTable& table, const CCadColorTable* colors);
// Every named style (value = its index).
void FillTextStyleCombo(CComboBoxSuper* combo, const CTextStyleTable& table);
// Large icons: one item per symbol in table order, its 32 x 32 preview (margin 4), its name,
// and its index as the item's user data.
void FillSymbolPreviewList(QListWidget* list, const CSymbolTable& table);
// Every named dimension style (value = its index); a selected special entry (-1, -2, -3:
// none, varies, mixed) is found again by its leading text.
void FillDimStyleCombo(QComboBox* combo, const CDimStyleTable& table);
