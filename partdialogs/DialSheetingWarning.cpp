/*
 * Asks the user how to handle straight sheeting whose corner filleting exceeds its thickness, and
 * returns the answer as an option number in m_nOption. The caller supplies the list of formers,
 * and may preset an option, before the dialog is shown; both are read in OnInitDialog. Two
 * pictures, chosen by side, illustrate the problem and a workaround. Confirming stores the checked
 * radio button, while cancelling stores the choice that skips the sheeting.
 */
#include "partdialogs/DialSheetingWarning.h"

#include "controls/ChildCadViewer.h"
#include "controls/ControlBeep.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDialSheetingWarning::CDialSheetingWarning(bool upper, QWidget* pParentWnd)
    : CContextDialog(upper ? IDD_UPPER : IDD_LOWER, pParentWnd), m_bUpper(upper),
      m_pPictureA(std::make_unique<CCadDrawing>()), m_pPictureB(std::make_unique<CCadDrawing>())
{
    const char* side = upper ? "upper" : "lower";
    setWindowTitle("Warning!");
    // Removes the title bar's close button, steering the user to pick an option and press OK.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_pPictureA->SetCurves("", std::make_unique<CGVKCurves>());
    m_pPictureB->SetCurves("", std::make_unique<CGVKCurves>());
    auto* grid = new QGridLayout(this);
    auto* text = new QVBoxLayout;
    // Returns the label so that the one holding the former list can be kept and filled later.
    auto label = [&](const QString& s)
    {
        auto* l = new QLabel(s, this);
        l->setWordWrap(true);
        text->addWidget(l);
        return l;
    };
    label(QString(
              "You have selected a Straight %1 sheeting, but the requested Y filletting value for the listed "
              "fomers is larger than the applyed thickness:")
              .arg(side));
    // Left empty because m_strFormerList is read only when the dialog is initialised.
    m_pList = label("");
    SetDlgCtrlID(m_pList, IDC_FORMER_LIST);
    label("This is an odd setting, see Picture A to understand the problem.");
    label("If you want to apply a SMALL filletting, we suggest to draw " + QString(side) +
          " squared formers, optionally a spar, then sand the corner. See Picture B.");
    label("If you want to apply a LARGE filletting, we suggest to use a curved sheeting");
    label("Please select one of these possible options:");
    m_pOptions = new QButtonGroup(this);
    // The position in this array becomes the button id and so the value of m_nOption; changing the
    // order changes the meaning of the result for callers.
    const std::pair<int, QString> options[5] = {
        {IDC_SQUARE,
         QString("Force ALL the %1 corners to squared, no filletting, you can sand them after").arg(side)},
        {IDC_THICKER, "Increase the sheeting thickness to the minimun value to fix the problem"},
        {IDC_CURVED, "Apply a Curved sheeting to the full set of selected formers"},
        {IDC_IGNORE_APPLY, "Ignore this warning, but apply the sheeting. (if you don't correct this issue "
                           "you can have odd results)"},
        {IDC_IGNORE_SKIP, "Ignore this warning, and don't apply the actual sheeting"},
    };
    for (int k = 0; k < 5; ++k)
    {
        auto* radio = new QRadioButton(options[k].second, this);
        SetDlgCtrlID(radio, options[k].first);
        m_pOptions->addButton(radio, k);
        text->addWidget(radio);
    }
    text->addStretch(1);
    grid->addLayout(text, 0, 0, 3, 1);
    grid->addWidget(new QLabel("Picture A: example of the actual problem", this), 0, 1);
    grid->addWidget(new QLabel("Picture B: how to get a little filleting", this), 0, 2);
    m_pViewerA = new CChildCadViewer(this);
    m_pViewerB = new CChildCadViewer(this);
    SetDlgCtrlID(m_pViewerA, IDC_PICTURE_A);
    SetDlgCtrlID(m_pViewerB, IDC_PICTURE_B);
    for (CChildCadViewer* v : {m_pViewerA, m_pViewerB})
    {
        v->m_bStatic = TRUE;
        v->setMinimumSize(220, 220);
    }
    grid->addWidget(m_pViewerA, 1, 1);
    grid->addWidget(m_pViewerB, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = MakeButton(IDOK, "OK");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(IDHELP, "&Help"));
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
}

CDialSheetingWarning::~CDialSheetingWarning()
{
    // The viewers are child widgets and outlive the two picture members, so their borrowed
    // pointers are cleared before the drawings are destroyed.
    m_pViewerA->m_pDrawing = nullptr;
    m_pViewerB->m_pDrawing = nullptr;
}

const char* CDialSheetingWarning::PictureFile(bool upper, bool second)
{
    if (upper)
        return second ? "WUSB.tn1" : "WUSA.tn1";
    return second ? "WLSB.tn1" : "WLSA.tn1";
}

void CDialSheetingWarning::LoadPicture(CCadDrawing* picture, bool second)
{
    // The name is appended without a separator, so the folder string has to end with one.
    const CString path = g_strPicsFolder + PictureFile(m_bUpper, second);
    // A missing picture leaves its window empty; the choice still works without it.
    if (g_strPicsFolder.IsEmpty() || !QFileInfo(path.ToQString()).isFile())
        return;
    // A load that fails or leaves no curves gets an empty curve set, so the viewer still has a
    // valid drawing to zoom and paint.
    if (!picture->LoadFile(path, TRUE, 0) || !picture->curves)
        picture->SetCurves("", std::make_unique<CGVKCurves>());
}

BOOL CDialSheetingWarning::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // The viewers are attached before loading; LoadPicture fills the same drawing objects, so the
    // pointers stay valid.
    m_pViewerA->m_pDrawing = m_pPictureA.get();
    m_pViewerB->m_pDrawing = m_pPictureB.get();
    LoadPicture(m_pPictureA.get(), false);
    LoadPicture(m_pPictureB.get(), true);
    CenterWindow();
    ControlBeep();
    m_pList->setText(m_strFormerList.ToQString());
    // A preset outside the range is moved to the nearest option, for example 7 to 4, so one button
    // is checked at the start.
    if (QAbstractButton* b = m_pOptions->button(std::clamp(m_nOption, 0, 4)))
        b->setChecked(true);
    // Zoomed only after loading, when the drawings have their final contents.
    m_pViewerA->ZoomFit();
    m_pViewerB->ZoomFit();
    return TRUE;
}

void CDialSheetingWarning::OnOK()
{
    // checkedId() is -1 when no button is checked; that case counts as option 0.
    m_nOption = std::max(m_pOptions->checkedId(), 0);
    EndDialog(IDOK);
}

// Overrides whichever button is checked, so a caller that reads only m_nOption sees a cancelled
// dialog as the choice to skip.
void CDialSheetingWarning::OnCancel()
{
    m_nOption = kIgnoreAndSkip;
    EndDialog(IDCANCEL);
}
