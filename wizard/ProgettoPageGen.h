#pragma once
// CProgettoPageGen: page 1 of the wizard, the project's name, description and the three
// overall dimensions of the fuselage.
#include "wizard/ProgettoPageBase.h"

#include "platform/afx/String.h"

class CEditDoubleUMPos;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CProgettoPageGen : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 104,
        IDC_NAME = 1002,
        IDC_DESCRIPTION = 1342,
        IDC_LENGTH = 1492,
        IDC_HEIGHT = 1493,
        IDC_WIDTH = 1494,
        IDC_LENGTH_UNIT = 1299,
        IDC_HEIGHT_UNIT = 1300,
        IDC_WIDTH_UNIT = 1301,
        IDC_HEIGHT_NOTE = 1015,
        IDC_WIDTH_NOTE = 1016,
    };
    CProgettoPageGen();

    // The controls into the project: name and description, and the three dimensions in
    // millimetres (a value no construction can use leaves the project's own).
    void StoreValues();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

    CEditDoubleUMPos* GetLengthEdit() const { return m_pLength; }
    CEditDoubleUMPos* GetHeightEdit() const { return m_pHeight; }
    CEditDoubleUMPos* GetWidthEdit() const { return m_pWidth; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnTextChanged();

    QLabel* m_pWidthNote = nullptr;
    QLabel* m_pHeightNote = nullptr;
    QLineEdit* m_pName = nullptr;
    QPlainTextEdit* m_pDescription = nullptr;
    CEditDoubleUMPos* m_pLength = nullptr;
    CEditDoubleUMPos* m_pHeight = nullptr;
    CEditDoubleUMPos* m_pWidth = nullptr;
    CString m_strUnit;
    int m_bReady = 0;
};
