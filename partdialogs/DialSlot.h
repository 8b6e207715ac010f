#pragma once
// The wing slot dialog (166, CDialWingSlot) and its rudder twin (602, CDialRudderSlot) on a
// working copy of one slot: shape, position and incidence with their drag handles in the
// side and top previews, the .DAT airfoil, the take-over from a wing project, the 3D
// preview, and the slot's work files backed up on opening and put back on Cancel.
#include "controls/ContextDialog.h"
#include "core/RectD.h"
#include "elements/WingSlot.h"
#include "elements/WingSlotVert.h"
#include "partdialogs/ProjectListHooks.h"
#include "partdialogs/WorkFileBackup.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDouble;
class CEditDoubleUM;
class CProgetto;
class CQuellixWingRecord;
class CWingSlots;
class CWingSlotsVert;
struct CPreviewCustomization;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

class CDialSlot : public CContextDialog
{
    Q_OBJECT
public:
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
        IDC_DIAMETER = 1112,
        IDC_Z = 1113,
        IDC_RECT = 1234,
        IDC_ROUNDED = 1235,
        IDC_DAT = 1236,
        IDC_AIRFOIL_NAME = 1237,
        IDC_LOAD_DAT = 1238,
        IDC_SMOOTH = 1239,
        IDC_TO_FORMERS = 1240,
        IDC_TO_SIDES = 1241,
        IDC_TO_SHAPED_SPARS = 1242,
        IDC_TO_DECKS = 1243,
        IDC_IMPORT = 1244,
        IDC_QUELLIX = 1245,
        IDC_QUELLIX_NAME = 1246,
        IDC_TO_BOXES = 1247,
        IDC_UPDATE = 1248,
        IDC_TO_ANGLED = 1249,
        IDC_SIDE_PREVIEW = 1263,
        IDC_TOP_PREVIEW = 1264,
        IDC_CUSTOMIZE = 1284,
        IDC_ADVANCED = 1306,
        IDC_POSITION_LABEL = 1829,
    };
    // What a handle does with its edit.
    enum HandleKind : int
    {
        kMoveXZ, // side: the point (x, z)
        kMoveX,  // top: along x only
        kMoveY,  // top: along y only, the edit taking minus the handle's y
        kRotate, // the incidence about the nose
        kLength, // the chord along minus the incidence
    };
    struct HandleRow
    {
        int edit;
        int view; // 0 side, 1 top
        HandleKind kind;
    };

    // The 3D preview after the working slot stands in the project's list (the real build and
    // preview unless a test replaces it).
    using Preview3DBuilder =
        std::function<void(CProgetto& project, const CPreviewCustomization* options, int kind, int index)>;
    static void SetPreview3DBuilder(Preview3DBuilder builder);
    // The wing project chooser run modally (dialog 172 unless a test replaces it): fills the
    // record and returns the result.
    using ProjectChooser = std::function<INT_PTR(CQuellixWingRecord& record, QWidget* parent)>;
    static void SetProjectChooser(ProjectChooser chooser);
    // .DAT files above this size are refused before they are read.
    static constexpr long long kMaxDatBytes = 4 << 20;

    ~CDialSlot() override;

    CWingSlotBase& Slot() { return *m_pSlot; }
    bool IsRudder() const { return m_bRudder; }
    // The handles of the dialog, in table order.
    const std::vector<HandleRow>& Handles() const;

    void ReadControls();
    void WriteControls();
    void UpdateShapeControls();
    void SetKind(int kind);
    int GetKind() const;
    void OnApply();
    void MakeSidePreview();
    void MakeTopPreview();
    void ApplyPreviewView();
    void SetPreviewMode(int mode);
    int GetPreviewMode() const { return m_nPreviewMode; }
    // Whether the edit has a handle in the current preview; with place it is put there.
    bool ShowHandle(int editId, bool place);
    // The handle of the edit dropped where the viewer reports; false (nothing changed) for
    // an edit without a handle in the current preview.
    bool DropHandle(int editId, bool ctrl);
    void RefreshHandles();
    void OnLoadDat();
    void OnImportQuellix();
    void TakeQuellixData(const CQuellixWingRecord& data, int update);
    void OnUpdateQuellix();
    void OnAdvanced();
    void Show3DPreview();

    CChildCadViewer* GetPreview() const { return m_pPreview; }
    CCadDrawing* GetSideDrawing() const { return m_pSideDrawing.get(); }
    CCadDrawing* GetTopDrawing() const { return m_pTopDrawing.get(); }
    const CWorkFileBackup& GetBackup() const { return m_backup; }

    CPreviewCustomization* m_pPreviewOptions = nullptr;
    int m_nPreviewMode = 0;
    int m_bNewSlot = 1;
    int m_nIndex = -1;
    CProgetto* m_pProgetto = nullptr;
    int m_nFocusedEdit = 0;

protected:
    CDialSlot(UINT templateId, bool rudder, CPreviewCustomization* options, QWidget* parent);
    // The derived dialog's working copy; set in its constructor.
    void Attach(CWingSlotBase* slot) { m_pSlot = slot; }

    // The project's list of this kind.
    virtual int ListCount() const = 0;
    virtual CWingSlotBase* ListAt(int index) const = 0;
    virtual int ListMaxId() const = 0;
    virtual void ListAddCopy() = 0;
    virtual void ListRemoveLast() = 0;
    virtual std::unique_ptr<CWingSlotBase> NewItem() const = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void MakeViewPreview(bool side);
    void DeleteWorkFiles();
    void OnViewerNotify(UINT message);
    CEditDoubleUM* UM(int id) const;
    QCheckBox* Check(int id) const;

    CWingSlotBase* m_pSlot = nullptr;
    bool m_bRudder;
    bool m_bReady = false;
    bool m_bWriting = false;
    int m_nKindBefore = 0;
    CWorkFileBackup m_backup;
    QLineEdit* m_pName = nullptr;
    CEditDouble* m_pIncidence = nullptr;
    QLineEdit* m_pAirfoil = nullptr;
    QLineEdit* m_pQuellixName = nullptr;
    QLabel* m_pPositionLabel = nullptr;
    QButtonGroup* m_pKind = nullptr;
    QButtonGroup* m_pMode = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    std::unique_ptr<CCadDrawing> m_pTopDrawing;
    CRectD m_rectSide, m_rectTop;
    bool m_bSideTaken = false, m_bTopTaken = false;
    bool m_bSidePicture = false, m_bTopPicture = false;
};

class CDialWingSlot : public CProjectListHooks<CDialSlot, CWingSlotBase, CWingSlot, CWingSlots>
{
public:
    enum : int
    {
        IDD = 166
    };
    explicit CDialWingSlot(CPreviewCustomization* options, QWidget* parent = nullptr);
    CWingSlot m_slot;
};

class CDialRudderSlot : public CProjectListHooks<CDialSlot, CWingSlotBase, CWingSlotVert, CWingSlotsVert>
{
public:
    enum : int
    {
        IDD = 602
    };
    explicit CDialRudderSlot(CPreviewCustomization* options, QWidget* parent = nullptr);
    CWingSlotVert m_slot;
};
