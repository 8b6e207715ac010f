#include "shell/ShellSeams.h"

CShellSeams& ShellSeams()
{
    static CShellSeams seams;
    return seams;
}
