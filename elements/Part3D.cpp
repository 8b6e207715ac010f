#include "elements/Part3D.h"

void CPart3D::ComputeVertexNormals() {}
