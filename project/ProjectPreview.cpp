// The project's former history, its 3D preview layers and base, and the small range utilities.
#include "project/Progetto.h"

#include "core/Globals.h"
#include "core/ModelProgress.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"
#include "project/FormerListRecord.h"
#include "project/PictureFiles.h"
#include "project/ProjectFolder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int kFormerStepKind = 20;
// Layers 12 to 15, the decks and jigs, lie past this bound and are left out of the clearing loop
// and of the groups made in advance.
constexpr int kLastClearedLayer = 11;
// The position is the layer number and the text is the key of its group, so reordering the names
// would change which group a number reaches.
constexpr std::array<const char*, CProgetto::k3DLayerCount> kLayerNames = {
    "Raster Plans",   "Formers",          "Sheetings",      "Angled Formers", "Wing slots", "Rudder slots",
    "Wing Fairings",  "Rudder Fairings",  "Canopy Slots",   "Boxes",          "Spars",      "Phantom Spars",
    "Vertical Decks", "Horizontal Decks", "Jig - vertical", "Jig - spars"};
} // namespace

// ---- former history ----

CUndoStep* CProgetto::PushFormersUndo()
{
    m_formerStep->kind = kFormerStepKind;
    CFormerListRecord record(&Formers);
    // The step is moved into Push and the member takes the one handed back. The caller may fill in
    // the returned step but does not own it.
    m_formerStep = m_formersUndo->Push(&m_formersUndoContainer, std::move(m_formerStep), nullptr, &record);
    return m_formerStep.get();
}

void CProgetto::UndoFormers()
{
    // The record is built on the live list through its address, so it needs to last only for this
    // call.
    CFormerListRecord record(&Formers);
    m_formersUndo->Undo(&m_formersUndoContainer, nullptr, &record);
}

void CProgetto::RedoFormers()
{
    CFormerListRecord record(&Formers);
    m_formersUndo->Redo(&m_formersUndoContainer, nullptr, &record);
}

bool CProgetto::CanUndoFormers() const
{
    return m_formersUndo->CanUndo();
}

bool CProgetto::CanRedoFormers() const
{
    return m_formersUndo->CanRedo();
}

CUndoStep* CProgetto::ResetFormersUndo(int maximumSteps)
{
    m_formersUndo->SetMaxSteps(0);
    m_formersUndo->SetMaxSteps(maximumSteps);
    // The mark is set before the push, so that it is on the step handed to Push.
    m_formerStep->initial = 1;
    return PushFormersUndo();
}

void CProgetto::ClampFormerRange(int* first, int* last) const
{
    *first = std::max(*first, 0);
    *last = std::max(*last, 0);
    // Indexes run over both former lists together. With 12 formers in all, 20 and 3 become 3 and
    // 11. With none, 0 and 0 become 0 and -1, an empty range.
    if (*first > *last)
        std::swap(*first, *last);
    *last = std::min(*last, Formers.GetSize() + FormersAngled.GetSize() - 1);
}

void ClampToRange(double* value, double low, double high)
{
    // The upper bound is applied last and so wins if low exceeds high.
    if (*value < low)
        *value = low;
    if (*value > high)
        *value = high;
}

// ---- former messages ----

void CProgetto::PostFormerMessage(UINT stringId, int formerIndex, COrdinata* former)
{
    PostFormerMessageText(LoadResString(stringId), formerIndex, former);
}

// ---- 3D preview layers ----

CString CProgetto::Get3DLayerName(int layer)
{
    // An empty name stands for a number out of range; the layer methods below test for it.
    if (layer < 0 || layer >= k3DLayerCount)
        return CString();
    return kLayerNames[static_cast<size_t>(layer)];
}

BOOL CProgetto::Clear3DLayer(int layer)
{
    const CString name = Get3DLayerName(layer);
    if (name.IsEmpty())
        return FALSE;
    // The scenes go for all layers, while the next line empties just the group of this one.
    Preview3D.scenes.clear();
    Preview3D.groups.FindOrAdd(name, true)->RemoveAll();
    return TRUE;
}

BOOL CProgetto::Clear3DLayersFrom(int first)
{
    // A negative start counts as 0; a start past the last cleared layer clears nothing and still
    // gives TRUE.
    for (int i = std::max(first, 0); i <= kLastClearedLayer; ++i)
        Clear3DLayer(i);
    return TRUE;
}

BOOL CProgetto::Is3DLayerEmpty(int layer)
{
    const CString name = Get3DLayerName(layer);
    // An unknown layer is reported as not empty, the same FALSE as for a layer with content.
    if (name.IsEmpty())
        return FALSE;
    return Preview3D.groups.FindOrAdd(name, true)->IsEmpty() ? TRUE : FALSE;
}

BOOL CProgetto::SetPreviewLayerVisible(int layer, bool visible)
{
    const CString name = Get3DLayerName(layer);
    if (name.IsEmpty())
        return FALSE;
    Preview3D.groups.FindOrAdd(name, true)->SetVisible(visible ? 1 : 0);
    return TRUE;
}

BOOL CProgetto::SetPreviewLayerVisibleFor(int layer, int sourceId, bool visible)
{
    const CString name = Get3DLayerName(layer);
    if (name.IsEmpty())
        return FALSE;
    Preview3D.groups.FindOrAdd(name, true)->SetVisibleFor(visible ? 1 : 0, sourceId);
    return TRUE;
}

bool CProgetto::Create3DPreviewBase()
{
    const int formers = Formers.GetSize();
    // With 10 formers the total is 13: step 0 at the start, 1 and 2 after the two views, 3 to 12
    // after the formers.
    const long long total = formers + 3;
    CModelProgressRequest request;
    request.text = "Creating 3D Preview...";
    std::unique_ptr<CModelProgress> progress = MakeModelProgress(request);
    const auto step = [&](long long done)
    {
        // The preview is built the same way when no progress object was made.
        if (progress)
            progress->Step(done, total);
    };
    step(0);
    Preview3D.groups.RemoveAll();
    Preview3D.scenes.clear();
    // The groups are made before any plane is added, so the lookup of layer 0 below, which passes
    // false, can find its group.
    for (int i = 0; i <= kLastClearedLayer; ++i)
        Preview3D.groups.FindOrAdd(Get3DLayerName(i), true);
    CGroup3D* plans = Preview3D.groups.FindOrAdd(Get3DLayerName(0), false);
    if (!plans)
        return false;
    // The results are not checked: a picture that cannot be read leaves out its plane, and the
    // rest of the preview is still built.
    AddViewImagePlane(plans, true);
    step(1);
    AddViewImagePlane(plans, false);
    step(2);
    for (int i = 0; i < formers; ++i)
    {
        PutFormerImagePlane(plans, i);
        step(i + 3);
    }
    return true;
}

bool CProgetto::AddViewImagePlane(CGroup3D* layer, bool sideView)
{
    if (!layer)
        return false;
    const CString path = g_strProjectWorkFolder + (sideView ? kProjectSideViewFile : kProjectTopViewFile);
    // Local copies, so that clamping them to the picture leaves the project's own points
    // unchanged.
    CProjectPoint nose = sideView ? Punto1ImmagineSidePixel : Punto1ImmagineTopPixel;
    CProjectPoint tail = sideView ? Punto2ImmagineSidePixel : Punto2ImmagineTopPixel;
    int w = 0, h = 0;
    if (!GetPictureSize(path, &w, &h))
        return false;
    ClampPicturePoints(path, w, h, {&nose.x, &tail.x}, {&nose.y, &tail.y});
    // The scale divides by nose to tail.
    if (tail.x == nose.x)
        return false;
    // Millimetres per pixel, with the nose at the origin. For nose (100, 150), tail.x 900, a
    // length of 1600 and a picture of 1000 x 300, g is 2: left -200, right 1800, upper 300, lower
    // -300. Pixel rows count downwards, hence lower is upper minus the height.
    const double g = LunghezzaMM / (tail.x - nose.x);
    const double left = -g * nose.x;
    const double right = left + g * w;
    const double upper = g * nose.y;
    const double lower = upper - g * h;
    CImagePlaneSet3D* set = layer->AddImagePlaneSet();
    set->name = sideView ? "Side View" : "Top View";
    const CPoint3D bottomLeft(left, lower, 0), topRight(right, upper, 0);
    // The side view stands upright in the XZ plane, the top view lies flat in XY.
    return sideView ? set->AddImageXZ(path, bottomLeft, topRight, 0)
                    : set->AddImageXY(path, bottomLeft, topRight, 0);
}

bool CProgetto::PutFormerImagePlane(CGroup3D* layer, int formerIndex)
{
    const COrdinata* former = Formers.GetAt(formerIndex);
    if (!layer || !former)
        return false;
    const CString path = former->GetBackImagePath(*this, true, false);
    int w = 0, h = 0;
    if (!GetPictureSize(path, &w, &h))
        return false;
    int upperX = former->PuntoUpperImmaginePixelX;
    int upperY = former->PuntoUpperImmaginePixelY, lowerY = former->PuntoLowerImmaginePixelY;
    ClampPicturePoints(path, w, h, {&upperX}, {&upperY, &lowerY});
    const int dy = upperY - lowerY;
    // The scale below divides by this distance.
    if (dy == 0)
        return false;
    // fabs keeps the scale positive although rows grow downwards. With the upper point at pixel
    // (100, 50), the lower at row 150, heights 100 and -100 mm and a picture of 200 x 200, dy is
    // -100 and g is 2: upper 200, lower -200, left -200, right 200.
    const double g = std::fabs((former->YUpperMM - former->YLowerMM) / dy);
    const double upper = former->YUpperMM + g * upperY;
    const double lower = upper - g * h;
    const double left = -g * upperX;
    const double right = left + g * w;
    CImagePlaneSet3D* set = layer->AddImagePlaneSet();
    set->name.Format("Former N.%i", formerIndex + 1);
    return set->AddImageYZ(path, CPoint3D(left, lower, 0), CPoint3D(right, upper, 0), former->PosMM);
}

namespace
{
CProgetto::PreviewDialog& PreviewDialogSeam()
{
    // One callback serves all projects; being local to the function, it is constructed at first
    // use, whatever the start-up order.
    static CProgetto::PreviewDialog dialog;
    return dialog;
}
} // namespace

void CProgetto::SetPreviewDialog(PreviewDialog dialog)
{
    PreviewDialogSeam() = std::move(dialog);
}

bool CProgetto::HasPreviewDialog()
{
    return static_cast<bool>(PreviewDialogSeam());
}

void CProgetto::Show3DPreviewDialog()
{
    // Without a dialog set, the call does nothing.
    if (PreviewDialogSeam())
        PreviewDialogSeam()(Preview3D);
}
