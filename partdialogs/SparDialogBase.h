#pragma once
// CSparDialogBase: what the spar dialogs (498, 563, 555) share: the working spar and its twin
// living in the project's list, the former range and former list, the former preview with
// the spar sections highlighted, the percent switch of a point pair, Esc and Cancel.
#include "controls/ContextDialog.h"
#include "elements/Spar.h"
#include "partdialogs/SparLiveEdit.h"

#include <memory>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUM;
class CEditIntPos;
class CProgetto;
struct CPreviewCustomization;
class QBoxLayout;
class QComboBox;

class CSparDialogBase : public CContextDialog
{
    Q_OBJECT
public:
    ~CSparDialogBase() override;

    // Set by the caller before DoModal.
    CProgetto* m_pProgetto = nullptr;
    int m_bNewSpar = 1;
    int m_nPreset = -1;
    int m_nSparIndex = -1;
    CSpar m_spar;

    int m_nMirrorIndex = -1;
    CSpar m_mirrored;

    CChildCadViewer* GetFormerPreview() const { return m_pFormerPreview; }
    // The former shown in the former preview, -1 none.
    int GetShownFormer() const;

protected:
    CSparDialogBase(int idd, CPreviewCustomization& previewOptions, QWidget* pParentWnd);

    virtual void SparToControls() = 0;
    virtual void ControlsToSpar(bool writeBack) = 0;
    virtual bool MakeMirroredSpar() = 0;
    virtual void UpdateUnitTexts() = 0;

    // The right-hand panel: the former list, the former preview, the fast switch and the
    // update, 3D and customisation buttons.
    void AddFormerPreviewPanel(QBoxLayout* top);
    void GetFormerRange(int* from, int* to) const;
    // The working spar (and its twin) written into the list and rebuilt, then the former list
    // refilled; false before the dialog is ready.
    bool ApplyWorkingSpar();
    // The formers of the range, or all of them with the list-all box, keeping the shown one.
    void FillFormerList();
    void ShowFormerPreview(const std::vector<int>& highlightedSpars);
    // The pair of point edits of one axis switched between millimetres and percent of the
    // former at each end; x limits to +-3 former half widths, y to +-1.
    void SwitchPointPercent(bool xAxis, CEditDoubleUM* fromEdit, CEditDoubleUM* toEdit);
    // After dialog 159 closed with OK: the exception lists it stored taken into the spars.
    void TakeExceptionLists();
    void CancelLiveEdit();

    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    CPreviewCustomization& m_previewOptions;
    CSparLiveEdit m_live;
    bool m_bReady = false;
    bool m_bFilling = false;

    CEditIntPos* m_pFrom = nullptr;
    CEditIntPos* m_pTo = nullptr;
    QComboBox* m_pKind = nullptr;
    QComboBox* m_pFormer = nullptr;
    CEditDoubleUM* m_pYFrom = nullptr;
    CEditDoubleUM* m_pYTo = nullptr;
    CChildCadViewer* m_pFormerPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pFormerDrawing;
};
