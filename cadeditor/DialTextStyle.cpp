/*
 * Builds the controls of the text style dialog and keeps the style record and the preview in step
 * with them. OnInitDialog copies the style into the controls. After that a change to most of them
 * calls Repaint, the preview's paint event calls PaintPreview, and that runs ApplyControls before
 * it draws, so painting is what writes the edits to the record. OnOK applies once more, for edits
 * that cause no repaint, and then checks the name. The style is borrowed and must outlive the
 * dialog; with a null style the dialog opens and closes without editing anything.
 */
#include "cadeditor/DialTextStyle.h"

#include "cadeditor/FontFamilyCombo.h"
#include "controls/ComboBoxSuper.h"
#include "controls/EditDouble.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "styles/StyleLibraries.h"
#include "styles/TextStyle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Pi / 180: 10 typed degrees become about 0.1745 radians, the unit the style stores.
constexpr double kDegToRad = 0.017453292519943295;
// Pi / 3, which keeps the stored angle within 60 degrees to either side.
constexpr double kMaxOblique = 1.0471975511965976;

// Falls back to the built-in English text when the resource string loads empty, so that no list
// entry or message is blank.
CString StringOr(UINT id, const char* fallback)
{
    const CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}
} // namespace

// The preview frame 1010: the dialog draws it.
class CTextStylePreview : public QFrame
{
public:
    CTextStylePreview(CDialTextStyle* owner, QWidget* parent) : QFrame(parent), m_pOwner(owner)
    {
        setFrameShape(QFrame::Box);
        setMinimumSize(320, 90);
    }
    // Counts paint events. Each one also runs PaintPreview, so the count tells how often the
    // controls were taken over by painting.
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        ++m_nPaints;
        // The rectangle is one pixel smaller on each side, so the white fill does not cover the
        // box outline that QFrame has just drawn.
        m_pOwner->PaintPreview(this, rect().adjusted(1, 1, -1, -1));
    }

private:
    CDialTextStyle* m_pOwner;
};

// The starting name is copied here because the name edit later writes straight into the style, and
// OnOK still has to tell whether the name was changed. The effects are reduced to 0 or 1 for the
// check boxes.
CDialTextStyle::CDialTextStyle(CTextStyle* style, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pStyle(style), m_strStartingName(style ? style->name : CString()),
      m_bBackwards(style && style->backwards ? 1 : 0), m_bUpsideDown(style && style->upsideDown ? 1 : 0)
{
    setWindowTitle(Text("Text style"));
    auto* box = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* name = new QLineEdit(this);
    SetDlgCtrlID(name, IDC_NAME);
    top->addRow(Text("Text style name :"), name);
    box->addLayout(top);

    auto* fontGroup = new QGroupBox(Text(" Font : "), this);
    auto* font = new QFormLayout(fontGroup);
    auto* fontName = new CComboBoxSuper(fontGroup);
    SetDlgCtrlID(fontName, IDC_FONT_NAME);
    fontName->setMinimumWidth(200);
    font->addRow(Text("Font name :"), fontName);
    auto* fontStyle = new QComboBox(fontGroup);
    SetDlgCtrlID(fontStyle, IDC_FONT_STYLE);
    font->addRow(Text("Font style :"), fontStyle);
    auto* height = new CEditDoublePos(fontGroup);
    SetDlgCtrlID(height, IDC_HEIGHT);
    font->addRow(Text("Font height :"), height);
    box->addWidget(fontGroup);

    auto* effectsGroup = new QGroupBox(Text(" Effects : "), this);
    auto* effects = new QFormLayout(effectsGroup);
    auto* upside = new QCheckBox(Text("Upside down"), effectsGroup);
    SetDlgCtrlID(upside, IDC_UPSIDE_DOWN);
    auto* backwards = new QCheckBox(Text("Backwards"), effectsGroup);
    SetDlgCtrlID(backwards, IDC_BACKWARDS);
    auto* checks = new QHBoxLayout;
    checks->addWidget(upside);
    checks->addWidget(backwards);
    effects->addRow(checks);
    auto* width = new CEditDouble(effectsGroup);
    SetDlgCtrlID(width, IDC_WIDTH_FACTOR);
    effects->addRow(Text("Width factor :"), width);
    auto* oblique = new CEditDouble(effectsGroup);
    SetDlgCtrlID(oblique, IDC_OBLIQUE);
    effects->addRow(Text("Oblique angle :"), oblique);
    box->addWidget(effectsGroup);

    auto* previewGroup = new QGroupBox(Text(" Preview : "), this);
    auto* preview = new QVBoxLayout(previewGroup);
    auto* sampleRow = new QHBoxLayout;
    auto* sample = new QLineEdit(previewGroup);
    SetDlgCtrlID(sample, IDC_SAMPLE);
    sampleRow->addWidget(sample, 1);
    auto* update = new QPushButton(Text("Update preview ->"), previewGroup);
    SetDlgCtrlID(update, IDC_UPDATE_PREVIEW);
    sampleRow->addWidget(update);
    preview->addLayout(sampleRow);
    m_pPreview = new CTextStylePreview(this, previewGroup);
    SetDlgCtrlID(m_pPreview, IDC_PREVIEW);
    preview->addWidget(m_pPreview, 1);
    box->addWidget(previewGroup, 1);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    connect(fontName, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Repaint(); });
    connect(fontStyle, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Repaint(); });
    // QCheckBox does not emit clicked when code calls setChecked, so filling the boxes needs no
    // signal blocker, unlike the combos and edits.
    connect(upside, &QCheckBox::clicked, this, [this] { Repaint(); });
    connect(backwards, &QCheckBox::clicked, this, [this] { Repaint(); });
    connect(width, &QLineEdit::textChanged, this, [this] { Repaint(); });
    connect(oblique, &QLineEdit::textChanged, this, [this] { Repaint(); });
    // Name, height and sample text are not connected to Repaint. This button brings them in,
    // because a paint reads all the controls.
    connect(update, &QPushButton::clicked, this, [this] { Repaint(); });
}

int CDialTextStyle::GetPreviewPaints() const
{
    // Reads the preview's own counter; the dialog keeps none.
    return m_pPreview->m_nPaints;
}

void CDialTextStyle::DoDataExchange(CDataExchange* pDX)
{
    CContextDialog::DoDataExchange(pDX);
    // Without a style there is no string to bind the name to, while the sample and the effects
    // live in the dialog itself.
    if (m_pStyle)
        DDX_Text(pDX, IDC_NAME, m_pStyle->name);
    DDX_Text(pDX, IDC_SAMPLE, m_strSample);
    DDX_Check(pDX, IDC_BACKWARDS, m_bBackwards);
    DDX_Check(pDX, IDC_UPSIDE_DOWN, m_bUpsideDown);
}

BOOL CDialTextStyle::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    if (!m_pStyle)
        return TRUE;
    // Signals wait until every control shows the style, or a half-filled dialog would
    // be applied to it.
    const QSignalBlocker blockName(GetDlgItem(IDC_FONT_NAME));
    const QSignalBlocker blockStyle(GetDlgItem(IDC_FONT_STYLE));
    const QSignalBlocker blockWidth(GetDlgItem(IDC_WIDTH_FACTOR));
    const QSignalBlocker blockOblique(GetDlgItem(IDC_OBLIQUE));
    UpdateData(FALSE);
    // The edit of the style named "Standard" is disabled, so that style cannot be renamed here.
    // Its other values stay editable.
    if (m_pStyle->name == "Standard")
        GetDlgItem(IDC_NAME)->setEnabled(false);
    FillFontFamilyCombo(GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME), m_pStyle->fontName);
    auto* fontStyle = GetDlgItemAs<QComboBox>(IDC_FONT_STYLE);
    fontStyle->clear();
    fontStyle->addItem(StringOr(63422, "Normal").ToQString());
    fontStyle->addItem(StringOr(63423, "Bold").ToQString());
    fontStyle->addItem(StringOr(63424, "Italic").ToQString());
    fontStyle->addItem(StringOr(63425, "Bold Italic").ToQString());
    // The item index is the stored value, so the order of the four items above must not change: 2
    // selects the third one, italic. A stored value above 3 selects the last.
    fontStyle->setCurrentIndex(std::clamp(static_cast<int>(m_pStyle->fontStyle), 0, 3));
    GetDlgItemAs<CEditDoublePos>(IDC_HEIGHT)->SetValue(m_pStyle->height, 2);
    GetDlgItemAs<CEditDouble>(IDC_WIDTH_FACTOR)->SetValue(m_pStyle->widthFactor, 2);
    GetDlgItemAs<CEditDouble>(IDC_OBLIQUE)->SetValue(m_pStyle->obliqueAngle * 180.0 / M_PI, 1);
    return TRUE;
}

void CDialTextStyle::ApplyControls()
{
    if (!m_pStyle)
        return;
    // Fills the sample, the effect flags and the style's name through DoDataExchange; the lines
    // below rely on the fresh flags.
    UpdateData(TRUE);
    m_pStyle->backwards = m_bBackwards ? 1 : 0;
    m_pStyle->upsideDown = m_bUpsideDown ? 1 : 0;
    // A combo without a selection has index -1, which max turns into 0, the first style, before
    // the cast to a byte.
    m_pStyle->fontStyle =
        static_cast<BYTE>(std::max(0, GetDlgItemAs<QComboBox>(IDC_FONT_STYLE)->currentIndex()));
    auto* fontName = GetDlgItemAs<CComboBoxSuper>(IDC_FONT_NAME);
    // With no family selected the style keeps its font name instead of getting an empty one.
    if (fontName->currentIndex() >= 0)
        m_pStyle->fontName = CString::FromQString(fontName->currentText());
    m_pStyle->height = static_cast<float>(GetDlgItemAs<CEditDoublePos>(IDC_HEIGHT)->GetValue());
    double width = GetDlgItemAs<CEditDouble>(IDC_WIDTH_FACTOR)->GetValue();
    // Written as a negated comparison so that a NaN also ends up at 0.1. Together with the upper
    // bound the factor stays from 0.1 to 20: 0 gives 0.1 and 35 gives 20.
    if (!(width > 0.1))
        width = 0.1;
    m_pStyle->widthFactor = static_cast<float>(std::min(width, 20.0));
    double oblique = GetDlgItemAs<CEditDouble>(IDC_OBLIQUE)->GetValue() * kDegToRad;
    // std::clamp would let a NaN through, so it is replaced first. 75 degrees is 1.309 radians and
    // is then stored as 1.047.
    if (!std::isfinite(oblique))
        oblique = 0;
    m_pStyle->obliqueAngle = static_cast<float>(std::clamp(oblique, -kMaxOblique, kMaxOblique));
}

void CDialTextStyle::Repaint()
{
    // repaint() paints at once instead of queueing, so when a visible preview returns from here
    // the style already holds the new values.
    m_pPreview->repaint();
}

void CDialTextStyle::PaintPreview(QPaintDevice* device, const QRect& frame)
{
    {
        // The block ends this painter before the sink opens its own below, as Qt allows one active
        // painter per device.
        QPainter p(device);
        p.fillRect(frame, Qt::white);
    }
    if (!m_pStyle || frame.width() <= 0 || frame.height() <= 0)
        return;
    // Must come before SetText, which is given the style and the sample text that this call
    // refreshes.
    ApplyControls();
    CGVKCurves curves;
    VERTEX at;
    at.x = 10;
    at.y = 10;
    CCadObject* text = curves.AddNew();
    // Alignment 2: left on the baseline, the width measured from the text.
    text->SetText(m_strSample, at, 0, 0, 2, 10, *m_pStyle);
    CCadObject* point = curves.AddNew();
    CCadPointParams params;
    params.x = 10;
    params.y = 10;
    params.size = 5;
    point->SetPointObject(params);
    // The objects' own extents: the container's measure skips objects without a built geometry.
    CRectD extents, pointExtents;
    text->GetExtents(&extents);
    point->GetExtents(&pointExtents);
    // The insertion point is included so that it stays in view even when the text does not reach
    // it.
    extents.UnionRect(extents, pointExtents);
    const double w = extents.Width(), h = extents.Height();
    extents.InflateRect(w * 0.1, h * 0.1);
    CViewMapping mapping;
    // QRect::right() and bottom() name the last pixel inside, while CRect's edges lie just past
    // it, hence the + 1.
    mapping.ZoomToRect(CRect(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1), extents, 1,
                       0);
    CPainterSink sink(device);
    sink.Painter().setClipRect(frame);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &mapping;
    dc.forcedColor = RGB(0, 0, 0);
    dc.BeginDraw();
    curves.Draw(&dc);
    dc.EndDraw();
}

void CDialTextStyle::OnOK()
{
    // Runs before the checks, as they test the name in the style and not the one in the edit. A
    // refused name keeps the dialog open with the focus in the name edit.
    ApplyControls();
    if (!m_pStyle)
    {
        EndDialog(IDOK);
        return;
    }
    if (m_pStyle->name.IsEmpty())
    {
        AfxMessageBox(StringOr(IDS_TEXT_STYLE_NAME_REQUIRED, "Text Style name required"), MB_ICONERROR);
        GetDlgItem(IDC_NAME)->setFocus();
        return;
    }
    // A name that differs from the starting one at most in case skips the library lookup, so an
    // unrenamed style is not reported as a duplicate and "notes" can become "Notes".
    if (m_pStyle->name.CompareNoCase(m_strStartingName) != 0 &&
        TextStyleLibrary().FindIndex(m_pStyle->name) >= 0)
    {
        AfxMessageBox(StringOr(IDS_TEXT_STYLE_EXISTS, "A Text Style with this name already exists."),
                      MB_ICONERROR);
        GetDlgItem(IDC_NAME)->setFocus();
        return;
    }
    EndDialog(IDOK);
}
