#pragma once
// CSpars: the project's spars, owned, found by their Id, stored in the settings, and the
// spar step that places them on the formers and cuts their slots.
#include "elements/Spar.h"

#include <memory>
#include <utility>
#include <vector>

class CIniFile;
class COrdinate;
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
    // A new spar with the defaults and the highest Id plus 1.
    CSpar* AddNew();
    // A copy of the spar with the highest Id plus 1; the index it had before (the old count).
    int AddCopy(const CSpar& spar);
    // The same copy; its index.
    int Add(const CSpar& spar) { return AddCopy(spar); }
    void CopyFrom(const CSpars& other);
    void RemoveLast();
    void RemoveAll() { m_items.clear(); }
    int GetMaxId() const;
    int FindIndexById(int id) const;
    // Null when no spar has that Id.
    CSpar* GetById(int id) const;
    void SetAllModified();
    void ClearModifiedFlags();

    // Section "Spars", "Num", then one section per spar.
    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;

    // Index pairs of mirrored couples whose range holds the former (any with -1); each
    // spar is paired with the first later spar that matches it.
    void FindMirroredCouples(std::vector<int>* out, int formerIndex) const;
    void CollectMirroredCouples(std::vector<std::pair<int, int>>* out, int formerIndex) const;

    // The spar step over the dense formers; FALSE when a spar's range is missing or a former
    // could not be placed or cut. With onlyModified only the modified spars are rebuilt.
    BOOL ApplyAll(CProgetto& project, BOOL showProgress, BOOL onlyModified = FALSE);
    // The spars into the 3D preview layers "Spars" and "Phantom Spars" (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene) const;

private:
    std::vector<std::unique_ptr<CSpar>> m_items;
};

// One spar built over the dense formers (SparPath.cpp) and its shaped plate (SparShaped.cpp).
BOOL BuildSpar(CProgetto& project, CSpar& spar);
BOOL BuildShapedSpar(CProgetto& project, CSpar& spar);
// The dense list the spar step walks: the project's dense formers, the real ones until the
// dense list is built.
COrdinate& SparFormerList(CProgetto& project);
// A spline through the points reaching start X and end X (the straight line at the first
// value when no spline can be made), and the path slopes of the dense formers s .. e.
void BuildSparGuideCurve(CCadObject* curve, std::vector<VERTEX> points, double startX, double endX);
void ComputeSparSlopes(COrdinate& dense, int s, int e);
// The dense real formers' sections of the spar and their outlines copied to the real formers.
void CopySparCutsToFormers(CProgetto& project, COrdinate& dense, CSpar& spar);
