#pragma once
// CCustomizeDialog: the Customize dialog of a toolbar. The buttons of the recorded set that
// are not on the bar stand on the left, the bar's buttons on the right; adding, removing,
// moving and "Reset" change the bar at once. Below them the "Text options:" row picks the
// text option of the bar. Control ids stay numeric (1000 for the text options list).
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QObject>

#include "platform/afx/AfxTypes.h"

#include <QDialog>

class CToolBarEx;
class QComboBox;
class QListWidget;
class QPushButton;

class CCustomizeDialog : public QDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_TEXT_OPTIONS = 1000,
        IDC_AVAILABLE = 201,
        IDC_CURRENT = 202,
        IDC_ADD = 203,
        IDC_REMOVE = 204,
        IDC_MOVE_UP = 205,
        IDC_MOVE_DOWN = 206,
        IDC_RESET = 207,
        IDC_CLOSE = 208,
    };

    explicit CCustomizeDialog(CToolBarEx* bar, QWidget* parent = nullptr);

    QListWidget* Available() const { return m_pAvailable; }
    QListWidget* Current() const { return m_pCurrent; }
    QComboBox* TextOptions() const { return m_pTextOptions; }

    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int step);
    void Reset();

private:
    void Fill();
    void UpdateButtons();

    CToolBarEx* m_pBar;
    QListWidget* m_pAvailable = nullptr;
    QListWidget* m_pCurrent = nullptr;
    QComboBox* m_pTextOptions = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pUp = nullptr;
    QPushButton* m_pDown = nullptr;
};
