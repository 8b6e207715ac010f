/*
 * Registers the drawing seam first, then hands over to RunHollam, whose result is the exit code.
 */
#include "dxf/DxfImport.h"
#include "shell/HollamMain.h"

int main(int argc, char** argv)
{
    DxfRegisterDrawingSeam();
    return RunHollam(argc, argv);
}
