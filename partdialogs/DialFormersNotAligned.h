#pragma once
// CDialFormersNotAligned: dialog 159, the formers of a spar's range that must not force the
// spar path to follow their contour, checked per row and written into every spar of the set.
#include "controls/ContextDialog.h"

#include <memory>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class CProgetto;
class QTreeWidget;

class CDialFormersNotAligned : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 159,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_3D = 1020,
        IDC_UPDATE = 1094,
        IDC_LIST = 1188,
    };
    explicit CDialFormersNotAligned(QWidget* pParentWnd = nullptr);
    ~CDialFormersNotAligned() override;

    CProgetto* m_pProgetto = nullptr;
    // Indices in the project's spar list; the first gives the range.
    std::vector<int> m_sparIndices;

    void FillFormersList();
    void StoreChecks();
    void OnUpdatePreview();
    void ShowCurrentFormer();
    QTreeWidget* GetList() const { return m_pList; }
    CCadDrawing* GetDrawing() const { return m_pDrawing.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    class CSpar* FirstSpar() const;

    QTreeWidget* m_pList = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    std::vector<int> m_backup;
    bool m_bReady = false;
};
