#pragma once
// CSpars: the project's spars, owned, found by their Id, and the spar step that cuts their
// slots into the formers.
#include "elements/Spar.h"

#include <memory>
#include <vector>

struct CPreviewCustomization;
class CProgetto;
class CSceneData3D;

class CSpars
{
public:
    CSpars() = default;
    virtual ~CSpars() = default;
    CSpars(const CSpars&) = delete;
    CSpars& operator=(const CSpars&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    CSpar* GetAt(int index) const;
    // A new spar with the highest Id plus 1.
    CSpar* AddNew();
    void RemoveAll() { m_items.clear(); }
    // Null when no spar has that Id.
    CSpar* GetById(int id) const;

    // The spar step: every former's spar slots start again from its pieces before spars
    // (an angled former's from its boxes); then each spar is placed and cut into the formers
    // of its range. FALSE when a former of a range could not be placed or cut.
    BOOL ApplyAll(CProgetto& project, BOOL showProgress);
    // The spars into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene) const;

private:
    std::vector<std::unique_ptr<CSpar>> m_items;
};
