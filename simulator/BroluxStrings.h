#pragma once
// The simulator's own English strings, put before the built-in table at start-up.
void InstallBroluxStrings();
