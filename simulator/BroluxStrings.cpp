/*
 * Registers the table compiled in from brolux.inc, with its count taken from the array itself.
 */
#include "simulator/BroluxStrings.h"

#include "platform/ui/StringTable.h"

namespace
{
const ProgramString kBroluxStrings[] = {
#include "resources/strings/brolux.inc"
};
} // namespace

void InstallBroluxStrings()
{
    InstallProgramStrings(kBroluxStrings, sizeof kBroluxStrings / sizeof kBroluxStrings[0]);
}
