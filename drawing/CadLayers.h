#pragma once
// The layer table of an entity container: layer records addressed by index for the life
// of the table (removing a layer only empties its name), a case-insensitive name index,
// ascending ids and the current layer. The pickers' icons are drawn in controls/LayerIcons.
// The binary records, the layer files, the merge of a loaded layer file and the linetype
// binding are in CadLayersRecord.cpp.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CFile;
class CGVKCurves;

class CCadLayer
{
public:
    explicit CCadLayer(const CString& layerName = CString());
    virtual ~CCadLayer() = default;

    // Switching select or snap on also switches the layer on.
    void SetSelect(BOOL on);
    void SetSnap(BOOL on);
    BOOL CanSelect() const { return on && select; }
    BOOL CanSnap() const { return on && snap; }

    // The layer record, "v1.01". Read gives FALSE after message 64033 for a newer
    // version; damaged bytes throw the file exception. The note is neither written nor read.
    void Write(CFile* f) const;
    BOOL Read(CFile* f);

    CString name;
    std::int32_t on = 1;
    std::int32_t add = 1;
    std::int32_t lock = 0;
    std::int32_t select = 1;
    std::int32_t snap = 1;
    std::int32_t print = 1;
    std::int32_t color = 7;
    std::int16_t linetype = -3;
    std::int16_t lineweight = 0;
    std::int32_t id = 0;
    CString description;
    CString note;
    CString linetypeName;
    std::int32_t useCount = 0;
};

class CCadLayers
{
public:
    // A layer "0" (id 1), current.
    CCadLayers();
    virtual ~CCadLayers();
    CCadLayers(const CCadLayers&) = delete;
    CCadLayers& operator=(const CCadLayers&) = delete;

    int GetSize() const { return static_cast<int>(m_layers.size()); }
    // Negative: the default record; past the end: the first record (a layer "0" is made
    // when the table is empty). Never null.
    CCadLayer* GetAt(int index);
    BOOL IsNamedLayer(int index) const;
    int FindByName(const CString& name, BOOL* found = nullptr) const;
    CCadLayer* FindRecordByName(const CString& name);
    CCadLayer* FindById(int id);
    // -1 when a layer of that name exists; else the index of the copy.
    int Add(const CCadLayer& src, BOOL keepId);
    // Keeps the layer and returns FALSE when it is the current one or out of range (the
    // caller beeps).
    BOOL RemoveLayer(int index);
    void RemoveAll();
    void CopyFrom(const CCadLayers& src);
    void RebuildNameMap();
    // Only a named layer in range becomes current; gives its name, or null.
    const char* SetCurrent(int index);
    int GetCurrent() const { return current; }
    CCadLayer* GetCurrentLayer();

    // The table: "v1.00", current, count, records. Read gives FALSE after message 64033
    // for a newer table or record; the layers before a refused record stay. A name read
    // twice gets "_1", "_2" ...; a current layer outside the table or on an empty slot
    // becomes 0. Damaged bytes throw the file exception.
    void Write(CFile* f) const;
    BOOL Read(CFile* f);
    // The table alone in a layer file; the save goes through a temporary file. Failures
    // are reported and give FALSE.
    BOOL SaveToFile(const CString& path) const;
    BOOL LoadFromFile(const CString& path);
    // Takes the layers of a loaded file after asking; No restores the table.
    void MergeLoaded(const CCadLayers& loaded, CGVKCurves* container);
    // Linetype indexes found again by name in the container's linetype table.
    void RebindLinetypes(CGVKCurves* container);

    std::int32_t current = 0;

private:
    std::vector<std::unique_ptr<CCadLayer>> m_layers;
    std::map<CString, int> m_nameMap;
    CCadLayer m_default;
};
