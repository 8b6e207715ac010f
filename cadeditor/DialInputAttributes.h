#pragma once
// CDialInputAttributes: dialog 463 "Input attribute values", which asks the values of the
// attributes of a new block insert, ten to a page, each with the input its kind takes
// (0 text, 1 integer, 2 real number, 3 date). Preset attributes before the first asked
// one are not shown. OK writes every value and confirms every attribute; Cancel writes
// nothing.
#include "controls/ContextDialog.h"

#include <QDate>

#include <array>
#include <vector>

class CCadObject;

class CDialInputAttributes : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 463,
        IDC_BLOCK_NAME = 2037,
        IDC_FIRST_LABEL = 2063,
        IDC_FIRST_EDIT = 2064,
        IDC_FIRST_DATE = 2065,
        IDC_PREVIOUS = 2062,
        IDC_NEXT = 1008,
    };
    static constexpr int kRows = 10;

    CDialInputAttributes(const CString& blockName, std::vector<CCadObject*> attributes,
                         QWidget* pParentWnd = nullptr);

    int GetFirstIndex() const { return m_nFirst; }
    int GetPageCount() const { return m_nPages; }
    int GetPage() const { return m_nPage; }

    void OnNextPage();
    void OnPreviousPage();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowPage();
    void StorePage();

    CString m_strBlockName;
    std::vector<CCadObject*> m_attributes;
    int m_nFirst = -1;
    int m_nPages = 0;
    int m_nPage = 0;
    std::array<QDate, kRows> m_dates;
    // The values as typed so far; the attributes take them only on OK, so Cancel after a
    // page change leaves them untouched.
    std::vector<CString> m_values;
};

// Fills the attribute entry of new inserts with the dialog; an insert whose attributes are
// all preset is not asked.
void InstallInsertAttributeDialog();
