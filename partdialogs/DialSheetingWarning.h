#pragma once
// The "Warning!" dialogs 495 (lower) and 145 (upper): a straight sheeting thinner than the
// formers' corner fillets, two explaining pictures and the five remedies to choose from.
#include "controls/ContextDialog.h"

#include <QtGlobal>

#include "platform/afx/String.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class QButtonGroup;
class QLabel;

class CDialSheetingWarning : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD_LOWER = 495,
        IDD_UPPER = 145,
        IDC_PICTURE_A = 1000,
        IDC_PICTURE_B = 1001,
        IDC_FORMER_LIST = 1098,
        IDC_SQUARE = 1099,
        IDC_CURVED = 1100,
        IDC_IGNORE_APPLY = 1101,
        IDC_THICKER = 1103,
        IDC_IGNORE_SKIP = 1104,
    };
    // Remedies in the order of the radio group.
    enum Option : int
    {
        kSquareCorners = 0,
        kIncreaseThickness = 1,
        kCurvedSheeting = 2,
        kIgnoreAndApply = 3,
        kIgnoreAndSkip = 4,
    };
    explicit CDialSheetingWarning(bool upper, QWidget* pParentWnd = nullptr);
    ~CDialSheetingWarning() override;

    // The two picture files of the side, in the pictures folder.
    static const char* PictureFile(bool upper, bool second);

    CString m_strFormerList;
    int m_nOption = kIncreaseThickness;

    CCadDrawing* GetPicture(bool second) const { return second ? m_pPictureB.get() : m_pPictureA.get(); }
    CChildCadViewer* GetViewer(bool second) const { return second ? m_pViewerB : m_pViewerA; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Escape or closing chooses nothing: the sheeting is not applied.
    void OnCancel() override;

private:
    void LoadPicture(CCadDrawing* picture, bool second);

    bool m_bUpper;
    QLabel* m_pList = nullptr;
    QButtonGroup* m_pOptions = nullptr;
    std::unique_ptr<CCadDrawing> m_pPictureA;
    std::unique_ptr<CCadDrawing> m_pPictureB;
    CChildCadViewer* m_pViewerA = nullptr;
    CChildCadViewer* m_pViewerB = nullptr;
};
