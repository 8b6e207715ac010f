#pragma once
// The shared operations of the wing-fairing and rudder-fairing lists: storage, copies, the
// apply step onto the outline drawing, the view entities and the 3D preview.
#include "elements/ElementList.h"
#include "platform/afx/String.h"

class CGVKCurves;
class CIniFile;
class CProgetto;
class CSceneData3D;
struct CPreviewCustomization;

namespace wingfairings
{
// What differs between the two lists.
struct ListTraits
{
    const char* section;   // "WingFairings"
    const char* layer;     // "WING_FAIRINGS"
    unsigned progressText; // the string of the progress window
    int layer3D;           // the preview layer
};
} // namespace wingfairings

template <class T> class CWingFairingList : public CElementList<T>
{
public:
    explicit CWingFairingList(CProgetto* owner, wingfairings::ListTraits traits)
        : CElementList<T>(owner), m_traits(traits)
    {
    }

    // Deletes every fairing and reads "Num" of them (bounded by the sections present); a
    // fairing read with Id 0 gets the largest Id so far plus 1. Returns the count.
    int LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;
    T* AddNew();
    // A copy appended (stored fields, elements, materials and the working geometry); its index.
    int AddCopy(const T& fairing);
    int GetMaxId() const;
    // Every fairing built; while all succeed each one's views are drawn onto the list's layer
    // of the outline drawing at the views' offsets. FALSE when one failed or without project.
    BOOL Apply(BOOL withProgress);
    void AddSideViewEntities(const CProgetto& project, CGVKCurves* container, int selected,
                             bool withNoseMarks, bool skipSelected) const;
    void AddTopViewEntities(const CProgetto& project, CGVKCurves* container, int selected, bool skipSelected,
                            bool withNoseMarks = false) const;
    // Every fairing into the preview layer, only while that layer is empty.
    void Add3DObjects(const CPreviewCustomization* options, CSceneData3D* scene, int selected,
                      bool showImportedWing) const;

protected:
    wingfairings::ListTraits m_traits;
};
