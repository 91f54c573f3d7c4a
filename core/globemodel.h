// A generated globe model: a sphere of radius GLOBE_RADIUS divided into
// lon_segments × lat_bands faces (quadrilaterals, triangles at the poles),
// corners counter-clockwise seen from outside, vertices numbered from 0.
// Used where no model file is at hand.
#pragma once

#include "core/state.h"

// Fills GlobeMesh-like tables (header rows included). False, and the mesh
// left empty, when the model would exceed GLOBE_CAPACITY rows or the
// division is smaller than 3 × 2.
bool FillUvSphere(GlobeMeshT &mesh, int lon_segments, int lat_bands);
