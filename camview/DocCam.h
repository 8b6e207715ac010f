#pragma once
// CDocCam: the document of a ".tn2" CAM project. It owns the CAM drawing model, starts a
// new project from the job values of the new-project dialog, opens ".tn2" files, saves
// through the program's save dialog and, before it closes, waits for a running backup.
#include "controls/MyDocument.h"
#include "core/RectD.h"
#include "drawing/CamDrawing.h"
#include "nesting/CamHandover.h"
#include "platform/afx/String.h"

#include <functional>
#include <memory>

class CBridgeArray;
class CCadObject;

inline constexpr UINT IDS_CAM_UNTITLED = 61443;
inline constexpr UINT IDS_CAM_INVALID_FILE_FORMAT = 62634;
inline constexpr UINT IDS_CAM_SCRIPT_RUNNING = 63135;
inline constexpr UINT IDS_TN2_FILTER = 64038;

// The job of a new project as the new-project dialog gives it.
struct CNewCamJob
{
    double unitFactor = 1.0;
    CString unitName = "millimeter";
    CString unitAbbreviation = "mm";
    double width = 300.0;
    double height = 200.0;
    double thickness = 20.0;
    // 0 the bottom face of the material, 1 its top face.
    int zOrigin = 0;
    // Where the origin lies on the sheet: 0 left/bottom, 1 centre, 2 right/top.
    int originX = 0;
    int originY = 0;
    double tolerance = 0.05;
};

// What the document reads of the program: the job dialog, the save dialog, the recent-file
// list. The shell and the CAM view fill them; an empty job seam makes no new project.
struct CCamDocumentSeams
{
    // The new-project dialog: false when cancelled.
    std::function<bool(CNewCamJob* job)> chooseJob;
    // The save dialog: the chosen path, empty when cancelled.
    std::function<CString(const CString& proposed, const CString& filter)> chooseSavePath;
    std::function<void(const CString& path)> addToRecentFiles;
    // The cutting wizard's result waiting in the hand-over slot: false when the slot is
    // empty. The container stays the wizard's; the slot is cleared by the call.
    std::function<bool(CString* name, CGVKCurves** curves, CCamJobSettings* settings)> takeHandover;
};
CCamDocumentSeams& CamDocumentSeams();

class CDocCam : public CMyDocument
{
public:
    CDocCam();
    ~CDocCam() override;

    CCamDrawing* GetDrawing() const { return m_pDrawing.get(); }

    virtual BOOL OnNewDocument();
    // Builds the project of a job: the material sheet is object 0 at the chosen origin.
    BOOL NewFromJob(const CNewCamJob& job);
    // Builds the project of a cutting wizard result (under a wait cursor); it asks to be saved.
    BOOL NewFromHandover(const CString& name, CGVKCurves* wizard, const CCamJobSettings& settings,
                         bool inches);
    virtual BOOL OnOpenDocument(CString& path);
    virtual BOOL LoadDrawingFile(CString& path, int flag);
    virtual BOOL OnSaveDocument(const CString& path);
    // False while a script runs (the message says so); else waits for the backup.
    virtual BOOL OnCloseDocument();
    virtual BOOL DoSave(const CString* path, BOOL replace);
    BOOL DoFileSave();
    BOOL DoFileSaveAs();
    // The modified flag from the drawing's counter.
    BOOL IsDrawingModified();
    void SetPathName(const CString& path, BOOL addToMru = TRUE);

    // The automatic backup step (".bck2" beside the project), skipped while a script runs.
    void AutoBackupTick();
    // Whether the view's timer should start a backup now (option and interval).
    bool IsBackupDue(std::time_t now) const;

    // While above 0 the document refuses to close.
    int m_nRunningScripts = 0;

    // The sheet of width w and height h with the chosen origin spot at (0, 0).
    static CRectD SheetRect(double w, double h, int originX, int originY);
    // Bridges on a contour of the given length (document units, unit factor f).
    static int BridgeCount(double length, double f, const CBridgeCountRule& rule);
    // Places the counted bridges evenly along the contour, each half a spacing from its start;
    // lengths and heights in millimetres, f the unit factor. How many were added.
    static int AddBridgesToContour(CCadObject* contour, CBridgeArray* list, const CBridgeCountRule& rule,
                                   double lengthMM, double heightMM, int contourIndex, double f);
    // Whether a hole of the given length gets bridges.
    static bool HoleGetsBridges(bool applyToIslands, double holeLength, double minIslandLengthMM, double f);
    // The title cut at the first of " #%;/\", with ".tn2".
    static CString ProposedFileName(const CString& title);
    static bool HasTn2Extension(const CString& path);

private:
    void FinishNewDocument();
    std::unique_ptr<CCamDrawing> m_pDrawing;
};
