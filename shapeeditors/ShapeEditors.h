#pragma once
// Installs the shape editor dialogs into the seams the wizard pages call.
void InstallShapeEditorDialogs();
