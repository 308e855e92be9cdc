// Packs a help text source into its help file:
//   make_help_file SOURCE.txt OUTPUT.HLP
// The output's name (such as "IHELP5.HLP") names the menu, whose key string
// the pages must follow one by one. A faulty source (a missing, extra or
// reordered page, an empty or too long page, a character the console cannot
// show) is reported on standard error and writes nothing.
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/file_contents.h"
#include "common/replace_file.h"
#include "data/help/help_menus.h"
#include "data/help/help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE.txt OUTPUT.HLP\n", argv[0]);
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  const std::string stem = std::filesystem::path(output).stem().string();
  const HelpMenu* menu = HelpMenuOfFile(stem);
  if (!menu) {
    std::fprintf(stderr, "%s: no menu has the help file %s\n", source.c_str(), stem.c_str());
    return 1;
  }
  std::string text, file, error;
  if (!ReadFileContents(source, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
    return 1;
  }
  if (!PackHelpFile(text, menu->Keys, file, error)) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  if (!ReplaceFileAtomically(output, file)) {
    std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
    return 1;
  }
  return 0;
}
