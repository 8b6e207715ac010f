#pragma once
// CDialTextStyle: dialog 364 "Text style", which edits one text style in place: name,
// font, font style, height, the two effects, width factor and oblique angle, with a
// preview of a sample text. Every repaint applies the controls to the style, so the
// record changes while the user works, also when the dialog is cancelled.
#include "controls/ContextDialog.h"

class CTextStyle;
class CTextStylePreview;

inline constexpr UINT IDS_TEXT_STYLE_NAME_REQUIRED = 63426;
inline constexpr UINT IDS_TEXT_STYLE_EXISTS = 63427;

class CDialTextStyle : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 364,
        IDC_NAME = 1002,
        IDC_FONT_NAME = 1895,
        IDC_FONT_STYLE = 1896,
        IDC_HEIGHT = 1897,
        IDC_UPSIDE_DOWN = 1141,
        IDC_BACKWARDS = 1142,
        IDC_WIDTH_FACTOR = 1898,
        IDC_OBLIQUE = 1899,
        IDC_SAMPLE = 1900,
        IDC_UPDATE_PREVIEW = 1003,
        IDC_PREVIEW = 1010,
    };
    CDialTextStyle(CTextStyle* style, QWidget* pParentWnd = nullptr);

    // The controls into the style (name, effects, font, height, clamped factor and angle).
    void ApplyControls();
    // Draws the preview into the frame's device (white, sample text and insertion point).
    void PaintPreview(QPaintDevice* device, const QRect& frame);
    int GetPreviewPaints() const;

    CTextStyle* m_pStyle;
    CString m_strStartingName;
    int m_bBackwards;
    int m_bUpsideDown;
    CString m_strSample = "Aa%%uBcCc%%uDdEeFf 012";

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Repaint();
    CTextStylePreview* m_pPreview;
};
