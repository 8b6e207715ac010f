#pragma once
// One entry of a project's weight estimate: a part's volume, area and length, the material
// it weighs with and the copies of its closed outlines.
#include "drawing/GVKCurves.h"
#include "elements/Material.h"
#include "platform/afx/String.h"

class CMaterialsDB;
struct CMaterialComboFill;

class CWeightPart
{
public:
    CWeightPart() = default;
    virtual ~CWeightPart() = default;
    CWeightPart(const CWeightPart&) = delete;
    CWeightPart& operator=(const CWeightPart&) = delete;

    CGVKCurves& GetRegions() { return Regions; }

    // Area (dm2) from the enclosed areas of the regions (mm2).
    void ComputeArea();
    // Volume (dm3) from the thickness (mm) and the area; after ComputeArea.
    void SetThickness(double thicknessMM);
    // Weight (grams, one piece) with the own material, or the default one while the own is
    // the placeholder; 0 without either.
    void ComputeWeight();
    // "<name> - [#Id ]<material> - <weight> gr" (oz in inches); empty without own material.
    CString GetWeightText() const;
    CString GetWeightText(bool inches) const;

    // Brings one project material in line with the database after it changed: an Id the
    // database holds takes its values; a missing one is offered for addition (the two flags
    // run over the whole check and start at 0).
    static void CheckMaterial(CMaterialsDB& db, int& skipAll, int& addAll, CMaterial& projectMaterial);
    // The default material, then the own one.
    void CheckMaterials(CMaterialsDB& db, int& skipAll, int& addAll);

    // The own material's combo entries; none without an own material.
    void FillMaterialCombo(CMaterialComboFill& out, const CMaterialsDB& db) const;
    // The entry picked in the combo: -1 the placeholder, an Id of the database that material;
    // another Id (the own material the database lacks) keeps the own material.
    void PickMaterial(int itemData, const CMaterialsDB& db);

    CString Nome;
    // Weight types the material combo offers.
    int TypeMask = 0xFFFF;
    // Identical pieces the entry stands for.
    int Count = 2;
    double Volume = 0.0; // dm3
    double Area = 0.0;   // dm2
    double Length = 0.0; // dm
    // The project's category default and the part's own material; not owned.
    CMaterial* DefaultMaterial = nullptr;
    CMaterial* OwnMaterial = nullptr;
    // The material of the last weight computation.
    CMaterial Material;
    double Weight = 0.0; // grams, one piece
    CGVKCurves Regions;
};
