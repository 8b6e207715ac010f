#pragma once
// The Linetypes manager: the linetypes of the library and those of a drawing side by
// side; new, modified, removed and cloned linetypes in both, copies between them, the
// two linetype scales and, for callers that pick, the chosen drawing linetype. OK and
// Cancel both leave the library folder equal to the library in memory (Cancel after
// restoring the library and the drawing's table as they were).
#include "controls/ContextDialog.h"

#include <memory>

class CEditDouble;
class CGVKCurves;
class CMemFile;
class QTreeWidget;

class CDialLineTypes : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 315,
        IDC_LIBRARY = 1793,
        IDC_DRAWING = 1794,
        IDC_NEW = 1001,
        IDC_MODIFY_LIBRARY = 1002,
        IDC_REMOVE_LIBRARY = 1004,
        IDC_CLONE_LIBRARY = 1005,
        IDC_ADD_TO_DRAWING = 1006,
        IDC_MODIFY_DRAWING = 1003,
        IDC_REMOVE_DRAWING = 1110,
        IDC_CLONE_DRAWING = 1007,
        IDC_ADD_TO_LIBRARY = 1111,
        IDC_GLOBAL_SCALE = 1822,
        IDC_OBJECT_SCALE = 1823,
    };

    explicit CDialLineTypes(QWidget* pParentWnd = nullptr);
    ~CDialLineTypes() override;

    CGVKCurves* m_pCurves = nullptr;
    double m_dGlobalScale = 1.0;
    double m_dObjectScale = 1.0;
    int m_nSelectedLinetype = -1;
    BOOL m_bWithSolidLine = FALSE;
    // The library folder; the program's linetype folder when empty.
    CString m_strFolder;

    void UpdateLibraryButtons();
    void UpdateDrawingButtons();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CString Folder() const;
    CString LibraryFile(const CString& name) const;
    CString SelectedName(const QTreeWidget* list) const;
    int SelectedDrawingIndex() const;
    // The scale the editor previews with.
    double EditorScale() const;
    void FillLibrary();
    void FillDrawing();
    void OnNewLibrary();
    void OnModifyLibrary();
    void OnRemoveLibrary();
    void OnCloneLibrary();
    void OnAddToDrawing();
    void OnModifyDrawing();
    void OnRemoveDrawing();
    void OnCloneDrawing();
    void OnAddToLibrary();

    QTreeWidget* m_pLibrary = nullptr;
    QTreeWidget* m_pDrawing = nullptr;
    CEditDouble* m_pGlobalScale = nullptr;
    CEditDouble* m_pObjectScale = nullptr;
    std::unique_ptr<CMemFile> m_pSavedDrawing;
    std::unique_ptr<CMemFile> m_pSavedLibrary;
};
