#pragma once
// CDialEditLabels: dialog 546 "Adjust the Labels position or remove some of them", the host
// of the label editor on one cutting sheet, edited in place; Cancel puts it back.
#include <QDialog>

#include "shapeeditors/ShapeEditorDialog.h"

class CCadDrawing;
class CChildViewLabels;

class CDialEditLabels : public CShapeEditorDialog
{
    Q_OBJECT
public:
    enum : UINT
    {
        IDD = 546,
        ID_DELETE_LABEL = 32799,
    };
    enum : int
    {
        IDC_DELETE_LABEL = 1027,
    };

    explicit CDialEditLabels(CCadDrawing* drawing, QWidget* parent = nullptr);
    ~CDialEditLabels() override;

    CChildViewLabels* GetLabelEditor() const { return m_pLabels; }
    bool OnCommand(UINT id) override;

protected:
    BOOL OnInitDialog() override;
    void PrepareEditor() override;

private:
    CCadDrawing* m_pDrawing;
    CChildViewLabels* m_pLabels;
};

// Dialog 546 run modally on a sheet drawing; IDCANCEL at once without one.
INT_PTR RunEditLabels(CCadDrawing* drawing);
