#pragma once
// What the print settings ask of the application: its printer choice. The application
// fills them at start-up; an empty one does nothing and reports failure.
#include "platform/afx/AfxTypes.h"

#include <functional>

class CPrinterSettingsRecord;
class QPrinter;

struct CPrintSeams
{
    // Makes the stored printer the application's printer; messages only with report 1.
    std::function<BOOL(const CPrinterSettingsRecord& wanted, BOOL report)> selectPrinter;
    // The print set-up dialog over the application's printer.
    std::function<void()> printSetup;
    // The application's printer defaults as a stored record; false when there are none.
    std::function<bool(CPrinterSettingsRecord* out)> getPrinterDefaults;
    // The printable width and height of the application's printer, millimetres; false
    // when no device context of it can be made.
    std::function<bool(double* width, double* height)> printablePage;
    // The application drops its printer choice and returns to the default printer.
    std::function<void()> resetPrinter;
};

CPrintSeams& PrintSeams();

// The stored record of a printer's settings, and the settings of a record put back.
void DeviceModeFromPrinter(const QPrinter& printer, CPrinterSettingsRecord* out);
void ApplyDeviceMode(const CPrinterSettingsRecord& record, QPrinter* printer);
