// A small star catalogue for the graphic window's star layers: a few stars
// and deep-sky objects placed by direction, with names, designations,
// constellation labels, boundary points and colour tables whose every entry
// can be told apart (row and level are read back from the colour).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "output/graphic_coord.h"
#include "tests/output/graphic_fixture.h"

// The colour of star row c and level L in the test table: unique per entry.
inline platform::Rgb TestStarColour(int c, int L) {
  return platform::MakeRgb(10 + c, L + 128, 200);
}
inline platform::Rgb TestNebulaColour(int L) { return platform::MakeRgb(250, L + 128, 3); }

struct StarFixture : GraphicFixture {
  struct Entry {
    Vec3 dir;
    int key;               // brightness key (level at BrightnessOffset 0)
    int kind = 1000;       // distance code; negative: a deep-sky object
    int name = 0, desig = 0, cls = 0;
    int size = 0;
    int library = 0;
    int catalogueMag = 0;  // 40 V + 31
  };
  std::vector<Entry> entries;  // star numbers 1..
  std::vector<std::string> names{""}, desigs{""}, abbrevs;
  std::vector<int32_t> desigCodes{0};

  // Tables the spans point at.
  std::vector<int32_t> order, kind, label, library, dirCodeX, dirCodeY, dirCodeZ, motion;
  std::vector<int16_t> keys, catalogueMag;
  std::vector<uint8_t> size;
  std::vector<double> dirX, dirY, dirZ;
  std::array<int32_t, 512> start{};
  std::array<std::array<int32_t, 256>, 10> classColours{};
  std::array<int32_t, 256> nebulaColours{};
  std::vector<std::string> spectral;
  std::vector<int32_t> boundaryConstellation;
  std::vector<double> bX, bY, bZ;

  explicit StarFixture(int width = 720, int height = 432) : GraphicFixture(width, height) {
    for (int c = 0; c < 10; ++c)
      for (int L = -128; L <= 127; ++L) classColours[c][L + 128] = TestStarColour(c, L);
    for (int L = -128; L <= 127; ++L) nebulaColours[L + 128] = TestNebulaColour(L);
    for (int code = 0; code <= 80; ++code) spectral.push_back("S" + std::to_string(code % 10));
    abbrevs.assign(89, "   ");
    abbrevs[60] = "Ori";
    abbrevs[9] = "CMa";
    opt.StarsShown = -1;
  }

  int AddName(const std::string& n) {
    std::string t = n;
    t.resize(16, ' ');
    names.push_back(t);
    return static_cast<int>(names.size()) - 1;
  }
  // A designation right-aligned in 16 characters, its constellation code
  // read from its last three characters.
  int AddDesignation(const std::string& d) {
    std::string t = std::string(16 - d.size(), ' ') + d;
    desigs.push_back(t);
    int32_t code = 0;
    for (int k = 0; k < 3; ++k) code += static_cast<unsigned char>(t[13 + k]) << (8 * k);
    desigCodes.push_back(code);
    return static_cast<int>(desigs.size()) - 1;
  }
  int Add(const Entry& e) {
    entries.push_back(e);
    return static_cast<int>(entries.size());
  }

  // Makes the tables and the brightness index (faintest first) and points
  // the sky objects at them.
  void Connect() {
    const size_t n = entries.size();
    order.assign(n + 2, 0);
    keys.assign(n + 2, 0);
    kind.assign(n + 2, 0);
    label.assign(n + 2, 0);
    library.assign(n + 2, 0);
    catalogueMag.assign(n + 2, 0);
    size.assign(n + 2, 0);
    dirX.assign(n + 2, 0);
    dirY.assign(n + 2, 0);
    dirZ.assign(n + 2, 0);
    dirCodeX.assign(n + 2, 0);
    dirCodeY.assign(n + 2, 0);
    dirCodeZ.assign(n + 2, 0);
    motion.assign(n + 2, 0);
    std::vector<int> idx;
    for (size_t j = 1; j <= n; ++j) {
      const Entry& e = entries[j - 1];
      idx.push_back(static_cast<int>(j));
      kind[j] = e.kind;
      label[j] = e.name * 2097152 + e.cls * 8192 + e.desig;
      library[j] = e.library != 0 ? e.library : static_cast<int>(1000 + j);
      catalogueMag[j] = static_cast<int16_t>(e.catalogueMag);
      size[j] = static_cast<uint8_t>(e.size);
      const Vec3 u = Unit(e.dir[0], e.dir[1], e.dir[2]);
      dirX[j] = u[0];
      dirY[j] = u[1];
      dirZ[j] = u[2];
      dirCodeX[j] = static_cast<int32_t>(std::lround(u[0] * 2e9));
      dirCodeY[j] = static_cast<int32_t>(std::lround(u[1] * 2e9));
      dirCodeZ[j] = static_cast<int32_t>(std::lround(u[2] * 2e9));
    }
    std::stable_sort(idx.begin(), idx.end(),
                     [&](int a, int b) { return entries[a - 1].key > entries[b - 1].key; });
    for (size_t p = 1; p <= n; ++p) {
      order[p] = idx[p - 1];
      keys[p] = static_cast<int16_t>(entries[idx[p - 1] - 1].key);
    }
    int32_t p = 1;
    for (int k = 511; k >= 0; --k) {
      while (p <= static_cast<int32_t>(n) && keys[p] > k) ++p;
      start[k] = p;
    }
    SkyObjects& s = g.Sky;
    s.StarCount = static_cast<int32_t>(n);
    s.StarOrder = order;
    s.MagnitudeStartIndex = start;
    s.StarMagCode = keys;
    s.StarDirX = dirX;
    s.StarDirY = dirY;
    s.StarDirZ = dirZ;
    s.StarKindValue = kind;
    s.StarLabelCode = label;
    s.StarSizeCode = size;
    s.StarLibraryNumber = library;
    s.StarCatalogMag = catalogueMag;
    s.StarCatalogDirX = dirCodeX;
    s.StarCatalogDirY = dirCodeY;
    s.StarCatalogDirZ = dirCodeZ;
    s.StarMotionX = s.StarMotionY = s.StarMotionZ = motion;
    s.StarNameText = names;
    s.StarDesignationText = desigs;
    s.DesignationConstellation = desigCodes;
    s.ConstellationAbbrev = abbrevs;
    s.StarClassColors = &classColours;
    s.NebulaColors = &nebulaColours;
    s.SpectralTypeText = spectral;
    s.BoundaryPointCount = static_cast<int32_t>(boundaryConstellation.size()) - 1;
    s.BoundaryConstellation = boundaryConstellation;
    s.BoundaryDirX = bX;
    s.BoundaryDirY = bY;
    s.BoundaryDirZ = bZ;
    if (g.StarViewX.size() < n + 2) {
      g.StarViewX.resize(n + 2);
      g.StarViewY.resize(n + 2);
      g.StarScreenX.resize(n + 2, -16);
      g.StarScreenY.resize(n + 2, -16);
    }
  }

  // Boundary points (entry 0 a blank), each of a constellation.
  void AddBoundaryPoint(int constellation, const Vec3& dir) {
    if (boundaryConstellation.empty()) {
      boundaryConstellation.push_back(0);
      bX.push_back(0);
      bY.push_back(0);
      bZ.push_back(0);
    }
    const Vec3 u = Unit(dir[0], dir[1], dir[2]);
    boundaryConstellation.push_back(constellation);
    bX.push_back(u[0]);
    bY.push_back(u[1]);
    bZ.push_back(u[2]);
  }
};

inline platform::Rgb PixelAt(int x, int y) { return platform::Graphics().canvas().Pixel(x, y); }
