/*
 * Creates a label with a progress bar below it and returns plain pointers to both; owner is their
 * Qt parent and deletes them, so the pointers must not outlive it.
 */
#include "controls/ProgressRows.h"

#include "platform/ui/Dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressRows AddProgressRows(QWidget* owner, QVBoxLayout* box, const QString& status, int statusId,
                             int progressId)
{
    ProgressRows rows;
    rows.status = new QLabel(status, owner);
    CDialog::SetDlgCtrlID(rows.status, statusId);
    box->addWidget(rows.status);
    rows.bar = new QProgressBar(owner);
    CDialog::SetDlgCtrlID(rows.bar, progressId);
    rows.bar->setRange(0, 100);
    rows.bar->setValue(0);
    box->addWidget(rows.bar);
    return rows;
}
