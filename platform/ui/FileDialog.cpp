#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace
{
FileChooserHandler g_chooser;
}

void SetFileChooserHandler(FileChooserHandler handler)
{
    g_chooser = std::move(handler);
}

CString QtNameFilters(const char* filter)
{
    // Pairs of label and pattern; the labels carry the patterns in brackets already.
    const QStringList parts = QString::fromUtf8(filter ? filter : "").split('|');
    QStringList labels;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            labels << parts[i];
    return CString(labels.join(";;").toUtf8().constData());
}

bool AfxChooseOpenFile(CString* path, const char* filter)
{
    if (g_chooser)
        return g_chooser(path, CString(filter ? filter : ""));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString chosen = QFileDialog::getOpenFileName(nullptr, QString(), path->ToQString(),
                                                        QtNameFilters(filter).ToQString());
    if (chosen.isEmpty())
        return false;
    *path = CString(chosen.toUtf8().constData());
    return true;
}
