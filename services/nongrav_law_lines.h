// The lines of the non-gravitational law A (r/r_o)^-m [1 + b (r/r_o)^n]^-k in
// the orbit-fit programs' configuration file "TULIK.CFG", which the main
// program reads as well: the label of each constant and the values it may
// take, so that both programs take and refuse the same values.
#pragma once

struct NonGravLawLine {
  const char* label;   // as written in the file
  double least, most;  // the values taken
};

// r_o, m, b, n, k, then A, in file order.
inline constexpr NonGravLawLine kNonGravLawLines[6] = {
    // The distance (AU) at which the law turns from its near to its far slope.
    {"r_o (default is 2.808)", 0.01, 1000},
    // The exponents: the law falls off with the distance.
    {"m (default is 2.15)", 0, 100},
    // b below 0 would make the bracket negative far from the Sun.
    {"b (default is 1)", 0, 1000},
    {"n (default is 5.093)", 0, 100},
    {"k (default is 4.6142)", 0, 100},
    // The scale that makes the law 1 at 1 AU; 0 stands for the default.
    {"A in non-g law above (default is 0.111262)", 0, 1000},
};
