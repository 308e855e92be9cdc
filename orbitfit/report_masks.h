// The number masks and names the fit report, its run files and logs share.
#pragma once

namespace report_masks {

inline constexpr const char* kE = "##.########^^^^ ";            // parameters
inline constexpr const char* kA = "###.######## ";               // elements
inline constexpr const char* kB = "####.######### ";             // elements in the log
inline constexpr const char* kL = "########.######## ";          // elements in the log
inline constexpr const char* kS = "##.##^^^^";                   // errors
inline constexpr const char* kV = "#######.##### ";              // period and perihelion time
inline constexpr const char* kF = "##.#################^^^^ ";   // states and elements in files
inline constexpr const char* kN = "##.########^^^^ ";            // non-gravitational values
inline constexpr const char* kCV = "##.##^^^^ ";                 // covariances (CovMat.DAT)
inline constexpr const char* kCR = "##.###    ";                 // correlations (CovMat.DAT)
inline constexpr const char* kXV = "##.###############^^^^ ";    // covariances (CovarExt.dat)
inline constexpr const char* kXR = "##.###############     ";    // correlations (CovarExt.dat)
inline constexpr const char* kD1 = "             ##.##^^^^ ";    // log: corrections, state form
inline constexpr const char* kD2 = "     ##.##^^^^ ";            // log: corrections, elements

// 1..6: names of the elements and of the state components.
inline constexpr const char* kElementNames[7] = {"", "Eccentricity", "Inclination ", "Arg.of Perih",
                                                 "Long of Node", "Semimaj.Axis", "Mean Anomaly"};
inline constexpr const char* kStateNames[7] = {"", "X0 ", "Y0 ", "Z0 ", "Vx0", "Vy0", "Vz0"};

}  // namespace report_masks
