#pragma once
// The status line and percentage bar that every progress window shows.
#include <QString>

class QLabel;
class QProgressBar;
class QVBoxLayout;
class QWidget;

struct ProgressRows
{
    QLabel* status = nullptr;
    QProgressBar* bar = nullptr;
};

// Adds the status label and a 0..100 bar at 0 to box, with their control ids.
ProgressRows AddProgressRows(QWidget* owner, QVBoxLayout* box, const QString& status, int statusId,
                             int progressId);
