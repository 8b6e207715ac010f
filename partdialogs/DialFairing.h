/*
 * Runs one editor for two kinds of fairing by working through a CWingFairingBase pointer, while
 * small derived classes own the concrete object. The derived dialog hands its fairing over with
 * Attach, and the list functions give the shared code access to the project's list without naming
 * its type. Edits and drag handles are tied together by control id, and each handle belongs to
 * either the side or the top view. Side, top and part previews are kept as separate drawings, with
 * their own state flags for side and top.
 */
#pragma once
// The wing fairing dialog (605, CDialWingFairing) and its rudder twin (606,
// CDialRudderFairing) on a working copy of one fairing: root section, position and angles
// with their drag handles, ribs and sheeting, the take-over from a wing project, the side,
// top, rib and sheeting previews, the 3D preview, and the fairing's work files backed up on
// opening and put back on Cancel.
#include "controls/ContextDialog.h"
#include "core/RectD.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingVert.h"
#include "partdialogs/ProjectListHooks.h"
#include "partdialogs/WorkFileBackup.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class CEditDouble;
class CEditDoubleUM;
class CEditReal;
class CProgetto;
class CQuellixWingRecord;
class CWingFairings;
class CWingFairingsVert;
struct CPreviewCustomization;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class CDialFairing : public CContextDialog
{
    Q_OBJECT
public:
    // Unscoped on purpose of use: the ids convert to plain int, which is what Ctl, UM, Angle,
    // Check, ShowHandle and DropHandle take and what m_controls is keyed by.
    enum : int
    {
        IDC_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY = 1011,
        IDC_3D = 1020,
        IDC_APPLY = 1065,
        IDC_NAME = 1106,
        IDC_CHORD = 1107,
        IDC_X = 1108,
        IDC_Y = 1109,
        IDC_INCIDENCE = 1110,
        IDC_THICKNESS = 1111,
        IDC_DIHEDRAL_WING = 1112,
        IDC_Z = 1113,
        IDC_PLAN = 1114,
        IDC_SHEETING = 1115,
        IDC_EXTERNAL_T = 1116,
        IDC_INTERNAL_T = 1117,
        IDC_INTERNAL_SLOT = 1118,
        IDC_CENTRAL_T = 1119,
        IDC_RIB_Y = 1120,
        IDC_LE = 1121,
        IDC_TE = 1122,
        IDC_DIHEDRAL_FAIRING = 1123,
        IDC_CENTRAL_SLOT = 1124,
        IDC_RECT = 1234,
        IDC_DAT = 1235,
        IDC_QUELLIX = 1236,
        IDC_AIRFOIL_NAME = 1237,
        IDC_LOAD_DAT = 1238,
        IDC_SMOOTH = 1239,
        IDC_TO_FORMERS = 1240,
        IDC_TO_SIDES = 1241,
        IDC_SLOTS_TO_SHEETING = 1242,
        IDC_IMPORT = 1244,
        IDC_QUELLIX_NAME = 1246,
        IDC_UPDATE = 1248,
        IDC_TO_ANGLED = 1249,
        IDC_CUSTOMIZE = 1284,
        IDC_ADVANCED = 1306,
        IDC_EXTERNAL = 1312,
        IDC_INTERNAL = 1313,
        IDC_CENTRAL = 1314,
        IDC_INTERNAL_KIND = 1315,
        IDC_CENTRAL_KIND = 1316,
        IDC_RIB_Z = 1317,
        IDC_PREVIEW_SELECT = 1318,
        IDC_SINGLE_CENTRAL = 1321,
        IDC_POSITION_LABEL = 1829,
        IDC_VERTICAL = 2234,
    };
    // What a handle does with its edits.
    enum HandleKind : int
    {
        kMovePoint,  // x with the view's second coordinate (z side, y top)
        kMoveX,      // along x only
        kMoveMinusY, // along y only, the edit taking minus the handle's y
        kMoveRib,    // the internal rib position, along the view's second axis
        kRotIncidence,
        kRotLE,
        kRotTE,
        kRotPlan,
        kLength,
    };
    // Ties one edit to the view its handle is drawn in and to the way a drag changes the value.
    // The edit field holds a control id, the same kind of number that ShowHandle and DropHandle
    // expect.
    struct HandleRow
    {
        int edit;
        int view; // 0 side, 1 top
        HandleKind kind;
        bool smallIncidenceOnly;
    };
    // Preview modes of combo 1318.
    enum PreviewMode : int
    {
        // Values run without gaps from 0 to kLowerSheeting at 6. The starting 0 of m_nPreviewMode
        // therefore means the side view, and moving this entry would change the initial preview.
        kSideView = 0,
        kTopView,
        kExternalRib,
        kInternalRib,
        kCentralRib,
        kUpperSheeting,
        kLowerSheeting,
    };

    using Preview3DBuilder =
        std::function<void(CProgetto& project, const CPreviewCustomization* options, int kind, int index)>;
    // Static, so one builder serves the wing and the rudder dialog alike. Passing it in as a
    // function keeps this header free of the 3D code.
    static void SetPreview3DBuilder(Preview3DBuilder builder);
    using ProjectChooser = std::function<INT_PTR(CQuellixWingRecord& record, QWidget* parent)>;
    // The chooser gets the record by non-const reference and can hand its data back through it;
    // the INT_PTR is its separate result.
    static void SetProjectChooser(ProjectChooser chooser);

    // Declared here but defined elsewhere because CCadDrawing is only forward-declared in this
    // header, and the unique_ptr members need the complete type to delete their drawings.
    ~CDialFairing() override;

    // Dereferences without a test, so Attach must have been called with a real fairing before
    // anything uses this.
    CWingFairingBase& Fairing() { return *m_pFairing; }
    bool IsRudder() const { return m_bRudder; }
    const std::vector<HandleRow>& Handles() const;

    void ReadControls();
    void WriteControls();
    void UpdateShapeControls();
    void SetKind(int kind);
    int GetKind() const;
    void OnApply();
    void MakeSidePreview();
    void MakeTopPreview();
    void FillPreviewCombo();
    void ShowSelectedPreview();
    void SetPreviewMode(int mode);
    int GetPreviewMode() const { return m_nPreviewMode; }
    bool ShowHandle(int editId, bool place);
    bool DropHandle(int editId, bool ctrl);
    void RefreshHandles();
    void OnLoadDat();
    void OnImportQuellix();
    void TakeQuellixData(const CQuellixWingRecord& data, int update);
    void OnUpdateQuellix();
    void OnAdvanced();
    void Show3DPreview();

    // The drawing getters below lend plain pointers. The dialog keeps ownership, so such a pointer
    // must not be deleted by the caller or kept after the drawing is replaced or the dialog
    // destroyed.
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    CCadDrawing* GetTopDrawing() const { return m_pTopDrawing.get(); }
    CCadDrawing* GetPartDrawing() const { return m_pPartDrawing.get(); }
    QComboBox* GetPreviewCombo() const { return m_pPreviewSelect; }
    // The captions of 1240 and 1241 as the dialog shows them (dialog 604 takes them over).
    CString m_strFormersCaption, m_strSidesCaption;

    CPreviewCustomization* m_pPreviewOptions = nullptr;
    int m_bNewFairing = 1;
    // -1 is no valid list position; together with m_bNewFairing at 1 it is the state of a fairing
    // that has no place in the list yet.
    int m_nIndex = -1;
    CProgetto* m_pProgetto = nullptr;
    int m_nFocusedEdit = 0;

protected:
    // Takes no fairing, because a derived class's m_fairing does not exist yet while this base is
    // being constructed. That is why Attach is a separate step.
    CDialFairing(UINT templateId, bool rudder, CPreviewCustomization* options, QWidget* parent);
    // Stores the address only. A member of the derived class attached here is destroyed before the
    // base destructor runs, so ~CDialFairing must not reach through m_pFairing.
    void Attach(CWingFairingBase* fairing) { m_pFairing = fairing; }

    // These let the shared code count, read, extend and shorten the project's list through the
    // base type. The two dialogs below do not declare them, but leave them to the hooks template.
    virtual int ListCount() const = 0;
    virtual CWingFairingBase* ListAt(int index) const = 0;
    virtual int ListMaxId() const = 0;
    virtual void ListAddCopy() = 0;
    virtual void ListRemoveLast() = 0;
    // The caller owns the result. It is deleted through the base type, which requires
    // CWingFairingBase to keep a virtual destructor.
    virtual std::unique_ptr<CWingFairingBase> NewItem() const = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void MakeViewPreview(bool side);
    void ApplyPreviewView();
    void DeleteWorkFiles();
    void OnViewerNotify(UINT message);
    QWidget* Ctl(int id) const;
    CEditDoubleUM* UM(int id) const;
    CEditDouble* Angle(int id) const;
    QCheckBox* Check(int id) const;
    // The two dialogs use different edits for the internal rib position: 1317 on the rudder, 1120
    // on the wing. Code that handles this value should ask here and not name either id.
    int RibEdit() const { return m_bRudder ? IDC_RIB_Z : IDC_RIB_Y; }

    CWingFairingBase* m_pFairing = nullptr;
    // Mutable so that const lookups such as Ctl can write to it. The entries are plain pointers
    // and hold only as long as the widgets exist.
    mutable std::unordered_map<int, QWidget*> m_controls;
    // Has no default, unlike the flags after it, so the constructor must set it before IsRudder or
    // RibEdit is called.
    bool m_bRudder;
    bool m_bReady = false;
    bool m_bWriting = false;
    int m_nKindBefore = 0;
    int m_nPreviewMode = 0;
    CWorkFileBackup m_backup;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pAirfoil = nullptr;
    QLineEdit* m_pQuellixName = nullptr;
    QLabel* m_pPositionLabel = nullptr;
    QButtonGroup* m_pKind = nullptr;
    QComboBox* m_pInternalKind = nullptr;
    QComboBox* m_pCentralKind = nullptr;
    QComboBox* m_pPreviewSelect = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pTopDrawing;
    std::unique_ptr<CCadDrawing> m_pPartDrawing;
    CRectD m_rectSide, m_rectTop;
    bool m_bSideTaken = false, m_bTopTaken = false;
    bool m_bSidePicture = false, m_bTopPicture = false;
    // These start true, unlike the flags above, so neither view counts as up to date before it has
    // been built.
    bool m_bSideStale = true, m_bTopStale = true;
};

// The template arguments are the shared dialog, the abstract item, the concrete item and the list
// holding it. The rudder twin differs in the last two.
class CDialWingFairing : public CProjectListHooks<CDialFairing, CWingFairingBase, CWingFairing, CWingFairings>
{
public:
    enum : int
    {
        IDD = 605
    };
    explicit CDialWingFairing(CPreviewCustomization* options, QWidget* parent = nullptr);
    // Held by value, so its lifetime is that of the dialog; whoever needs the result must read or
    // copy it before the dialog goes away.
    CWingFairing m_fairing;
};

class CDialRudderFairing
    : public CProjectListHooks<CDialFairing, CWingFairingBase, CWingFairingVert, CWingFairingsVert>
{
public:
    enum : int
    {
        IDD = 606
    };
    explicit CDialRudderFairing(CPreviewCustomization* options, QWidget* parent = nullptr);
    // A different type from the wing's m_fairing; shared code sees both only as CWingFairingBase,
    // through Fairing().
    CWingFairingVert m_fairing;
};
