#pragma once
// CCanopySlots: the project's canopy slots, stored in "CanopySlots" and drawn on
// "CANOPY_SLOTS".
#include "elements/CanopySlot.h"
#include "elements/ElementList.h"

class CIniFile;
class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CCanopySlots : public CElementList<CCanopySlot>
{
public:
    using CElementList::CElementList;

    // Deletes every slot and reads "Num" of them (bounded by the sections present).
    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;
    CCanopySlot* AddNew();
    // A deep copy appended: stored fields and the computed state.
    CCanopySlot* AddCopy(const CCanopySlot& src);
    void AddSideViewEntities(CGVKCurves& out, int selected, BOOL markers, BOOL skipSelected) const;
    // Every slot processed; while all succeed each one's slot line drawn onto "CANOPY_SLOTS"
    // of the outline drawing at the side view's origin. FALSE as soon as one slot failed.
    BOOL Apply(BOOL withProgress);
    // The preview layer of the canopy slots filled while it is empty.
    void AddToPreview3D(const CPreviewCustomization* options, CSceneData3D* scene, int selected,
                        BOOL showCovers, BOOL showJig) const;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
               int flag) const;
};
