#pragma once
// The sheeting dialogs 143, 494, 496 and 608: one sheeting part (upper, lower, side,
// internal side) set over a range of formers, with a preview of a copy of the project's
// formers. One class; the four differ only by the row of their table.
#include "controls/ContextDialog.h"
#include "project/Ordinate.h"

#include <QtGlobal>

#include "platform/afx/String.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;

class CDialSheeting : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_APPLY = 1065,
        IDC_FROM = 1087,
        IDC_TO = 1088,
        IDC_THICKNESS = 1089,
        IDC_TYPE_STRAIGHT = 1090,
        IDC_TYPE_CURVED = 1091,
        IDC_TYPE_NONE = 1092,
        IDC_UPDATE = 1094,
        IDC_FORMER = 1095,
        IDC_LIST_ALL = 1096,
        IDC_UNIT = 1299,
    };
    enum Part : int
    {
        kUpper = 0,
        kLower = 1,
        kSide = 2,
        kInternalSide = 3,
    };
    CDialSheeting(int part, QWidget* pParentWnd = nullptr);
    ~CDialSheeting() override;

    // The seconds a run of sheeting is stamped with; the current time unless replaced.
    using StampClock = std::function<int()>;
    static void SetStampClock(StampClock clock);
    static int StampNow();

    // The remedy chosen in the straight-sheeting warning (0..4) for the listed formers;
    // filled with the warning dialog by default, replaceable by a test.
    using WarningRunner = std::function<int(int part, const CString& formerList, QWidget* parent)>;
    static void SetWarningRunner(WarningRunner runner);

    void ReadControls();
    void OnUpdatePreview();
    void FillFormerCombo();
    void OnListAllFormers();
    void ShowFormer();
    void OnApply();
    // Checks, then writes the part over the range into the project; false writes nothing.
    bool ApplyToProject();

    int GetPart() const { return m_nPart; }
    int GetType() const;
    void SetType(int type);
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }
    QComboBox* GetFormerCombo() const { return m_pCombo; }
    const COrdinate& GetFormerCopy() const { return m_copy; }

    CProgetto* m_pProgetto = nullptr;
    int m_bApplied = 0;
    int m_nFrom = 0;
    int m_nTo = -1;
    double m_dThickness = 3.0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    // The initial type of the dialog's part for the project's formers.
    int InitialType() const;
    // The part's own check before writing; false refuses.
    bool CheckBeforeWriting();
    bool FilletCheck();
    bool InternalSideConfirmation();
    bool SideSheetingRequirement();
    // The vertical fillet height of the part's corners of a former.
    double FilletHeight(const COrdinata& f) const;

    int m_nPart;
    bool m_bReady = false;
    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    CEditDoubleUMPos* m_pThickness = nullptr;
    QButtonGroup* m_pType = nullptr;
    QComboBox* m_pCombo = nullptr;
    QCheckBox* m_pListAll = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    COrdinate m_copy;
};

class CDialUpperSheeting : public CDialSheeting
{
    Q_OBJECT
public:
    explicit CDialUpperSheeting(QWidget* parent = nullptr) : CDialSheeting(kUpper, parent) {}
};

class CDialLowerSheeting : public CDialSheeting
{
    Q_OBJECT
public:
    explicit CDialLowerSheeting(QWidget* parent = nullptr) : CDialSheeting(kLower, parent) {}
};

class CDialSideSheeting : public CDialSheeting
{
    Q_OBJECT
public:
    explicit CDialSideSheeting(QWidget* parent = nullptr) : CDialSheeting(kSide, parent) {}
};

class CDialInternalSideSheeting : public CDialSheeting
{
    Q_OBJECT
public:
    explicit CDialInternalSideSheeting(QWidget* parent = nullptr) : CDialSheeting(kInternalSide, parent) {}
};
