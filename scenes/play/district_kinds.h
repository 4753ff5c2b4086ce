#pragma once
// One builder per kind of district: each fills the four quadrants of a district with its buildings
// and props. Streets, pavements, lamps, markers and start points are common to all (city.cpp).
#include "scenes/play/district_layout.h"

namespace precinct {

void buildDowntownDistrict(DistrictBuild& d);     // towers with low annexes, parked cars
void buildResidentialDistrict(DistrictBuild& d);  // houses with roofs, gardens and trees
void buildIndustrialDistrict(DistrictBuild& d);   // warehouses, containers, barrels and crates
void buildMarketDistrict(DistrictBuild& d);       // a plaza with a fountain, rows of shops

void buildDistrictOfKind(DistrictKind kind, DistrictBuild& d);

}  // namespace precinct
