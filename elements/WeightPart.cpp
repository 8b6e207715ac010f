/*
 * Works out the weight of one part and keeps its materials in step with a database. The numbers
 * build on one another: ComputeArea sums the regions, SetThickness turns that area into a volume,
 * and ComputeWeight multiplies the volume, area or length by the material's Peso, as TipoPeso
 * says. GetWeightText only prints the stored Weight, so it needs ComputeWeight first.
 */
#include "elements/WeightPart.h"

#include "drawing/CadObject.h"
#include "elements/MaterialComboFill.h"
#include "elements/MaterialsDB.h"
#include "platform/ui/MessageBox.h"

#include <cmath>

namespace
{
constexpr double kGramsToOunces = 0.035274;
} // namespace

void CWeightPart::ComputeArea()
{
    double mm2 = 0.0;
    for (CCadObject* o : Regions)
    {
        // The absolute value lets an outline with negative area add to the sum, and a non-finite
        // area is left out because it would spoil the total.
        const double a = std::fabs(o->GetArea());
        if (std::isfinite(a))
            mm2 += a;
    }
    Area = mm2 * 0.0001;
}

void CWeightPart::SetThickness(double thicknessMM)
{
    // The factor 0.01 turns mm into dm. A 200 x 100 mm region gives 2 dm2, and at 3 mm thickness
    // 0.06 dm3.
    Volume = thicknessMM * Area * 0.01;
}

void CWeightPart::ComputeWeight()
{
    Weight = 0.0;
    // Both pointers must be set, although only one of the materials supplies the values.
    if (!OwnMaterial || !DefaultMaterial)
        return;
    Material.CopyFrom(OwnMaterial->Id < 0 ? *DefaultMaterial : *OwnMaterial);
    switch (Material.TipoPeso)
    {
    case CMaterial::kWeightPerVolume:
        Weight = Material.Peso * Volume;
        break;
    case CMaterial::kWeightPerArea:
        Weight = Material.Peso * Area;
        break;
    case CMaterial::kWeightPerLength:
        Weight = Material.Peso * Length;
        break;
    default:
        break;
    }
}

CString CWeightPart::GetWeightText() const
{
    return GetWeightText(ProgramUsesInches());
}

CString CWeightPart::GetWeightText(bool inches) const
{
    CString text;
    if (!OwnMaterial)
        return text;
    CString id;
    if (OwnMaterial->Id >= 0)
        id.Format("#%li ", static_cast<long>(OwnMaterial->Id));
    if (inches)
        text.Format("%s - %s%s - %.4lf oz", Nome.GetString(), id.GetString(), OwnMaterial->Nome.GetString(),
                    Weight * kGramsToOunces);
    else
        text.Format("%s - %s%s - %.3lf gr", Nome.GetString(), id.GetString(), OwnMaterial->Nome.GetString(),
                    Weight);
    return text;
}

void CWeightPart::CheckMaterial(CMaterialsDB& db, int& skipAll, int& addAll, CMaterial& projectMaterial)
{
    if (projectMaterial.Id <= 0)
        return;
    if (const CMaterial* m = db.GetById(projectMaterial.Id))
    {
        projectMaterial.CopyFrom(*m);
        return;
    }
    // Tested after the lookup, so known materials are still refreshed once the user has chosen to
    // skip the missing ones.
    if (skipAll)
        return;
    if (!addAll)
    {
        CString question;
        question.Format(
            "The Material with Id = %li with name '%s\" used in the Project is not included in the "
            "Material Database.\nDo you want to Add it to the Material Database?",
            static_cast<long>(projectMaterial.Id), projectMaterial.Nome.GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            // The answer only decides how later missing materials are treated; this one is added
            // either way.
            if (AfxMessageBox("Will you Add also other missing Materials without asking confirmation?",
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
                addAll = 1;
        }
        else
        {
            if (AfxMessageBox("Will you NOT to Add also other missing Materials without asking confirmation?",
                              MB_YESNO | MB_ICONQUESTION) == IDYES)
                skipAll = 1;
            return;
        }
    }
    db.InsertCopyKeepId(projectMaterial);
    db.Save();
}

void CWeightPart::CheckMaterials(CMaterialsDB& db, int& skipAll, int& addAll)
{
    if (DefaultMaterial)
        CheckMaterial(db, skipAll, addAll, *DefaultMaterial);
    // The flags carry over from the default material, so a blanket answer given there also holds
    // for this one.
    if (OwnMaterial)
        CheckMaterial(db, skipAll, addAll, *OwnMaterial);
}

void CWeightPart::FillMaterialCombo(CMaterialComboFill& out, const CMaterialsDB& db) const
{
    if (!OwnMaterial)
    {
        out.Clear();
        return;
    }
    OwnMaterial->FillCombo(out, db, TypeMask, DefaultMaterial);
}

void CWeightPart::PickMaterial(int itemData, const CMaterialsDB& db)
{
    if (!OwnMaterial)
        return;
    // Weight keeps its old value until ComputeWeight runs again.
    if (itemData == CMaterial::kDefaultEntryData)
        OwnMaterial->Reset();
    else if (const CMaterial* m = db.GetById(itemData))
        OwnMaterial->CopyFrom(*m);
}
