// What every fuzzing harness of the file readers shares: a private working
// folder (the readers take file names and look them up in the working
// folder), files written there from the fuzzer's bytes, and inputs that
// hold several files.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Changes once into a fresh folder of its own under the temporary folder
// (removed when the harness ends) and returns its path, ending in "/".
inline const std::string& WorkFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/suite_fuzz_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    const std::string path = std::string(made) + "/";
    static const std::string keep = path;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    if (chdir(made) != 0) std::abort();
    return path;
  }();
  return folder;
}

// Writes bytes as the file name of the working folder.
inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream(WorkFolder() + name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits an input that holds several files, each after the first introduced
// by a line "@@FILE@@" (the seeds are made so; the fuzzer moves the marks
// too). Always `parts` pieces, the missing ones empty.
inline std::vector<std::string_view> SplitFiles(const uint8_t* data, size_t size, size_t parts) {
  constexpr std::string_view kMark = "\n@@FILE@@\n";
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> out;
  while (out.size() + 1 < parts) {
    const size_t at = rest.find(kMark);
    if (at == std::string_view::npos) break;
    out.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kMark.size());
  }
  out.push_back(rest);
  out.resize(parts);
  return out;
}

}  // namespace fuzz
