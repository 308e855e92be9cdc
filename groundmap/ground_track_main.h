// The main procedure of the ground-track program: folders, then the loop of
// choosing a path file, reading the settings and sites, and drawing.
#pragma once

#include <string>

// The program's folders, each ending in "/".
struct GroundTrackFolders {
  std::string Base, ImgFolder, CfgFolder;
};

// Finds the base folder: "../" inside a folder named USERDATA; else the
// suite's home folder (the current folder when it holds the main program,
// otherwise $ARVEN12DIR), and "../" after changing into a USERDATA folder
// found in the current folder.
GroundTrackFolders FindGroundTrackFolders();

// Runs the program on the current console until the user leaves the chooser
// with Esc; returns the exit status (0; 1 when a picture could not be saved,
// or after a run-time error, which is shown in words until a key is
// pressed).
int GroundTrackMain();
