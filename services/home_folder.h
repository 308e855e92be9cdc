// Where every program of the suite finds its folders: the folder named on
// the command line, the suite's home folder (the current folder when the
// marker program is in it, else $ARVEN12DIR), the user-data folder and the
// five data folders under the data prefix.
#pragma once

#include <cstdint>
#include <string>

// Data folders: DataPrefix ("", "../" or the home folder) and the five
// folders under it, each ending in "/".
struct DataFolders {
  std::string DataPrefix, BinFolder, AscFolder, ImgFolder, CfgFolder, HlpFolder;
};

// The command line as the program reads it: the folder to change to (empty
// for none), the step option and the capacity.
struct CommandLine {
  std::string Folder;
  int32_t StepOption = 0;
  int32_t Capacity = 16200;
};

// Reads a command line (the program's arguments joined by blanks). A line
// that names a folder (an absolute path, or the drive form "X:\...") gives
// that folder; one to eight letters X (any case) give StepOption; its leading
// number, rounded halves to even, gives Capacity, 16200 when below 15.
CommandLine ParseCommandLine(const std::string& raw);

// -1 when a file or folder of that name exists ("\" taken as "/", the name
// looked up without regard to case when the exact spelling is missing), else 0.
int32_t FileExists(const std::string& path);

// Leaves folder unchanged when the marker program file is in the current
// folder, otherwise sets it to $ARVEN12DIR followed by "/" ("/" when unset).
void FindHomeFolder(std::string& folder, const std::string& marker = "arven130");

// Finds the data prefix and folders as the start-up does, changing the current
// folder into USERDATA where the rule says so. command_folder is the folder
// named on the command line (already changed to), or empty.
DataFolders ResolveDataFolders(const std::string& command_folder);
