/*
 * Gives the graphic window's sky object access to the star catalogue, the boundary points and the
 * colour and text tables that the main program holds. The vectors are passed as views of their
 * storage, so one call costs little however many stars are loaded, and the catalogue stays the
 * owner.
 */
#include "core/graphic_stars.h"

#include "core/main_program.h"

namespace {

// The span holds only an address and a length, so it dangles once the vector reallocates or is
// destroyed.
template <class T>
std::span<const T> View(const std::vector<T>& v) {
  return {v.data(), v.size()};
}

}  // namespace

void ConnectSkyObjects(MainProgram& m) {
  const StarCatalog& s = m.Stars;
  SkyObjects& o = m.Graphic.Sky;
  // While IndexBuilt is unset the count is given as 0, however many stars are loaded; the views
  // below are set all the same.
  o.StarCount = s.IndexBuilt ? s.StarCount : 0;
  o.StarOrder = View(s.StarOrder);
  o.MagnitudeStartIndex = {s.MagnitudeStart.data(), s.MagnitudeStart.size()};
  // The drawing reads the brightness key of each drawing position.
  o.StarMagCode = View(s.StarSortKey);
  o.StarDirX = View(s.StarDirX);
  o.StarDirY = View(s.StarDirY);
  o.StarDirZ = View(s.StarDirZ);
  o.BoundaryPointCount = s.BoundaryPointCount;
  o.BoundaryDirX = View(s.BoundaryDirX);
  o.BoundaryDirY = View(s.BoundaryDirY);
  o.BoundaryDirZ = View(s.BoundaryDirZ);

  o.StarKindValue = View(s.StarDistCode);
  o.StarLabelCode = View(s.StarInfoWord);
  o.StarSizeCode = View(s.StarScaleCode);
  o.StarLibraryNumber = View(s.StarRecordNumber);
  // The catalogue's StarMagCode goes under this name because the sky object's own StarMagCode
  // already holds the sort keys.
  o.StarCatalogMag = View(s.StarMagCode);
  o.StarCatalogDirX = View(s.StarIntX);
  o.StarCatalogDirY = View(s.StarIntY);
  o.StarCatalogDirZ = View(s.StarIntZ);
  o.StarMotionX = View(s.StarRateX);
  o.StarMotionY = View(s.StarRateY);
  o.StarMotionZ = View(s.StarRateZ);
  o.StarNameText = View(s.StarNames);
  o.StarDesignationText = View(s.StarDesigs);
  o.DesignationConstellation = View(s.StarDesigIndex);
  o.BoundaryConstellation = View(s.BoundaryConstellation);
  o.ConstellationAbbrev = View(s.ConstellationLabels);

  // These two are plain addresses inside m.Constants, so they stay good only as long as m itself
  // stays in place.
  o.StarClassColors = &m.Constants.StarClassColors;
  o.NebulaColors = &m.Constants.HighlightColors;
  o.SpectralTypeText = {m.Constants.SpectralCodes.data(), m.Constants.SpectralCodes.size()};
  o.ImgFolder = m.Folders.ImgFolder;
}
