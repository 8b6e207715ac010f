#pragma once
// Drives a shape editor's host dialog from a test fixture: a modal run with the editor
// painted once before the actions, the dialog's controls by id, and mouse events on the
// editor's viewport at world points.
#include "ModalRun.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <functional>
#include <memory>

template <class Dialog> class EditorDialogDriver
{
protected:
    INT_PTR RunOpen(std::function<void()> actions)
    {
        return RunModal(*dialog,
                        [this, actions]
                        {
                            QApplication::processEvents();
                            dialog->GetEditor()->viewport()->repaint();
                            actions();
                        });
    }
    QWidget* Item(int id) const { return dialog->GetDlgItem(id); }
    QString Text(int id) const { return qobject_cast<QLineEdit*>(Item(id))->text(); }
    void SetText(int id, const char* text) const { qobject_cast<QLineEdit*>(Item(id))->setText(text); }
    void Press(int id) const { qobject_cast<QPushButton*>(Item(id))->click(); }
    auto* editor() const { return dialog->GetEditor(); }
    QPoint Pixel(double x, double y) const
    {
        int px = 0, py = 0;
        editor()->WorldToClient(x, y, &px, &py);
        return {px, py};
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* vp = editor()->viewport();
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    void Click(QPoint p)
    {
        Move(p);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<Dialog> dialog;
};
