// A help file: pages of 1152-byte records, each read and trimmed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/help_pages.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  fuzz::WriteFile("HELP1.HLP", {reinterpret_cast<const char*>(data), size});
  std::string text;
  for (int32_t page : {-1, 0, 1, 2, 3, 40, 2147483647}) ReadHelpPage(folder + "HELP1.HLP", page, text);
  return 0;
}
