#pragma once
// CDialCamFileInfo: dialog 552 "Cam file information:", the file name of a CAM project with
// the times of its file. A ".tn2" keeps no history of its own, so the times are the file's.
#include "cadeditor/DialFileInfo.h"

class CCamDrawing;

class CDialCamFileInfo : public CDialFileInfo
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 552
    };
    explicit CDialCamFileInfo(QWidget* pParentWnd = nullptr);

    CCamDrawing* m_pCamDrawing = nullptr;

protected:
    BOOL OnInitDialog() override;
};
