// A home folder of the fit programs of a test's own: the shipped data
// folders linked from the built home, a configuration folder whose
// "TULIK.CFG" starts as the shipped default, and a USERDATA working folder
// beside them (the programs then reach the data through "../"). What a test
// changes in the configuration stays in it and goes with it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace e2e {

class FitHome {
 public:
  FitHome() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/fithomeXXXXXX";
    root_ = mkdtemp(pattern);
    const fs::path home = SUITE_HOME;
    for (const char* d : {"BIN", "ASC", "HLP", "IMG"})
      fs::create_directory_symlink(home / d, fs::path(root_) / d);
    fs::create_directory(fs::path(root_) / "CFG");
    for (const auto& e : fs::directory_iterator(home / "CFG"))
      if (e.path().filename() != "TULIK.CFG")
        fs::create_symlink(e.path(), fs::path(root_) / "CFG" / e.path().filename());
    fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "data/home/CFG/TULIK.CFG",
                  fs::path(root_) / "CFG/TULIK.CFG");
    fs::create_directory(fs::path(root_) / "USERDATA");
  }
  ~FitHome() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);  // the links, not what they point to
  }
  FitHome(const FitHome&) = delete;
  FitHome& operator=(const FitHome&) = delete;

  const std::string& Root() const { return root_; }
  // The working folder to start a program in.
  std::string Work() const { return root_ + "/USERDATA"; }
  std::string Config() const { return root_ + "/CFG/TULIK.CFG"; }

 private:
  std::string root_;
};

}  // namespace e2e
