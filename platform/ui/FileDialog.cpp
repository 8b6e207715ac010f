#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace
{
FileChooserHandler g_chooser;
FileChooserHandler g_saveChooser;
} // namespace

void SetSaveFileChooserHandler(FileChooserHandler handler)
{
    g_saveChooser = std::move(handler);
}

bool AfxChooseSaveFile(CString* path, const char* filter, const char* defaultExtension)
{
    if (g_saveChooser)
        return g_saveChooser(path, CString(filter ? filter : ""));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // The Qt dialog asks before it overwrites a file.
    QFileDialog dialog(nullptr, QString(), path->ToQString(), QtNameFilters(filter).ToQString());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QString suffix = QString::fromUtf8(defaultExtension ? defaultExtension : "");
    while (suffix.startsWith('*') || suffix.startsWith('.'))
        suffix.remove(0, 1);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *path = CString(dialog.selectedFiles().front().toUtf8().constData());
    return true;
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
