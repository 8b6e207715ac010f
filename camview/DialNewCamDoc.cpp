/*
 * Lets the user set up the job of a CAM project and pick its origin on a drawn sheet. The
 * constructor loads the last values from the INI, OnInitDialog builds the unit list and shows
 * them, OnUnitChanged converts them when another unit is picked, and OnOK checks, stores and saves
 * them. Job then copies the members into the result, so it is meant to be called after OK. The
 * four values are held in the unit that m_nUnitIndex selects, and the picture holds the chosen
 * origin as one index from 0 to 17 until OnOK splits it into three.
 */
#include "camview/DialNewCamDoc.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/Opzioni.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr const char* kSection = "NewCamDoc";
// The front-left corner of the bottom face and the steps along width, depth and height.
constexpr int kLeft = 120, kBottom = 160, kWidthStep = 99, kDepthX = 41, kDepthY = -42, kHeight = -39;
// Base points of the three legend arrows at the left edge of the picture, in the order X, Y, Z.
const std::array<QPoint, 3> kAxisPoints = {QPoint(20, 60), QPoint(20, 96), QPoint(20, 128)};

// Draws the requested arrows from one point with the pen the caller has set: width to the right,
// depth up to the right, height straight up. Qt's y axis grows downwards, hence the negative
// offsets.
void DrawAxisMarker(QPainter& p, QPoint at, bool width, bool depth, bool height)
{
    auto arrow = [&p, at](QPoint to)
    {
        p.drawLine(at, to);
        // d is the unit vector along the arrow and n is at right angles to it; each barb ends 5
        // pixels back and 3 aside. For an arrow 22 to the right, d is (1, 0) and n is (0, 1). The
        // tip must differ from the base, or the length to divide by is 0.
        const QPointF d = QPointF(to - at) / std::hypot(double(to.x() - at.x()), double(to.y() - at.y()));
        const QPointF n(-d.y(), d.x());
        p.drawLine(QPointF(to), QPointF(to) - 5 * d + 3 * n);
        p.drawLine(QPointF(to), QPointF(to) - 5 * d - 3 * n);
    };
    if (width)
        arrow(at + QPoint(22, 0));
    if (depth)
        arrow(at + QPoint(14, -14));
    if (height)
        arrow(at + QPoint(0, -22));
}
} // namespace

CNewCamOriginPicture::CNewCamOriginPicture(QWidget* parent) : QWidget(parent)
{
    setFixedSize(440, 190);
}

// Splits the index into its three steps and projects them obliquely. Index 14 gives x = 2, y = 5 /
// 3 = 1 and z = 1, so the point is (120 + 198 + 41, 160 - 42 - 39) = (359, 79).
QPoint CNewCamOriginPicture::SpotPosition(int index)
{
    const int x = index % 3, y = (index % 9) / 3, z = index / 9;
    return QPoint(kLeft + x * kWidthStep + y * kDepthX, kBottom + y * kDepthY + z * kHeight);
}

int CNewCamOriginPicture::SpotAt(QPoint p)
{
    int best = -1;
    // The strict comparison below makes a distance of exactly 6 a miss. Spots lie at least 39
    // pixels apart, so no more than one can match.
    double bestDistance = 6.0;
    for (int i = 0; i < 18; ++i)
    {
        const QPoint s = SpotPosition(i);
        const double d = std::hypot(double(s.x() - p.x()), double(s.y() - p.y()));
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void CNewCamOriginPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 255, 255));
    auto face = [](int z)
    {
        QPolygon f;
        // The corners run round the face. In the order 0, 2, 6, 8 the outline would cross itself.
        for (int i : {0, 2, 8, 6})
            f << SpotPosition(i + 9 * z);
        return f;
    };
    // The sheet: the top face shaded, the visible edges dark.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(222, 200, 160));
    QPolygon front;
    front << SpotPosition(0) << SpotPosition(2) << SpotPosition(11) << SpotPosition(9);
    p.drawPolygon(front);
    QPolygon side;
    side << SpotPosition(2) << SpotPosition(8) << SpotPosition(17) << SpotPosition(11);
    p.setBrush(QColor(200, 175, 130));
    p.drawPolygon(side);
    p.setBrush(QColor(236, 220, 186));
    p.drawPolygon(face(1));
    // The three hidden edges meet at spot 6, the back left corner of the bottom. They are drawn
    // after the filled faces, which would otherwise cover them.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawLine(SpotPosition(0), SpotPosition(6));
    p.drawLine(SpotPosition(6), SpotPosition(8));
    p.drawLine(SpotPosition(6), SpotPosition(15));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    for (int i = 0; i < 18; ++i)
        p.drawEllipse(SpotPosition(i), 2, 2);
    const QPoint spot = SpotPosition(m_nSpot);
    // Painting order matters from here: wide white strokes first, as a rim that lifts the arrows
    // off the sheet, then the grey legend, then red on top. Each legend marker ends up with just
    // its own axis in red, while the chosen spot has all three.
    p.setPen(QPen(Qt::white, 3));
    DrawAxisMarker(p, spot, true, true, true);
    for (const QPoint a : kAxisPoints)
        DrawAxisMarker(p, a, true, true, true);
    p.setPen(QPen(QColor(192, 192, 192), 1));
    for (const QPoint a : kAxisPoints)
        DrawAxisMarker(p, a, true, true, true);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    DrawAxisMarker(p, spot, true, true, true);
    DrawAxisMarker(p, kAxisPoints[0], true, false, false);
    DrawAxisMarker(p, kAxisPoints[1], false, true, false);
    DrawAxisMarker(p, kAxisPoints[2], false, false, true);
    p.setPen(Qt::black);
    p.drawText(kAxisPoints[0] + QPoint(28, 4), QStringLiteral("X"));
    p.drawText(kAxisPoints[1] + QPoint(20, -10), QStringLiteral("Y"));
    p.drawText(kAxisPoints[2] + QPoint(6, -16), QStringLiteral("Z"));
}

void CNewCamOriginPicture::mousePressEvent(QMouseEvent* event)
{
    const int spot = SpotAt(event->position().toPoint());
    // A click that hits no spot, or the spot already chosen, neither repaints nor calls onChanged.
    if (spot >= 0 && spot != m_nSpot)
    {
        m_nSpot = spot;
        update();
        if (onChanged)
            onChanged();
    }
}

CDialNewCamDoc::CDialNewCamDoc(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("New CAM Project manager :"));
    CIniFile ini;
    m_strUnit = ini.GetString(kSection, "NomeUnita", "millimeter");
    m_dWidth = ini.GetDouble(kSection, "Width", 300.0);
    m_dHeight = ini.GetDouble(kSection, "Height", 200.0);
    m_dThickness = ini.GetDouble(kSection, "Thickness", 20.0);
    m_dTolerance = ini.GetDouble(kSection, "Tolerance", 0.01);
    // Clamping the stored parts keeps the spot index built from them within 0 to 17, even if the
    // INI was edited by hand.
    m_iXOrigin = std::clamp(ini.GetInt(kSection, "iXOrigin", 0), 0, 2);
    m_iYOrigin = std::clamp(ini.GetInt(kSection, "iYOrigin", 0), 0, 2);
    m_iZOrigin = std::clamp(ini.GetInt(kSection, "iZOrigin", 0), 0, 1);

    auto* box = new QVBoxLayout(this);
    m_pPicture = new CNewCamOriginPicture(this);
    SetDlgCtrlID(m_pPicture, IDC_PICTURE);
    box->addWidget(m_pPicture, 0, Qt::AlignHCenter);
    auto* form = new QFormLayout;
    m_pUnit = new QComboBox(this);
    SetDlgCtrlID(m_pUnit, IDC_UNIT);
    form->addRow(QStringLiteral("Unit :"), m_pUnit);
    // Width, height, thickness, tolerance: labels, ids and m_edits share this order, and
    // ShowValues, OnUnitChanged and OnOK address the edits by the same positions. A change of
    // order must be made in all of them.
    const char* labels[4] = {"Width (X) :", "Height (Y) :", "Thickness (Z) :", "Tolerance :"};
    const int ids[4] = {IDC_WIDTH, IDC_HEIGHT, IDC_THICKNESS, IDC_TOLERANCE};
    for (int i = 0; i < 4; ++i)
    {
        m_edits[i] = new QLineEdit(this);
        SetDlgCtrlID(m_edits[i], ids[i]);
        form->addRow(QString::fromLatin1(labels[i]), m_edits[i]);
    }
    box->addLayout(form);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, [this](int i) { OnUnitChanged(i); });
}

// Millimetres per unit, for example 25.4 for inch. An index outside the list, such as the initial
// -1, counts as 1.0.
double CDialNewCamDoc::UnitFactor(int index) const
{
    return index >= 0 && index < static_cast<int>(m_factors.size()) ? m_factors[index] : 1.0;
}

// Writes the members into the edits in fixed notation; the tolerance, at position 3, has its own
// number of decimals.
void CDialNewCamDoc::ShowValues(int decimals, int toleranceDecimals)
{
    const double values[4] = {m_dWidth, m_dHeight, m_dThickness, m_dTolerance};
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(QString::number(values[i], 'f', i == 3 ? toleranceDecimals : decimals));
}

BOOL CDialNewCamDoc::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CUnitList units;
    m_names.RemoveAll();
    m_abbreviations.RemoveAll();
    m_factors.clear();
    for (int i = 0; i < units.GetCount(); ++i)
        if (units.Factors()[i]->y > 0.5 && units.Factors()[i]->x > 0)
        {
            m_names.Add(units.Names()[i]);
            m_abbreviations.Add(units.Abbreviations()[i]);
            m_factors.push_back(units.Factors()[i]->x);
        }
    if (m_factors.empty())
    {
        // Without a units file the two units of the machines.
        m_names.Add("millimeter");
        m_abbreviations.Add("mm");
        m_factors.push_back(1.0);
        m_names.Add("inch");
        m_abbreviations.Add("in");
        m_factors.push_back(25.4);
    }
    // OnUnitChanged is connected to this combo. Unblocked, filling the list would run it before
    // m_nUnitIndex and the edits are set, and could rescale the loaded values.
    QSignalBlocker block(m_pUnit);
    m_pUnit->clear();
    // The first unit stays chosen if the stored name is not in the list; the comparison ignores
    // case.
    int chosen = 0;
    for (int i = 0; i < m_names.GetSize(); ++i)
    {
        m_pUnit->addItem(m_names[i].ToQString());
        if (m_names[i].CompareNoCase(m_strUnit) == 0)
            chosen = i;
    }
    m_pUnit->setCurrentIndex(chosen);
    m_nUnitIndex = chosen;
    ShowValues(3, 5);
    // OnOK splits this index the same way: origin 2, 1, 1 gives 2 + 3 + 9 = 14.
    m_pPicture->m_nSpot = m_iXOrigin + 3 * m_iYOrigin + 9 * m_iZOrigin;
    // For an existing project thickness, tolerance and origin can still be edited.
    m_pUnit->setEnabled(!m_bExistingProject);
    m_edits[0]->setEnabled(!m_bExistingProject);
    m_edits[1]->setEnabled(!m_bExistingProject);
    CenterWindow();
    return TRUE;
}

void CDialNewCamDoc::OnUnitChanged(int index)
{
    // The test for the current index keeps a repeated call from converting the values twice.
    if (index < 0 || index == m_nUnitIndex)
        return;
    double* values[4] = {&m_dWidth, &m_dHeight, &m_dThickness, &m_dTolerance};
    for (int i = 0; i < 4; ++i)
    {
        bool ok = false;
        const double v = m_edits[i]->text().toDouble(&ok);
        // Text that is not a finite number is passed over, and the last good value of that field
        // is converted instead.
        if (ok && std::isfinite(v))
            *values[i] = v;
    }
    // Through millimetres, so any two listed units convert.
    const double ratio = UnitFactor(m_nUnitIndex) / UnitFactor(index);
    for (double* v : values)
        *v *= ratio;
    m_nUnitIndex = index;
    // Large units such as the inch get more decimals, 3 and 5, than small ones such as the
    // millimetre, 1 and 3.
    if (UnitFactor(index) > 1.5)
        ShowValues(3, 5);
    else
    {
        // The small additions let a value just under the half step round up. The members are then
        // read back from the edits, so they equal what is shown. 11.811 inch gives 299.9994, then
        // 300.0044, and is kept as 300.0.
        m_dWidth += 0.005;
        m_dHeight += 0.005;
        m_dThickness += 0.005;
        m_dTolerance += 0.00005;
        ShowValues(1, 3);
        m_dWidth = m_edits[0]->text().toDouble();
        m_dHeight = m_edits[1]->text().toDouble();
        m_dThickness = m_edits[2]->text().toDouble();
        m_dTolerance = m_edits[3]->text().toDouble();
    }
}

void CDialNewCamDoc::OnOK()
{
    // All four fields are checked before a member is written, so a bad entry leaves the members
    // and the INI as they were and the dialog open.
    double read[4];
    const char* names[4] = {"width", "height", "thickness", "tolerance"};
    for (int i = 0; i < 4; ++i)
    {
        bool ok = false;
        read[i] = m_edits[i]->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(read[i]) || read[i] <= 0)
        {
            AfxMessageBox(CString("The ") + names[i] + " must be a number above 0.", MB_OK | MB_ICONWARNING);
            m_edits[i]->setFocus();
            m_edits[i]->selectAll();
            return;
        }
    }
    m_dWidth = read[0];
    m_dHeight = read[1];
    m_dThickness = read[2];
    m_dTolerance = read[3];
    const int spot = m_pPicture->m_nSpot;
    // Undoes the sum made in OnInitDialog: 14 gives z = 14 / 9 = 1, y = 5 / 3 = 1 and x = 14 % 3 =
    // 2.
    m_iZOrigin = spot / 9;
    m_iYOrigin = (spot % 9) / 3;
    m_iXOrigin = spot % 3;
    if (m_nUnitIndex >= 0 && m_nUnitIndex < m_names.GetSize())
        m_strUnit = m_names[m_nUnitIndex];
    CIniFile ini;
    ini.WriteString(kSection, "NomeUnita", m_strUnit);
    ini.WriteDouble(kSection, "Width", m_dWidth);
    ini.WriteDouble(kSection, "Height", m_dHeight);
    ini.WriteDouble(kSection, "Thickness", m_dThickness);
    ini.WriteDouble(kSection, "Tolerance", m_dTolerance);
    ini.WriteInt(kSection, "iXOrigin", m_iXOrigin);
    ini.WriteInt(kSection, "iYOrigin", m_iYOrigin);
    ini.WriteInt(kSection, "iZOrigin", m_iZOrigin);
    // The global option receives the tolerance in the chosen unit, without conversion to
    // millimetres.
    g_Opzioni.m_dTollUnits = m_dTolerance;
    EndDialog(IDOK);
}

// The sizes and the tolerance are passed in the chosen unit, with its factor beside them for
// conversion. With no unit selected the factor is 1.0 and the unit texts keep the defaults of
// CNewCamJob.
CNewCamJob CDialNewCamDoc::Job() const
{
    CNewCamJob job;
    job.unitFactor = UnitFactor(m_nUnitIndex);
    if (m_nUnitIndex >= 0 && m_nUnitIndex < m_names.GetSize())
    {
        job.unitName = m_names[m_nUnitIndex];
        job.unitAbbreviation = m_abbreviations[m_nUnitIndex];
    }
    job.width = m_dWidth;
    job.height = m_dHeight;
    job.thickness = m_dThickness;
    job.tolerance = m_dTolerance;
    job.originX = m_iXOrigin;
    job.originY = m_iYOrigin;
    job.zOrigin = m_iZOrigin;
    return job;
}
