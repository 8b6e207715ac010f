#pragma once
// The whole life of the Hollam process: the application object's start-up, the message
// loop and the exit. main() only calls this.
int RunHollam(int argc, char** argv);
