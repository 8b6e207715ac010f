#pragma once
// CDlgEditTool: dialog 515 "Edit Tool", one tool of the database: name, kind, number,
// units, notes, diameter, the kind's geometry values and the machining defaults, with the
// kind's diagram and the tool's profile following every change.
#include "controls/ContextDialog.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/Tool.h"

class CComboBoxSuper;
class CEditDoublePos;
class CEditIntPos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CDlgEditTool : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 515,
        IDC_NAME = 1106,
        IDC_KIND = 2169,
        IDC_NUMBER = 1031,
        IDC_UNITS = 2171,
        IDC_RATE_UNITS = 2172,
        IDC_NOTES = 1149,
        IDC_DIAGRAM = 1102,
        IDC_PROFILE = 1038,
        IDC_DIAMETER = 2173,
        IDC_ROW1_CAPTION = 1011,
        IDC_ROW2_CAPTION = 1052,
        IDC_ROW3_CAPTION = 1053,
        IDC_ROW4_CAPTION = 1012,
        IDC_ROW1 = 2175,
        IDC_ROW2 = 2176,
        IDC_ROW3 = 2177,
        IDC_ROW4 = 2178,
        IDC_STEPDOWN = 2174,
        IDC_STEPOVER = 2179,
        IDC_SPINDLE = 2180,
        IDC_FEED = 2181,
        IDC_FEED_CAPTION = 1059,
        IDC_PLUNGE = 2182,
        IDC_PLUNGE_CAPTION = 1013,
    };
    explicit CDlgEditTool(QWidget* pParentWnd = nullptr);
    ~CDlgEditTool() override;

    // The edited tool: the caller copies its tool in before the run and out after OK.
    CTool m_Tool;
    // The profile of the shown values; empty when the geometry is invalid.
    const CGVKCurves& Profile() const { return m_profile; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // What a geometry row shows.
    enum class Field
    {
        None,
        R,
        A,
        C,
        F,
        d,
        s,
        H,
        h
    };
    struct Row
    {
        Field field = Field::None;
        const char* caption = "";
        bool derived = false;
    };
    static std::vector<Row> RowsOf(int kind);
    double* FieldOf(Field f);

    void FillKindCombo();
    void SetupRows();
    void SetDecimals();
    void UpdateRateUnits();
    void TakeFields();
    void ShowValues();
    void ReadValues();
    void KeepRelations();
    void RebuildProfile();
    void PaintPictures();
    void UpdateOk();
    bool IsEdited(const QWidget* w) const;
    void SetIfNotEdited(CEditDoublePos* e, double v, int decimals);
    void OnGeometryText(QWidget* sender);

    QLineEdit* m_pName = nullptr;
    CComboBoxSuper* m_pKind = nullptr;
    CEditIntPos* m_pNumber = nullptr;
    QComboBox* m_pUnits = nullptr;
    QComboBox* m_pRateUnits = nullptr;
    QPlainTextEdit* m_pNotes = nullptr;
    QLabel* m_pDiagram = nullptr;
    QLabel* m_pProfile = nullptr;
    CEditDoublePos* m_pDiameter = nullptr;
    QLabel* m_pRowCaption[4] = {};
    CEditDoublePos* m_pRow[4] = {};
    CEditDoublePos* m_pStepDown = nullptr;
    CEditDoublePos* m_pStepOver = nullptr;
    CEditDoublePos* m_pSpindle = nullptr;
    CEditDoublePos* m_pFeed = nullptr;
    CEditDoublePos* m_pPlunge = nullptr;
    QLabel* m_pFeedCaption = nullptr;
    QLabel* m_pPlungeCaption = nullptr;

    int m_nLenDecimals = 2;
    int m_nRateDecimals = 3;
    CString m_strFeedCaption;
    CString m_strPlungeCaption;
    CGVKCurves m_profile;
    int m_nUpdating = 0;
    // The edit whose text change is being handled: it counts as the one the user types in.
    const QWidget* m_pTyping = nullptr;
};
