// Covariances of asteroid orbits for the clone files: read from JPL small-
// body database records (JSON, as the database's query service returns them),
// turned into the library's element set (a, e, i, Node, w, M) with the
// Jacobian of the conversion, and carried to the library's epoch with the
// Jacobian of the suite's own integration.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/libraries/minor_body_sources.h"

using Matrix6 = std::array<std::array<double, 6>, 6>;

// Parameter order of the library: a (AU), e, i, Node, w, M (degrees).
enum LibraryParameter { kParamA, kParamE, kParamI, kParamNode, kParamW, kParamM };

struct SbdbOrbit {
  bool Asteroid = true;           // false for a comet's record
  AsteroidSource Elements;        // the orbit at its epoch, with number, name, H, size
  double CovarianceEpochJd = 0;
  AsteroidSource CovarianceElements;  // the elements the covariance belongs to
  Matrix6 Covariance{};           // in the library's parameters at CovarianceEpochJd
};

// Reads a record. Throws when it cannot be read or holds no orbit or
// covariance.
SbdbOrbit ReadSbdbOrbit(const std::string& path);

// The Jacobian d(a, e, i, Node, w, M) / d(e, q, tp, Node, w, i) of elements
// given with perihelion distance q (AU) and time tp (Julian Date) at the
// epoch (Julian Date); M in degrees. Gauss's constant gives the mean motion.
Matrix6 PerihelionToLibraryJacobian(double e, double q, double tp, double epochJd);

// J C J'.
Matrix6 Transform(const Matrix6& J, const Matrix6& C);
// The lower Cholesky factor of a positive definite matrix; false when it is
// not positive definite.
bool Cholesky(const Matrix6& C, Matrix6& L);
// The inverse of a positive definite matrix through its Cholesky factor.
bool InverseOfPositive(const Matrix6& C, Matrix6& inverse);

// Position uncertainties of the library's uncertainty fields: at the epoch,
// a (km) times the standard deviation of the mean longitude (M + w + Node),
// and its growth per year from the uncertainty of the mean motion. Both at
// least 1 km.
void UncertaintyOfCovariance(const Matrix6& C, double a, double& atEpochKm, double& perYearKm);
