#pragma once
// CProgettoPageImages: page 2 of the wizard, the side and top pictures of the model that
// the outlines are drawn over. Choosing a file runs the calibration dialog 131, which
// writes the view picture into the work folder; the page shows both pictures scaled.
#include "wizard/ProgettoPageBase.h"

#include "platform/afx/String.h"

#include <QImage>
#include <QWidget>

#include <functional>

class CColorButton;
class CPicturePreviewFrame;

class CProgettoPageImages : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 105,
        IDC_SET_SIDE = 1003,
        IDC_DELETE_SIDE = 1004,
        IDC_SIDE_PREVIEW = 1005,
        IDC_SET_TOP = 1006,
        IDC_DELETE_TOP = 1007,
        IDC_TOP_PREVIEW = 1008,
    };
    CProgettoPageImages();

    // The picture scaled into the preview, keeping its aspect ratio, over white; false for
    // a missing or unreadable file.
    BOOL LoadPreview(const CString& path, CPicturePreviewFrame* preview);
    void UpdateDeleteButtons();
    // Set and delete of the side (true) or top picture.
    void OnSetImage(bool side);
    void OnDeleteImage(bool side);

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    int m_bTopImage = 0;
    int m_bSideImage = 0;
    int m_bInitDone = 0;
    CPicturePreviewFrame* GetPreview(bool side) const { return side ? m_pSidePreview : m_pTopPreview; }

protected:
    BOOL OnInitDialog() override;

private:
    void ReloadPreviews();
    void ReloadPreview(bool side);

    CColorButton* m_pSetTop = nullptr;
    CColorButton* m_pSetSide = nullptr;
    CColorButton* m_pDeleteTop = nullptr;
    CColorButton* m_pDeleteSide = nullptr;
    CPicturePreviewFrame* m_pTopPreview = nullptr;
    CPicturePreviewFrame* m_pSidePreview = nullptr;
};

// A sunken frame that paints its preview picture at (1, 1).
class CPicturePreviewFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CPicturePreviewFrame(QWidget* parent);
    // A white picture of the inner size (the frame less 2 pixels each way).
    void MakePreviewBitmap();
    QImage& Bitmap() { return m_bitmap; }
    const QImage& Bitmap() const { return m_bitmap; }
    bool m_bShow = false;
    // Called after the frame changed its size.
    std::function<void()> m_onResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_bitmap;
};
