// A fresh temporary folder for one test, removed afterwards; the current
// folder is restored when the test changed it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Construct it before changing the current folder, since the constructor records the folder to
// return to.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/coretestXXXXXX";
    path_ = mkdtemp(pattern);
    saved_ = std::filesystem::current_path();
  }
  ~TempFolder() {
    std::filesystem::current_path(saved_);
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // Parent folders are made first, so a name such as "CFG/ARVEN.CFG" works in an empty folder.
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    std::ofstream(*this / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadPath(*this / name); }
  // A file that cannot be opened reads as an empty string.
  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
  std::filesystem::path saved_;
};
