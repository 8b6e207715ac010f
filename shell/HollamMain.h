#pragma once
// The whole life of the Hollam process: the application object's start-up, the message
// loop and the exit. main() only calls this.
int RunHollam(int argc, char** argv);

// The dialogs and wizards that the model and the editors open through their seams, as the
// start-up installs them before the application object exists.
void InstallProgramDialogs();
