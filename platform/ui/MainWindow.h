#pragma once
// The application's main window, as the application object sets it; null before the frame
// exists. Progress windows and the splash act on it.
class QWidget;

QWidget* AfxGetMainWnd();
void AfxSetMainWnd(QWidget* window);
