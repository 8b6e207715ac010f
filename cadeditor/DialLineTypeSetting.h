#pragma once
// The linetype editor: name, description, scale, lineweight, the solid and adjust flags,
// the dash steps and the symbol elements of one linetype, edited in place, with a live
// preview on a circle, a rectangle and a line. The caller hands it a copy when Cancel
// must leave the original alone.
#include "controls/ContextDialog.h"

#include <QImage>

#include <functional>

class CEditDouble;
class CLineType;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

// The symbol picker of the editor ("Select Symbol :"); TRUE with the chosen name on OK.
// Until it is installed the editor's "Select ->" button stays disabled.
using CLineTypeSymbolPicker = std::function<BOOL(QWidget* parent, CString* name)>;
CLineTypeSymbolPicker& LineTypeSymbolPicker();

class CDialLineTypeSetting : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 316,
        IDC_NAME = 1002,
        IDC_DESCRIPTION = 1342,
        IDC_SCALE = 1823,
        IDC_ADJUST = 1144,
        IDC_LINEWEIGHT = 1005,
        IDC_SOLID = 1141,
        IDC_DASHES = 1780,
        IDC_PEN_DOWN = 1142,
        IDC_X = 1782,
        IDC_Y = 1783,
        IDC_ADD_DASH = 1579,
        IDC_REMOVE_DASH = 1580,
        IDC_PATTERN_LENGTH = 1792,
        IDC_SYMBOLS = 1781,
        IDC_SYMBOL_FRAME = 1787,
        IDC_SELECT_SYMBOL = 1785,
        IDC_SYMBOL_NAME = 1791,
        IDC_SYMBOL_SCALE = 1707,
        IDC_DELTA = 1784,
        IDC_OFFSET = 1786,
        IDC_ANGLE = 1124,
        IDC_ALIGN = 1143,
        IDC_ADD_SYMBOL = 1581,
        IDC_REMOVE_SYMBOL = 1582,
        IDC_PREVIEW = 1789,
    };
    // A new linetype gets the dashes (0, 0, up), (5, 0, down), (5, 0, up).
    CDialLineTypeSetting(CLineType* linetype, BOOL isNew, QWidget* pParentWnd = nullptr);

    CLineType* m_pLineType;
    BOOL m_bNameEditable = TRUE;
    double m_dPreviewScale = 1.0;
    CString m_strStartName;

    // The preview of the linetype on the sample curves, size of the frame.
    QImage MakePreview(const QSize& size) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillDashList(BOOL keepSelection);
    void UpdateDashControls();
    void OnDashSelected();
    void ApplyDashEdits();
    void OnAddDash();
    void OnRemoveDash();
    void FillSymbolList(BOOL keepSelection);
    void UpdateSymbolButtons();
    void OnSymbolSelected();
    void ApplySymbolEdits();
    void OnAddSymbol();
    void OnRemoveSymbol();
    void OnChooseSymbol();
    void OnScaleChanged();
    void ShowPatternLength();
    int SelectedRow(const QTreeWidget* list) const;

    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pDescription = nullptr;
    CEditDouble* m_pScale = nullptr;
    CEditDouble* m_pLineWeight = nullptr;
    QCheckBox* m_pSolid = nullptr;
    QCheckBox* m_pAdjust = nullptr;
    QTreeWidget* m_pDashes = nullptr;
    QCheckBox* m_pPenDown = nullptr;
    CEditDouble* m_pX = nullptr;
    CEditDouble* m_pY = nullptr;
    QTreeWidget* m_pSymbols = nullptr;
    QLabel* m_pSymbolName = nullptr;
    CEditDouble* m_pSymbolScale = nullptr;
    CEditDouble* m_pDelta = nullptr;
    CEditDouble* m_pOffset = nullptr;
    CEditDouble* m_pAngle = nullptr;
    QCheckBox* m_pAlign = nullptr;
    QWidget* m_pSymbolFrame = nullptr;
    QWidget* m_pPreview = nullptr;
    bool m_bDashGuard = true;
    bool m_bSymbolGuard = true;
};
