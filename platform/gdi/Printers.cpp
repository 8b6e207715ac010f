/*
 * Answers whether a default printer exists, asking Qt afresh on each call.
 */
#include "platform/gdi/Printers.h"

#include <QPrinterInfo>

bool HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}
