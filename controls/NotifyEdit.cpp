/*
 * Puts a derived class's filter hooks in front of QLineEdit's own input handling. A key goes first
 * to StepKey, then to the paste shortcut, then character by character to FilterChar and AfterChar.
 * Where FiltersPaste is true, the shortcut, the context menu and the middle button insert the text
 * first and then call AfterPaste to clean it up.
 */
#include "controls/NotifyEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

CNotifyEdit::CNotifyEdit(QWidget* parent) : QLineEdit(parent) {}

void CNotifyEdit::Paste()
{
    paste();
    if (FiltersPaste())
        AfterPaste();
}

void CNotifyEdit::keyPressEvent(QKeyEvent* event)
{
    if (StepKey(event->key()))
    {
        event->accept();
        return;
    }
    if (event == QKeySequence::Paste && FiltersPaste())
    {
        if (!isReadOnly())
            Paste();
        // Accepted for a read-only edit too, so the base class never runs its own unfiltered
        // paste.
        event->accept();
        return;
    }
    const QString text = event->text();
    // Delete brings no typed character, whatever text the keyboard layer attaches to it.
    if (text.isEmpty() || event->key() == Qt::Key_Delete)
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every character is its own WM_CHAR; control characters (Backspace, Ctrl+C) go to the
    // edit whatever the filter says of printable ones.
    const QList<uint> chars = text.toUcs4();
    // Code points are counted, so a character made of two UTF-16 units still takes this path.
    if (chars.size() == 1)
    {
        if (chars[0] < 32 || FilterChar(chars[0]))
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        // Backspace has code 8 and gets here as well, so a derived class can re-format after it.
        AfterChar();
        return;
    }
    QString passed;
    for (uint ch : chars)
    {
        if (ch >= 32 && FilterChar(ch))
            passed += QString::fromUcs4(reinterpret_cast<const char32_t*>(&ch), 1);
        AfterChar();
    }
    if (!passed.isEmpty() && !isReadOnly())
        insert(passed);
    event->accept();
}

void CNotifyEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (FiltersPaste())
    {
        for (QAction* action : menu->actions())
        {
            if (action->objectName() == QLatin1String("edit-paste"))
            {
                // Without this the standard action would still paste by itself, and the text would
                // go in twice.
                disconnect(action, nullptr, this, nullptr);
                connect(action, &QAction::triggered, this, [this] { Paste(); });
            }
        }
    }
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CNotifyEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The selection paste of the middle button is a paste too.
    if (event->button() == Qt::MiddleButton && FiltersPaste())
    {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection() && !isReadOnly())
        {
            insert(clipboard->text(QClipboard::Selection));
            AfterPaste();
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
