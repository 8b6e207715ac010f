// The command words of the prompt dialogue itself: zoom, grid, snap spacing, the polar and
// ortho switches and the selection polygon. Each saves a running command first, so that it
// works transparently inside another one and gives the command back when it ends.
#include "camview/ViewCam.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

namespace
{
using V = CViewCam;
using R = CCommandRow<CViewCam>;

// SaveCommandState comes before the assignment to m_nCommand, which would otherwise overwrite the
// command to be saved. SnapRow and PolygonRow keep the same order.
int ZoomRow(V& v, const CString&, const R& r)
{
    v.SaveCommandState();
    v.m_nCommand = r.command;
    v.Prompt(r.firstStep, r.prompt);
    return 1;
}

int SnapRow(V& v, const CString&, const R& r)
{
    v.SaveCommandState();
    v.m_snap.m_bPolarSnap = v.m_snap.m_bOrthoSnap = v.m_snap.m_bReserved = 0;
    v.m_nCommand = r.command;
    v.PromptFormat(r.firstStep, r.prompt, g_Opzioni.m_dGridSizeX, g_Opzioni.m_dGridSizeY);
    return 1;
}

// Chooses by the word and leaves the row unread, so the numbers in the table have no effect here.
// Conflicting switches are cleared, but the one being asked about keeps its value: ORTHO clears
// the polar and smart polar snaps and passes on the address of m_bOrthoSnap untouched.
int SwitchRow(V& v, const CString& word, const R&)
{
    v.SaveCommandState();
    v.m_bBackgroundSnap = FALSE;
    v.m_bPolarMarker = v.m_bOrthoMarker = v.m_bRadialMarker = FALSE;
    int* target = nullptr;
    if (word == "GRID")
    {
        v.m_snap.m_bPolarSnap = v.m_snap.m_bOrthoSnap = 0;
        target = &v.m_bShowGrid;
    }
    else if (word == "ORTHO")
    {
        v.m_snap.m_bPolarSnap = v.m_snap.m_bSmartPolarSnap = 0;
        target = &v.m_snap.m_bOrthoSnap;
    }
    else
    {
        // This branch takes whatever is neither GRID nor ORTHO, and within it any word but POLAR
        // means the smart polar snap.
        v.m_snap.m_bOrthoSnap = v.m_snap.m_bGridSnap = 0;
        target = word == "POLAR" ? &v.m_snap.m_bPolarSnap : &v.m_snap.m_bSmartPolarSnap;
    }
    v.PromptOnOff(target);
    return 1;
}

// Both polygon words share this handler and differ in m_bPolygonWindow. Points and curves of an
// earlier polygon are dropped, so that the new one starts empty.
int PolygonRow(V& v, const CString& word, const R& r)
{
    v.SaveCommandState();
    v.m_bPolygonWindow = word == "WPOLYGON" ? TRUE : FALSE;
    v.m_nCommand = r.command;
    v.m_polygonPoints.RemoveAll();
    if (v.m_pPolygonCurves)
        v.m_pPolygonCurves->DeleteContents();
    v.m_pRubberBand.reset();
    v.Prompt(r.firstStep, r.prompt);
    return 1;
}

const R kEngineWords[] = {
    {"ZOOM", 0, false, 54, 208, 63326, 0, &ZoomRow},
    {"SNAP", 0, false, 49, 199, 63306, 0, &SnapRow},
    {"GRID", 0, false, 0, 204, 63311, 0, &SwitchRow},
    {"ORTHO", 0, false, 0, 204, 63311, 0, &SwitchRow},
    {"POLAR", 0, false, 0, 204, 63311, 0, &SwitchRow},
    {"SMART_POLAR", 0, false, 0, 204, 63311, 0, &SwitchRow},
    {"WPOLYGON", 33586, false, 46, 194, 63218, 0, &PolygonRow},
    {"CPOLYGON", 33811, false, 46, 194, 63218, 0, &PolygonRow},
};
} // namespace

std::span<const CCommandRow<CViewCam>> CViewCam::EngineCommandWords()
{
    // The table is static, so the span stays valid for the whole run.
    return kEngineWords;
}
