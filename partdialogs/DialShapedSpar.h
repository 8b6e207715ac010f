/*
 * Declares one configurable dialog class and two thin subclasses that only bind it to a traits
 * table and a dialog id. The overrides fill and read the controls on behalf of the base dialog,
 * while the public handlers serve the connections made in the constructor. Members for controls
 * that both variants share are declared here; those for the Y position and the former range come
 * from the base.
 */
#pragma once
// The shaped spar dialogs: 563 for the horizontal plates (kinds 11, 12, with a Y position and a
// mirrored twin) and 555 for the vertical ones (kinds 9, 10). One class, the two kept apart by
// a table of their differences. The working spar lives in the project's list while the dialog
// is open; Cancel gives the list back, hole and split lists included.
#include "partdialogs/SparDialogBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDoublePos;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
struct CPreviewCustomization;
class QComboBox;

// What sets the two dialogs apart.
struct CShapedSparTraits
{
    int idd;
    const char* caption;
    // First of two consecutive kinds; the index in the placement combo is added to it.
    int firstKind;
    // Combo texts, in the order of the kinds.
    UINT kindTexts[2];
    // Values of m_nPreset that fix name and kind; entry p goes with presetNames[p] and firstKind +
    // p.
    int presets[2];
    UINT presetNames[2];
    bool yPosition;
    const char* propLabel;
    // Largest proportional height as a fraction, so 0.5 allows 50 in the edit.
    double propMax;
    const char* propKey;
    bool twin;
    // Whether the controls are refilled with the normalized values after each successful preview
    // update.
    bool refillAfterUpdate;
    bool previewOnListAll;
    // Whether the hole and split editors receive the plate's hinge position and slope.
    bool slopeToEditors;
};

class CDialShapedSpar : public CSparDialogBase
{
    Q_OBJECT
public:
    // Ids under which controls are registered and looked up, so they must stay distinct within the
    // dialog.
    enum : int
    {
        IDC_FORMER_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_UPDATE = 1094,
        IDC_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_NAME = 1106,
        IDC_KIND = 1107,
        IDC_Y_FROM = 1112,
        IDC_Y_TO = 1114,
        IDC_Y_PERC = 1115,
        IDC_MIRROR = 1124,
        IDC_FRONT_LEN = 1185,
        IDC_REAR_LEN = 1186,
        IDC_PROP_HEIGHT = 1187,
        IDC_SLOT_HEIGHT = 1188,
        IDC_NOT_ALIGN = 1196,
        IDC_FIXED = 1218,
        IDC_PROPORTIONAL = 1219,
        IDC_FRONT = 1220,
        IDC_REAR = 1221,
        IDC_WIDTH = 1222,
        IDC_FIXED_HEIGHT = 1223,
        IDC_SPLITS = 1253,
        IDC_HOLES = 1254,
        IDC_FAST = 1264,
        IDC_CUSTOMIZE = 1284,
        IDC_Y_UNIT_FROM = 1300,
        IDC_Y_UNIT_TO = 1302,
    };

    static const CShapedSparTraits kHorizontal;
    static const CShapedSparTraits kVertical;

    CDialShapedSpar(const CShapedSparTraits& traits, CPreviewCustomization& previewOptions,
                    QWidget* pParentWnd = nullptr);
    ~CDialShapedSpar() override;

    const CShapedSparTraits& Traits() const { return m_traits; }
    void SparToControls() override;
    void ControlsToSpar(bool writeBack) override;
    bool MakeMirroredSpar() override;
    void UpdatePreviewPictures();
    void UpdateHeightControls();
    void UpdateUnitTexts() override;
    void UpdateFormerPreview();
    void FillFormerCombo();
    void OnYPercent();
    void OnForceNotAlign();
    void OnLighteningHoles();
    void OnSplitParts();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void RunElementEditor(bool splits);

    // Held by reference, not copied: the table must live as long as the dialog.
    const CShapedSparTraits& m_traits;

    // Created with the dialog as parent, so Qt deletes them; these pointers don't own anything.
    CEditDoubleUMPos* m_pWidth = nullptr;
    CEditDoubleUMPos* m_pFixedHeight = nullptr;
    CEditDoublePos* m_pPropHeight = nullptr;
    CEditDoublePos* m_pSlotHeight = nullptr;
    CEditDoubleUMPos* m_pFrontLen = nullptr;
    CEditDoubleUMPos* m_pRearLen = nullptr;
};

class CDialShapedSparHor : public CDialShapedSpar
{
    Q_OBJECT
public:
    enum : int
    {
        // Must equal kHorizontal.idd, the value that actually reaches the base dialog.
        IDD = 563
    };
    explicit CDialShapedSparHor(CPreviewCustomization& options, QWidget* parent = nullptr)
        : CDialShapedSpar(kHorizontal, options, parent)
    {
    }
};

class CDialShapedSparVert : public CDialShapedSpar
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 555
    };
    explicit CDialShapedSparVert(CPreviewCustomization& options, QWidget* parent = nullptr)
        : CDialShapedSpar(kVertical, options, parent)
    {
    }
};
