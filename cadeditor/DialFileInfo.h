#pragma once
// CDialFileInfo: dialog 553 "Cad file information:", the name and history of a drawing.
// The drawing files keep the creation time and the times of the saved copies, but no
// program name, so the "by" part stays empty unless the caller sets the names.
#include "controls/ContextDialog.h"

class CCadDrawing;

inline constexpr UINT IDS_FILE_CREATED_ON = 64470;
inline constexpr UINT IDS_FILE_MODIFIED_ON = 64471;

class CDialFileInfo : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 553,
        IDC_FILE_NAME = 2231,
        IDC_CREATED = 2232,
        IDC_MODIFIED = 2233,
    };
    explicit CDialFileInfo(QWidget* pParentWnd = nullptr);

    // "<date format> - %H:%M:%S" of the program's date format.
    static CString FormatTime(std::time_t t);

    CCadDrawing* m_pDrawing = nullptr;
    CString m_strFileName;
    CString m_strCreatedBy;
    CString m_strSavedBy;

protected:
    // Another drawing kind's dialog with its own template and caption.
    CDialFileInfo(UINT templateId, const char* caption, QWidget* pParentWnd);
    // The two lines from the times (0: unknown, the line stays empty).
    void ShowTimes(std::time_t created, std::time_t saved);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
