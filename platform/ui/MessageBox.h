#pragma once
// Message boxes and questions go through this one function, so that a test can answer and
// record them and model code never builds a widget itself.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>

// Buttons and icons, as the window system numbers them.
enum : UINT
{
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_TOPMOST = 0x40000,
};

// Answers.
enum : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Shows the text with the program title as caption and returns the button pressed.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// The same with the text of a string of the string table.
int AfxMessageBox(UINT stringId, UINT type = MB_OK);

// Replaces the dialog (for tests and for programs without a display); an empty function
// restores the real one. The handler gets the text and type and returns the answer.
using MessageBoxHandler = std::function<int(const CString& text, UINT type)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// Caption of the message boxes.
void SetMessageBoxCaption(const char* caption);
CString GetMessageBoxCaption();
