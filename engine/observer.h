// What an observer on the Earth sees: the observer's geocentric position on
// the rotating Earth, apparent magnitudes and elongations, and the times of
// rise, transit and set. Positions are in Gm.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"

// Given t in days from J2000.0 (UT) and the height h (Gm) above the
// ellipsoid, returns the observer's geocentric position p (Gm, equator of
// date), velocity per integration step v and the local vertical scaled by
// the equatorial radius u; writes run.LocalSiderealAngle (with the
// equation of the equinoxes during the jump or with Nutation on) and
// run.ObserverAccel. With Topocentric or Geocentric off, p, v and
// run.ObserverAccel are 0 and the angle is left as it was.
void ObserverPosition(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                      const FrameAngles& frame, Ext t, double h, double& px, double& py,
                      double& pz, double& vx, double& vy, double& vz, double& ux, double& uy,
                      double& uz);

// The observer's place at UT t in the frame `held` that the states are
// held in: ObserverPosition in `own`, the frame of the instant's own date
// (FrameAnglesOfDate, whose equation of the equinoxes it takes), carried
// through J2000 into held. The place then does not depend on how far the
// held frame's epoch lies from the instant. p, v and run.ObserverAccel are
// in held; u stays in own.
void ObserverInHeldFrame(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                         const FrameAngles& own, const FrameAngles& held, Ext t, double h,
                         double& px, double& py, double& pz, double& vx, double& vy, double& vz,
                         double& ux, double& uy, double& uz);

// Apparent magnitude of body k at B seen from O, with the Sun at S and the
// Moon at L (Gm): illuminated fraction, magnitude (at most 99.9), signed
// elongation from the Sun and from the Moon (degrees; the Moon's only with
// a Moon model and the graphic window or horizon output, else unchanged).
// H is the magnitude parameter; bodies whose radiusFlag is set use
// H + 5 log10(Delta) + K log10(r). With Planetocentric on run.ObserverPos is
// cleared first.
void ComputeMagnitude(const OptionFlags& opt, RunState& run, const BodyTable& bodies,
                      const ModelTables& model, std::span<const int32_t> radiusFlag, int32_t k,
                      const std::array<double, 3>& B, const std::array<double, 3>& O,
                      const std::array<double, 3>& S, const std::array<double, 3>& L, double H,
                      double& illum, double& mag, double& elong, double& moonElong, double K);

// Time of rise (kind 1), set (-1) or transit (0) of a body at P with
// velocity V (per day) at T (TT), from theta, the sidereal angle at T:
// two passes refine offset, the Earth's rotation angle from T to the event.
// Gives the time texts, and the azimuth (from the south through the west,
// "###.#  ") at rise or set, or the altitude ("###.##   ") at transit. A
// body that does not cross the horizon gives seven blanks in azText.
void RiseTransitSet(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                    const FrameAngles& frame, int32_t kind, Ext T, double dT, double tanLat,
                    const std::array<double, 3>& P, const std::array<double, 3>& V,
                    double theta, double hourAngle, double& offset, std::string& altText,
                    std::string& timeText, std::string& shortText, double corr, double sinLat,
                    double cosLat, std::string& azText, int32_t noTurn);
