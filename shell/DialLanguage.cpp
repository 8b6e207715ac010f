/*
 * Shows one combo box whose row number DDX_CBIndex exchanges with m_nIndex.
 */
#include "shell/DialLanguage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDialLanguage::CDialLanguage(QWidget* pParentWnd) : CDialog(680, pParentWnd)
{
    setWindowTitle(QStringLiteral("Language"));
    auto* box = new QVBoxLayout(this);
    auto* combo = new QComboBox(this);
    SetDlgCtrlID(combo, IDC_LANGUAGE);
    // The position is the code: English is entry 1, the initial m_nIndex. Inserting or reordering
    // names would shift the codes, so a new one belongs at the end.
    for (const char* name : {"Italiano", "English", "Deutsch", "Francais", "Espanol", "Português"})
        combo->addItem(QString::fromUtf8(name));
    combo->setMinimumWidth(240);
    box->addWidget(combo);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

void CDialLanguage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_LANGUAGE, m_nIndex);
}
