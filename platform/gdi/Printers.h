#pragma once
// The system's printers as the drawing code asks about them.

// True when the system names a default printer.
bool HasDefaultPrinter();
