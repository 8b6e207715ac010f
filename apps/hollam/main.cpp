#include "shell/HollamMain.h"

int main(int argc, char** argv)
{
    return RunHollam(argc, argv);
}
