#pragma once
// The shared operations of the wing-slot and rudder-slot lists: storage, copies, the apply
// step onto the outline drawing, the view entities and the 3D preview.
#include "elements/ElementList.h"
#include "platform/afx/String.h"

class CGVKCurves;
class CIniFile;
class CProgetto;
class CSceneData3D;
struct CPreviewCustomization;

namespace wingslots
{
// What differs between the two lists.
struct ListTraits
{
    const char* section;      // "WingSlots"
    const char* layer;        // "WING_SLOTS"
    const char* progressText; // "Applying wing slots....."
    int layer3D;              // the preview layer
};
} // namespace wingslots

template <class T> class CWingSlotList : public CElementList<T>
{
public:
    explicit CWingSlotList(CProgetto* owner, wingslots::ListTraits traits)
        : CElementList<T>(owner), m_traits(traits)
    {
    }

    // Deletes every slot and reads "Num" of them (bounded by the sections present); a slot
    // read with Id 0 gets the largest id so far plus 1. Returns the count.
    int LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;
    T* AddNew();
    // A deep copy appended (stored fields, elements and the computed state); its index.
    int AddCopy(const T& slot);
    int GetMaxId() const;
    // Every slot computed; while all succeed each one's views drawn onto the list's layer of
    // the outline drawing at the views' offsets. FALSE when a slot failed or without project.
    BOOL Apply(BOOL withProgress);
    void AddSideViewEntities(const CProgetto& project, CGVKCurves* container, int current, bool withMarkers,
                             bool skipCurrent);
    void AddTopViewEntities(const CProgetto& project, CGVKCurves* container, int current, bool withMarkers,
                            bool skipCurrent);
    // Every slot into the preview (see CWingSlotBase::AddTo3DScene).
    void AddTo3DScene(const CProgetto& project, CSceneData3D* scene, int current, bool showWingItems);
    // The list's preview layer filled while it is empty, shown by the switch "Wing slots,
    // fairings and Canopy slots".
    void Add3DLayer(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                    int flag) const;

protected:
    wingslots::ListTraits m_traits;
};
