// The graphic window's state: the layout of the graphic area beside the
// console, the field and axes of the view, the switches of the graphic menu,
// the per-body and per-frame tables that the view coordinates fill and the
// drawing reads, and what the drawing keeps from one frame to the next.
// The main program owns one GraphicState and hands it to every graphic
// routine together with its shared tables.
//
// The switches that the text option menu shares with the graphic window stay
// in OptionFlags: StarsShown (the stars), GridMode (the grid kind: 0 off, 1
// equatorial, 2 ecliptic, 3 hour angle, -1 horizon; in orthogonal views -1 is
// the scale grid), GridLabels, ContinuousMotion, ResetViewAxis, DirectionalView
// (the orthogonal view turned toward OrientedBody), PickedBodyView (the view
// follows TrackedBody), ProperMotionOff and MeanPlane.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/vec3.h"
#include "output/frame_labels.h"
#include "output/graphic_menu_hooks.h"
#include "output/sky_grid.h"

// The catalogue objects of the sky views as the view coordinates read them:
// star numbers in drawing order (positions 1..StarCount, faintest first) with
// the first position of each brightness level, the stars' current unit
// directions, and the constellation boundary points 1..BoundaryPointCount.
// The catalogue's own fields for the drawing, the star panel and the
// searches by name: kind (negative for a deep-sky object), label code (name
// index x 2097152 + class code x 8192 + designation index), size, library
// number, catalogue magnitude, coded direction and motion, the name and
// designation texts with the constellation code of each designation, the
// constellation of each boundary point with the abbreviations, and the
// colour and spectral-type tables. Empty spans and zero counts when no star
// library is loaded.
struct SkyObjects {
  int32_t StarCount = 0;
  std::span<const int32_t> StarOrder;
  std::span<const int32_t> MagnitudeStartIndex;
  std::span<const int16_t> StarMagCode;  // brightness key per drawing position
  std::span<const double> StarDirX, StarDirY, StarDirZ;
  int32_t BoundaryPointCount = 0;
  std::span<const double> BoundaryDirX, BoundaryDirY, BoundaryDirZ;

  // Per catalogue entry (star number 1..StarCount).
  std::span<const int32_t> StarKindValue;      // |value|: distance in 0.001 pc
  std::span<const int32_t> StarLabelCode;
  std::span<const uint8_t> StarSizeCode;       // deep-sky object: size in 10"
  std::span<const int32_t> StarLibraryNumber;
  std::span<const int16_t> StarCatalogMag;     // MOD 1024: 40 V + 31
  std::span<const int32_t> StarCatalogDirX, StarCatalogDirY, StarCatalogDirZ;  // unit x 2e9
  std::span<const int32_t> StarMotionX, StarMotionY, StarMotionZ;  // 2.5e-14 per day
  // Names 1..StarNameCount and designations 1..StarDesigCount (16
  // characters, entry 0 empty), the constellation code of each designation
  // (its last three characters read as a little-endian number).
  std::span<const std::string> StarNameText, StarDesignationText;
  std::span<const int32_t> DesignationConstellation;
  // Constellation number of each boundary point, abbreviations 1..88.
  std::span<const int32_t> BoundaryConstellation;
  std::span<const std::string> ConstellationAbbrev;
  // Star colours by row 0..9 and level -128..127 (at level + 128), the
  // deep-sky colours by level, the spectral types by class code 0..80.
  const std::array<std::array<int32_t, 256>, 10>* StarClassColors = nullptr;
  const std::array<int32_t, 256>* NebulaColors = nullptr;
  std::span<const std::string> SpectralTypeText;
  std::string ImgFolder;  // the deep-sky pictures "<name>.RLE"
};

struct GraphicState {
  // Console layout of the graphic area (SetupGraphicWindow): cells of the
  // area, the first column of the graphic menu, the area in pixels.
  int32_t GfxCols = 88, GfxRows = 26, MenuColumn = 90;
  // The screen's columns and rows that the set-up fitted the console to
  // (a resized terminal is followed by a new set-up).
  int32_t FittedColumns = 0, FittedRows = 0;
  int32_t AreaWidth = 0, AreaHeight = 0;
  int32_t ToolBarHidden = 0;
  double WindowAspect = 0;      // height over width of the area
  int32_t GraphicFontSize = 8;
  int32_t GraphicFontColor = 0x00FFFF;  // yellow; black with BWMap

  // Field of the view: half-width and half-height (radians in sky views, Gm
  // in orthogonal views), the field of zoom step 0 and the zoom steps.
  double FieldHalfWidth = 3.14159265358979323846, FieldHalfHeight = 1.57079632679489661923;
  double ReferenceField = 1.57079632679489661923;
  int32_t ZoomSteps = 0;

  // Switches of the graphic menu (-1 on, 0 off, or the values listed).
  int32_t FullScreen = 0, BWMap = 0;
  int32_t Trace = 0;         // 0 off, 1 frames kept, -2 joined paths, -1 paths with marks
  int32_t PlanetSize = 0;    // -1 small, 0 medium, 1 large
  int32_t PlanetNames = -1;
  int32_t SouthUp = 0, MarkBodies = 0, ConstellationBoundaries = 0;
  int32_t ViewPanned = 0;    // the view axis was moved by the user
  int32_t TrackedBody = 0;   // the body the view follows (PickedBodyView)
  std::string TrackedName;   // its name and place when the view began to follow it
  int32_t TrackedNameIndex = -1;
  int32_t OrbitPlane = 0;    // body whose orbit plane is the view plane, 0 none
  int32_t SwitchYZ = 0, OrientedBody = 0;
  int32_t BrightnessOffset = 0, BrightnessStep = 0;
  int32_t ClockLock = 0, StarColors = 0, StarNames = 0, StarDesignations = 0;
  int32_t ConstellationLabels = 0, Nebulae = 0, NebulaNames = 0;
  double StarLimitShown = 0;  // the catalogue's limiting magnitude on the Stars line
  int32_t FrameRotated = 0;
  double FrameRotationX = 0, FrameRotationY = 0, FrameRotationZ = 0;  // degrees

  // Axes: the view axis (sky views: unit vector of the field centre;
  // orthogonal views: the display point at the centre, Gm), the local
  // vertical, the pole of the grid and the custom axis of a panned horizon
  // view, and the zenith turn of the last frame.
  Vec3 ViewAxis{1, 0, 0};
  Vec3 ZenithAxis{0, 0, 1}, GridPole{0, 0, 1}, HorizonAxis{0, 0, 1};
  double ZenithRotationCos = 1, ZenithRotationSin = 0;

  // Values of the frame that the run loop copies in before GraphicCoord,
  // and the obliquity of the display frame's equinox (cosine, sine) that
  // the output frame used or would use for the ecliptic.
  double DisplayObliquityCos = 0.917482062069181825744, DisplayObliquitySin = 0.397777155931913701597;
  double LocalSiderealTime = 0;
  double ObliquitySin2006 = 0.397776969882123650989, ObliquityCos2006 = 0.917482142731615291396;
  std::array<double, 4> MeanPlaneRotation{1, 0, 1, 0}, OrbitPlaneRotation{1, 0, 1, 0};
  int32_t StepDirection = 1;

  SkyGrid Grid;
  SkyObjects Sky;

  // Written by GraphicCoord for the status line and the star layers.
  int32_t FirstStarIndex = 1, ShownStarCount = 0;
  std::vector<int32_t> BoundaryViewX, BoundaryViewY;  // units of 1/200000000 radian

  // Per body (0..Capacity + 2): display-frame positions (Gm), the view
  // tables of the frame, the unit direction from the centre body (sky
  // views) and the pixel where the body was drawn.
  std::vector<double> DisplayPosX, DisplayPosY, DisplayPosZ;
  std::vector<double> ViewPosX, ViewPosY, ApparentRadius, LimbX, LimbY, LitFraction, Distance;
  std::vector<double> ViewX, ViewY, ViewZ;
  std::vector<int32_t> ScreenX, ScreenY;
  // The three magnitude values per body for the graphic menu.
  std::vector<float> MagnitudeShown, AngleShownA, AngleShownB;
  // Per star: view coordinates in units of 1/200000000 radian, and the
  // pixel where the star was drawn (-16 when it lay off the window).
  std::vector<int32_t> StarViewX, StarViewY;
  std::vector<int32_t> StarScreenX, StarScreenY;
  // The constellation whose boundary is highlighted (1..88) and the
  // constellation code whose stars are (as DesignationConstellation); 0 none.
  int32_t HighlightConstellation = 0, HighlightStarConstellation = 0;

  // Kept by the drawing between frames.
  int32_t TraceStarted = 0, TraceFrameCount = 0, NameFrameCount = 0;
  // The canvas's clearing count when a kept trace (Trace 1) last got its
  // bodies' names: they are written once on each cleared window.
  uint64_t TraceNamesAt = ~uint64_t{0};
  // The names written then, where they stand (written again over the
  // trace on its later frames).
  std::vector<FrameLabels::Placed> TraceNames;
  // The labels of the last frame: placed, drawn and left out.
  FrameLabels Labels;
  std::array<int32_t, 2> CollisionCountShown{0, 0};
  double LastDisplayTime = -1;
  std::vector<int32_t> DepthTag;
  std::vector<double> DepthKey;

  // Kept by the graphic menu between frames.
  int32_t PictureCount = 0;
  std::string PictureDate;  // the date text last written into a picture
  int32_t MenuIdle = 0;     // the previous call ended without a key
  int32_t CleanStart = -1;  // the next call starts with a cleared window
  double LastRefresh = 0;   // seconds timer of the last window refresh
  // The user is to be told (1), or was told (-1), that no window can be
  // shown.
  int32_t NoDisplayNoted = 0;
  // Frame recording: on, frames wanted and recorded, steps between frames,
  // the step counter, and the menu row of the AutoFrames line (where the
  // number of each picture is shown).
  int32_t Recording = 0, FramesWanted = 0, FramesRecorded = 0, FrameSeparation = 1;
  int32_t FrameStepCounter = -1, AutoFramesRow = 0, AutoFramesColumn = 0;
  int32_t MenuColumn2 = 0;  // the menu's second column, 0 when it has none
  std::vector<int32_t> FootRows;  // the rows the text under the picture took
  int32_t HelpRecord = 0;      // help page a right click on a menu line asked for
  int32_t ColourKeyIndex = 1;  // next colour of the hidden colour key (1..25)
  // The direction at the field centre kept across a change of frame, put
  // back on the view axis at the next call (aimPending).
  Vec3 StoredDirection{1, 0, 0};

  // The main program's dialogs, help pages and site library, and the star
  // picker and star search of the star layers.
  GraphicMenuHooks Hooks;

  // The seconds timer (seconds since midnight); tests put a fixed clock here.
  std::function<double()> Timer;

  // Sizes the per-body tables for bodies 0..capacity + 2 and the star
  // tables for stars 0..starCapacity + 1.
  void Resize(int32_t capacity, int32_t starCapacity);
};
