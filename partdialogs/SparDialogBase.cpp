#include "partdialogs/SparDialogBase.h"

#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/SparPreview.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kFormerPreviewId = 999;
constexpr int kThreeDId = 1020;
constexpr int kUpdateId = 1094;
constexpr int kFormerId = 1095;
constexpr int kListAllId = 1096;
constexpr int kFastId = 1264;
constexpr int kCustomizeId = 1284;
constexpr int kXPercentId = 1111;
constexpr int kYPercentId = 1115;

// A number typed as NaN or overflowing reads as the fallback.
double Finite(double v, double fallback = 0.0)
{
    return std::isfinite(v) ? v : fallback;
}

double ClampFinite(double v, double lo, double hi)
{
    return std::clamp(Finite(v), lo, hi);
}
} // namespace

CSparDialogBase::CSparDialogBase(int idd, CPreviewCustomization& previewOptions, QWidget* pParentWnd)
    : CContextDialog(idd, pParentWnd), m_previewOptions(previewOptions),
      m_pFormerDrawing(std::make_unique<CCadDrawing>())
{
    m_pFormerDrawing->SetCurves("", std::make_unique<CGVKCurves>());
    CChildCadViewer::s_bShowHelpLine = 0;
    CChildCadViewer::s_bShowMousePosition = 1;
    m_spar.Nome = LoadResString(64169);
}

CSparDialogBase::~CSparDialogBase() = default;

void CSparDialogBase::AddFormerPreviewPanel(QBoxLayout* top)
{
    auto check = [this](const char* text, int id)
    {
        auto* c = new QCheckBox(text, this);
        SetDlgCtrlID(c, id);
        return c;
    };
    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    auto* formerRow = new QHBoxLayout;
    formerRow->addWidget(new QLabel("Preview of Former # ", this));
    m_pFormer = new QComboBox(this);
    SetDlgCtrlID(m_pFormer, kFormerId);
    formerRow->addWidget(m_pFormer);
    formerRow->addWidget(check("List all Formers", kListAllId));
    formerRow->addStretch(1);
    right->addLayout(formerRow);
    m_pFormerPreview = new CChildCadViewer(this);
    SetDlgCtrlID(m_pFormerPreview, kFormerPreviewId);
    m_pFormerPreview->setMinimumSize(380, 320);
    right->addWidget(m_pFormerPreview, 1);
    right->addWidget(check("Fast preview (Spar Slot computed only for actual spar(s))", kFastId));
    auto* buttons = new QHBoxLayout;
    QPushButton* update = MakeButton(kUpdateId, "Update preview pictures");
    update->setDefault(true);
    buttons->addWidget(update);
    buttons->addWidget(MakeButton(kThreeDId, "3D Preview"));
    buttons->addWidget(MakeButton(kCustomizeId, "Preview picture customization"));
    right->addLayout(buttons);
}

int CSparDialogBase::GetShownFormer() const
{
    return m_pFormer->currentIndex() >= 0 ? m_pFormer->currentData().toInt() : -1;
}

void CSparDialogBase::GetFormerRange(int* from, int* to) const
{
    *from = m_pFrom->GetValue() - 1;
    *to = m_pTo->GetValue() - 1;
    if (!m_pProgetto)
        return;
    const int n = m_pProgetto->Formers.GetSize();
    m_pProgetto->Formers.ClampRange(from, to);
    // Both numbers beyond the list leave the start past its end.
    *from = std::clamp(*from, 0, std::max(n - 1, 0));
}

bool CSparDialogBase::ApplyWorkingSpar()
{
    if (!m_bReady)
        return false;
    ControlsToSpar(true);
    m_live.Write(m_spar);
    m_live.SetTwin(MakeMirroredSpar() ? &m_mirrored : nullptr);
    m_nMirrorIndex = m_live.GetMirrorIndex();
    m_live.Apply(&m_spar, m_pProgetto->FAST_SPAR_PREVIEW != 0);
    return true;
}

void CSparDialogBase::FillFormerList()
{
    const int remembered = GetShownFormer();
    const int position = m_pFormer->currentIndex();
    int from = 0, to = 0;
    GetFormerRange(&from, &to);
    const bool all = IsDlgButtonChecked(kListAllId) != 0;
    const int n = m_pProgetto->Formers.GetSize();
    m_bFilling = true;
    m_pFormer->clear();
    for (int i = all ? 0 : from; i <= (all ? n - 1 : to) && i < n; ++i)
        m_pFormer->addItem(QString::number(i + 1), i);
    if (m_pFormer->count() > 0)
    {
        const int found = m_pFormer->findData(remembered);
        m_pFormer->setCurrentIndex(found >= 0 ? found : std::clamp(position, 0, m_pFormer->count() - 1));
    }
    m_bFilling = false;
}

void CSparDialogBase::ShowFormerPreview(const std::vector<int>& highlightedSpars)
{
    COrdinata* f = m_pProgetto ? m_pProgetto->Formers.GetAt(GetShownFormer()) : nullptr;
    CGVKCurves* target = m_pFormerDrawing->curves.get();
    if (!f || !target)
        return;
    target->DeleteContents();
    AddSparFormerPreview(target, *m_pProgetto, *f, m_previewOptions, highlightedSpars);
    m_pFormerPreview->ZoomFit();
    m_pFormerPreview->Redraw();
}

void CSparDialogBase::SwitchPointPercent(bool xAxis, CEditDoubleUM* fromEdit, CEditDoubleUM* toEdit)
{
    const bool on = IsDlgButtonChecked(xAxis ? kXPercentId : kYPercentId) != 0;
    // The edits still hold the values of the old mode.
    const double a = on ? fromEdit->GetValue() : fromEdit->GetValue(TRUE);
    const double b = on ? toEdit->GetValue() : toEdit->GetValue(TRUE);
    UpdateUnitTexts();
    int from = 0, to = 0;
    GetFormerRange(&from, &to);
    const COrdinata* f = m_pProgetto ? m_pProgetto->Formers.GetAt(from) : nullptr;
    const COrdinata* e = m_pProgetto ? m_pProgetto->Formers.GetAt(to) : nullptr;
    if (!f || !e)
        return;
    const double limit = xAxis ? 3.0 : 1.0;
    double& percFrom = xAxis ? m_spar.PosXPerc_From : m_spar.PosYPerc_From;
    double& percTo = xAxis ? m_spar.PosXPerc_To : m_spar.PosYPerc_To;
    double& mmFrom = xAxis ? m_spar.PosXMM_From : m_spar.PosYMM_From;
    double& mmTo = xAxis ? m_spar.PosXMM_To : m_spar.PosYMM_To;
    auto normalize = [xAxis](const COrdinata* o, double mm)
    { return xAxis ? o->NormalizeX(mm) : o->NormalizeY(mm); };
    auto denormalize = [xAxis](const COrdinata* o, double frac)
    { return xAxis ? o->DenormalizeX(frac) : o->DenormalizeY(frac); };
    if (on)
    {
        percFrom = ClampFinite(normalize(f, Finite(a)), -limit, limit);
        percTo = ClampFinite(normalize(e, Finite(b)), -limit, limit);
        fromEdit->SetValue(percFrom * 100.0, 2, TRUE);
        toEdit->SetValue(percTo * 100.0, 2, TRUE);
    }
    else
    {
        mmFrom = denormalize(f, ClampFinite(a * 0.01, -limit, limit));
        mmTo = denormalize(e, ClampFinite(b * 0.01, -limit, limit));
        fromEdit->SetValue(mmFrom);
        toEdit->SetValue(mmTo);
    }
}

void CSparDialogBase::TakeExceptionLists()
{
    if (const CSpar* s = m_pProgetto->Spars.GetAt(m_nSparIndex))
        m_spar.ArrayIdOrdinateEccezione = s->ArrayIdOrdinateEccezione;
    if (const CSpar* s = m_pProgetto->Spars.GetAt(m_nMirrorIndex))
        m_mirrored.ArrayIdOrdinateEccezione = s->ArrayIdOrdinateEccezione;
}

void CSparDialogBase::CancelLiveEdit()
{
    m_live.Cancel();
    m_nMirrorIndex = -1;
    EndDialog(IDCANCEL);
}

BOOL CSparDialogBase::PreTranslateMessage(QObject* target, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    {
        m_pFormerPreview->ResetInteraction();
        return TRUE;
    }
    return CContextDialog::PreTranslateMessage(target, event);
}

void CSparDialogBase::paintEvent(QPaintEvent* event)
{
    CContextDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), 3), QColor(255, 255, 0));
}
