/*
 * Edits one material: its name, description, weight type and weight, with the Id shown read-only.
 * OnInitDialog loads the controls from m_Material, and ApplyControls writes them back both on a
 * change of weight type and on OK. Because of the first, m_Material may already have changed when
 * the user cancels, so a caller should take it over only after IDOK. m_Material and m_OtherNames
 * have to be set before the dialog runs.
 */
#include "partdialogs/DialMaterialProps.h"

#include "cadeditor/DialogUnits.h"
#include "controls/EditDouble.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDialMaterialProps::CDialMaterialProps(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Set the Material properties..."));
    SetDialogUnitsFont(this);
    setFixedSize(DialogUnitsRect(0, 0, 260, 130).size());
    auto label = [this](const char* text, QRect r)
    {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(r);
        return l;
    };
    auto edit = [this](int id, QRect r)
    {
        auto* e = new QLineEdit(this);
        SetDlgCtrlID(e, id);
        e->setGeometry(r);
        return e;
    };
    label("Id :", DialogUnitsRect(10, 12, 50, 8));
    m_pId = edit(IDC_ID, DialogUnitsRect(65, 10, 40, 12));
    m_pId->setReadOnly(true);
    label("Name :", DialogUnitsRect(10, 30, 50, 8));
    m_pName = edit(IDC_NAME, DialogUnitsRect(65, 28, 185, 12));
    label("Description :", DialogUnitsRect(10, 48, 50, 8));
    m_pDescription = edit(IDC_DESCRIPTION, DialogUnitsRect(65, 46, 185, 12));
    label("Weight Type :", DialogUnitsRect(10, 66, 50, 8));
    m_pType = new QComboBox(this);
    SetDlgCtrlID(m_pType, IDC_WEIGHT_TYPE);
    m_pType->setGeometry(DialogUnitsRect(65, 64, 100, 14));
    label("Weight :", DialogUnitsRect(10, 86, 50, 8));
    m_pWeight = new CEditDoublePos(this);
    SetDlgCtrlID(m_pWeight, IDC_WEIGHT);
    m_pWeight->setGeometry(DialogUnitsRect(65, 84, 70, 12));
    m_pUnit = label("", DialogUnitsRect(140, 86, 60, 8));
    SetDlgCtrlID(m_pUnit, IDC_UNIT);
    auto button = [this](int id, const char* text, QRect r)
    {
        QPushButton* b = MakeButton(id, text);
        b->setGeometry(r);
        // Push buttons in a dialog are auto-default in Qt and would take over Enter when focused;
        // switching that off leaves Enter to OK.
        b->setAutoDefault(false);
        return b;
    };
    button(IDOK, "OK", DialogUnitsRect(90, 108, 50, 14))->setDefault(true);
    button(IDCANCEL, "Cancel", DialogUnitsRect(145, 108, 50, 14));
    button(IDHELP, "Help", DialogUnitsRect(200, 108, 50, 14));
    connect(m_pType, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeWeightType(); });
}

BOOL CDialMaterialProps::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    {
        // Adding the first item changes the current index. Unblocked, that would run ApplyControls
        // and overwrite m_Material with the edits, which are still empty at this point.
        const QSignalBlocker quiet(m_pType);
        m_pType->clear();
        // The order of the items has to match the index used by GetWeightTypeIndex and
        // SetWeightTypeFromIndex.
        for (int type : {CMaterial::kWeightPerVolume, CMaterial::kWeightPerArea, CMaterial::kWeightPerLength})
        {
            CMaterial m;
            m.TipoPeso = type;
            m_pType->addItem(QString::fromUtf8(m.GetWeightTypeText().GetString()));
        }
        m_pType->setCurrentIndex(m_Material.GetWeightTypeIndex());
    }
    CenterWindow();
    m_pId->setText(QString::fromUtf8(FormatString("%li", static_cast<long>(m_Material.Id)).GetString()));
    m_pName->setText(QString::fromUtf8(m_Material.Nome.GetString()));
    m_pDescription->setText(QString::fromUtf8(m_Material.Descrizione.GetString()));
    // The weight is shown multiplied by the display factor and divided by it again in
    // ApplyControls: with a factor of 1000, a stored 0.5 shows as 500 and returns as 0.5.
    m_pWeight->SetValue(m_Material.Peso * m_Material.GetDisplayFactor(), 4);
    UpdateUnitLabel();
    m_pName->setFocus();
    m_pName->selectAll();
    return TRUE;
}

void CDialMaterialProps::ApplyControls()
{
    m_Material.Nome = m_pName->text().toUtf8().constData();
    m_Material.Descrizione = m_pDescription->text().toUtf8().constData();
    // The type is set before the factor is asked for, so that the typed weight is read by the new
    // type. A factor of 0 counts as 1 to avoid the division by zero.
    m_Material.SetWeightTypeFromIndex(m_pType->currentIndex());
    const double factor = m_Material.GetDisplayFactor();
    m_Material.Peso = m_pWeight->GetValue() / (factor != 0 ? factor : 1.0);
}

void CDialMaterialProps::UpdateUnitLabel()
{
    m_pUnit->setText(QString::fromUtf8(m_Material.GetWeightUnitText().GetString()));
}

// The number in the edit stays as typed and is not converted; it is taken as a weight of the newly
// chosen type.
void CDialMaterialProps::OnSelchangeWeightType()
{
    ApplyControls();
    UpdateUnitLabel();
}

void CDialMaterialProps::OnOK()
{
    ApplyControls();
    // Names are compared in upper case, so "Balsa" and "balsa" count as the same; m_OtherNames
    // must hold its names in upper case for this. On a match the dialog stays open for another
    // name.
    CString upper = m_Material.Nome;
    upper.MakeUpper();
    if (m_OtherNames.Contains(upper))
    {
        AfxMessageBox("A Material with this name already exists.", MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
