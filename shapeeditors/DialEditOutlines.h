#pragma once
// CDialEditOutlines: dialog 490 "Editing of the Outlines", the host of the outline editor.
// It edits the project's outline drawing in place; Cancel puts it back as it was.
#include <QDialog>

#include "shapeeditors/ShapeEditorDialog.h"

class CChildViewOutlines;
class CProgetto;
class QCheckBox;

class CDialEditOutlines : public CShapeEditorDialog
{
    Q_OBJECT
public:
    enum : UINT
    {
        IDD = 490,
        ID_ADD_SMOOTH = 32783,
        ID_ADD_CORNER = 32784,
        ID_DELETE_POINT = 32785,
    };
    enum : int
    {
        IDC_ADD_SMOOTH = 1027,
        IDC_ADD_CORNER = 1028,
        IDC_DELETE_POINT = 1029,
        IDC_SHOW_FORMERS = 1035,
    };

    explicit CDialEditOutlines(CProgetto* project, QWidget* parent = nullptr);
    ~CDialEditOutlines() override;

    CChildViewOutlines* GetOutlineEditor() const { return m_pOutlines; }
    bool OnCommand(UINT id) override;

protected:
    BOOL OnInitDialog() override;
    void PrepareEditor() override;

private:
    void OnShowFormers();

    CProgetto* m_pProject;
    CChildViewOutlines* m_pOutlines;
    QCheckBox* m_pShowFormers = nullptr;
    int m_bShowFormers = 0;
};

// Dialog 490 run modally on the project; the seam the wizard's outline page calls.
INT_PTR RunEditOutlines(CProgetto& project);
