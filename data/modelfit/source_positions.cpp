/*
 * Looks up where a body was at a given date in the ephemeris a model is compared with, and returns
 * it in Gm. Position turns the name into a body, then chooses by model number between the DE405
 * table and the DE431-derived files, and converts the units of each. FirstJd and LastJd make the
 * same choice by model, so a caller can stay within the covered dates.
 */
#include "data/modelfit/source_positions.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "data/ephemeris/de405_table.h"
#include "data/planetsets/swe_states.h"

namespace {

const std::map<std::string, Body>& Bodies() {
  static const std::map<std::string, Body> m{
      {"MERCURY", Body::Mercury}, {"VENUS", Body::Venus},     {"EARTH", Body::Earth},
      {"EMB", Body::EarthMoon},   {"MARS", Body::Mars},       {"JUPITER", Body::Jupiter},
      {"SATURN", Body::Saturn},   {"URANUS", Body::Uranus},   {"NEPTUNE", Body::Neptune},
      {"PLUTO", Body::Pluto},     {"MOON", Body::Moon},       {"CERES", Body::Ceres},
      {"PALLAS", Body::Pallas},   {"VESTA", Body::Vesta},     {"JUNO", Body::Juno}};
  return m;
}

}  // namespace

SourcePositions::SourcePositions(const std::string& sweFolder)
    : files_(std::make_unique<SweStates>(sweFolder)), de405_(std::make_unique<De405Table>()) {
  // A table that does not open is only noted here, so the models that use the other files still
  // work.
  has405_ = de405_->Open();
}

SourcePositions::~SourcePositions() = default;

bool SourcePositions::Has405() const { return has405_; }

double SourcePositions::FirstJd(int32_t model) const {
  return model >= 7 && model <= 9 ? de405_->FirstJd() : SweStates::kFirstJd;
}

double SourcePositions::LastJd(int32_t model) const {
  return model >= 7 && model <= 9 ? de405_->LastJd() : SweStates::kLastJd;
}

std::array<Ext, 3> SourcePositions::Position(int32_t model, const std::string& body, Ext jd) const {
  const auto it = Bodies().find(body);
  if (it == Bodies().end()) throw std::invalid_argument("no source for " + body);
  const Body b = it->second;
  // Ceres, Pallas and Vesta come from the files even for models 7 to 9. Juno is not excepted and
  // has no entry in the map below, so at() throws for it with these models.
  if (model >= 7 && model <= 9 && b != Body::Ceres && b != Body::Pallas && b != Body::Vesta) {
    static const std::map<Body, De405Table::Body> jpl{
        {Body::Mercury, De405Table::Mercury}, {Body::Venus, De405Table::Venus},
        {Body::Earth, De405Table::Earth},     {Body::EarthMoon, De405Table::EarthMoonBarycentre},
        {Body::Mars, De405Table::Mars},       {Body::Jupiter, De405Table::Jupiter},
        {Body::Saturn, De405Table::Saturn},   {Body::Uranus, De405Table::Uranus},
        {Body::Neptune, De405Table::Neptune}, {Body::Pluto, De405Table::Pluto},
        {Body::Moon, De405Table::Moon}};
    long double p[3], v[3], s[3] = {0, 0, 0};
    // The Sun's position is subtracted to make the planets heliocentric. For the Moon the second
    // call is skipped and s stays zero, which leaves its position geocentric.
    if (!de405_->State(jpl.at(b), jd, p, v) || (b != Body::Moon && !de405_->State(De405Table::Sun, jd, s, v)))
      throw std::out_of_range("DE405 does not cover JD " + std::to_string(static_cast<double>(jd)));
    // From km to Gm: 149597870.7 km becomes 149.5978707.
    return {(p[0] - s[0]) * 1e-6L, (p[1] - s[1]) * 1e-6L, (p[2] - s[2]) * 1e-6L};
  }
  const std::array<double, 6> a = files_->StateAu(b, static_cast<double>(jd));
  // The astronomical unit in Gm. Only the first three of the six values, the position, are used.
  const Ext au = 149.5978707L;
  return {a[0] * au, a[1] * au, a[2] * au};
}
