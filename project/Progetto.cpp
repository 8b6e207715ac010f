#include "project/Progetto.h"

CProgetto::CProgetto()
{
    Formers.Owner = this;
    FormersAngled.Owner = this;
}
