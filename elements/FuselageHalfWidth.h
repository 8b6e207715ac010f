#pragma once
// The half width of the fuselage over a wing root, shared by the wing slots, the fairings and
// the lateral sides.
class CProgetto;

// The mean half width of the formers standing within [noseX, noseX + chord], else that of the
// former nearest to mid-chord (the first of equal ones); 0 without formers.
double GetFuselageHalfWidth(const CProgetto& project, double noseX, double chord);
