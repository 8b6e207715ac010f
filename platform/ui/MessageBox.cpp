#include "platform/ui/MessageBox.h"

#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace
{
MessageBoxHandler g_handler;
CString g_caption;

int ShowDialog(const CString& text, UINT type)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        std::fprintf(stderr, "%s\n", text.GetString());
        return (type & 0xF) == MB_OK ? IDOK : IDCANCEL;
    }
    QMessageBox box;
    box.setWindowTitle(g_caption.ToQString());
    box.setText(text.ToQString());
    switch (type & 0xF0)
    {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button
    {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Button> buttons;
    switch (type & 0xF)
    {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Button& b : buttons)
        set |= b.button;
    box.setStandardButtons(set);
    size_t def = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].button);
    if (type & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Button& b : buttons)
        if (b.button == pressed)
            return b.answer;
    // Closed with Esc or the window's close box.
    return buttons.size() == 1 ? buttons[0].answer : ((type & 0xF) == MB_YESNO ? IDNO : IDCANCEL);
}
} // namespace

int AfxMessageBox(const char* text, UINT type)
{
    CString t(text);
    return g_handler ? g_handler(t, type) : ShowDialog(t, type);
}

int AfxMessageBox(UINT stringId, UINT type)
{
    return AfxMessageBox(LoadResString(stringId), type);
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    g_handler = std::move(handler);
}

void SetMessageBoxCaption(const char* caption)
{
    g_caption = caption;
}

CString GetMessageBoxCaption()
{
    return g_caption;
}
