#pragma once
// CProgettoPageDecks: pages 14 and 15 of the wizard, the vertical and the horizontal decks
// edited in the page's own controls: a list, the values of the selected deck, the crossing
// strategy, holes, splits, the mirrored copy, and a side (top) overview or the deck's parts.
// One class serves both pages; the vertical page differs only where the kind table says.
#include "core/RectD.h"
#include "partdialogs/ViewPreview.h"
#include "wizard/ProgettoPageBase.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CDeckBase;
class CEditDouble;
class CEditDoubleUM;
class CEditDoubleUMPos;
class CEditIntPos;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTreeWidget;

class CProgettoPageDecks : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 562,
        IDD_VERT = 564,
        IDC_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY = 1012,
        IDC_3D = 1020,
        IDC_APPLY = 1026,
        IDC_REMOVE = 1066,
        IDC_POSITION = 1070,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_THICKNESS = 1089,
        IDC_ADD = 1104,
        IDC_FRONT_LENGTH = 1185,
        IDC_REAR_LENGTH = 1186,
        IDC_LIST = 1188,
        IDC_FRONT_TIP = 1220,
        IDC_REAR_TIP = 1221,
        IDC_WING_SLOTS = 1248,
        IDC_SPAR_SLOTS = 1249,
        IDC_STRATEGY = 1250,
        IDC_SMALL = 1251,
        IDC_SPLIT = 1253,
        IDC_HOLES = 1254,
        IDC_MIRROR = 1255,
        IDC_SMOOTHED = 1262,
        IDC_OVERVIEW = 1263,
        IDC_DECK_VIEW = 1264,
        IDC_CUSTOMIZE = 1284,
        IDC_ANGLE = 1755,
    };
    // The horizontal decks (page 15) or, with vertical, the vertical ones (page 14).
    explicit CProgettoPageDecks(bool vertical = false);
    ~CProgettoPageDecks() override;

    bool IsVertical() const { return m_bVertical; }
    int GetSelectedDeck() const;
    int DeckCount() const;
    CDeckBase* GetDeck(int index) const;
    void UpdateButtons();
    void GetFormerRange();
    void ReadValues();
    void ShowValues();
    void FillDeckList();
    void MakeOverviewPreview();
    void MakeDeckPreview();
    void ApplyPreviewView();
    void UpdateHandleEdits();
    void SetPreviewKind(int kind);
    // The page's values into a deck, and a deck's into the page.
    void StoreInto(CDeckBase& deck) const;
    void LoadFrom(const CDeckBase& deck);

    void OnDeckListItemChanged();
    void OnDeckListDblClk();
    void OnAddDeck();
    void OnApplyToSelected();
    void OnRemoveDeck();
    void OnAddHoles();
    void OnSplitDeck();
    void OnCopyMirror();
    void On3DPreview();
    void OnCrossingChange();
    // The viewer's drop of the position point (1029) or of the rotation handle (1030);
    // false when the focused edit has no handle.
    bool OnPointDropped(double y, bool ctrl);
    bool OnAngleDropped(double degrees, bool ctrl);
    // A numeric edit gained the focus or was typed into (null: the focus left).
    void OnEditFocus(QWidget* edit);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetOverviewDrawing() const { return m_pOverview.get(); }
    CCadDrawing* GetDeckDrawing() const { return m_pDeckDrawing.get(); }
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    int GetHandleEdit() const { return m_nHandleEdit; }
    const CViewBackground& GetBackground() const { return m_background; }

    // The page's values (angle in radians, lengths in mm).
    int m_nFrom = 0, m_nTo = 1, m_nIdFrom = 0, m_nIdTo = 0;
    double m_dPosition = 0.0, m_dAngle = 0.0, m_dThickness = 3.0;
    int m_nStrategy = 6;
    int m_bSmall = 1, m_bWingSlots = 1, m_bSparSlots = 1;
    int m_bFront = 1, m_bRear = 1;
    double m_dFront = 10.0, m_dRear = 10.0;
    int m_bSplined = 0;
    int m_nPreviewKind = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BOOL ProcessDeck(int index);
    void AfterChange();
    void OnPreviewNotify(UINT message);
    void ShowHandle();

    bool m_bVertical;
    QTreeWidget* m_pList = nullptr;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CEditDoubleUM* m_pPosition = nullptr;
    CEditDouble* m_pAngle = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    QComboBox* m_pStrategy = nullptr;
    QCheckBox* m_pSmall = nullptr;
    QCheckBox* m_pWingSlots = nullptr;
    QCheckBox* m_pSparSlots = nullptr;
    QCheckBox* m_pFront = nullptr;
    QCheckBox* m_pRear = nullptr;
    CEditDoubleUMPos* m_pFrontLength = nullptr;
    CEditDoubleUMPos* m_pRearLength = nullptr;
    QCheckBox* m_pSmoothed = nullptr;
    QButtonGroup* m_pPreviewGroup = nullptr;
    CColorButton* m_pAdd = nullptr;
    CColorButton* m_pApply = nullptr;
    CColorButton* m_pRemove = nullptr;
    CColorButton* m_pHoles = nullptr;
    CColorButton* m_pSplit = nullptr;
    CColorButton* m_pMirror = nullptr;
    CColorButton* m_p3D = nullptr;
    CColorButton* m_pCustomize = nullptr;
    QLabel* m_pTransparency = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pOverview;
    std::unique_ptr<CCadDrawing> m_pDeckDrawing;
    CRectD m_rectOverview;
    bool m_bOverviewTaken = false;
    CViewBackground m_background;
    int m_nFocusedEdit = 0;
    int m_nHandleEdit = 0;
    bool m_bFilling = false;
};

// Page 14: the vertical decks.
class CProgettoPageDecksVert : public CProgettoPageDecks
{
    Q_OBJECT
public:
    CProgettoPageDecksVert() : CProgettoPageDecks(true) {}
};
