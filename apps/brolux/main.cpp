/*
 * Hands the command line to RunBrolux and returns its result as the exit code.
 */
#include "simulator/BroluxApp.h"

int main(int argc, char** argv)
{
    return RunBrolux(argc, argv);
}
