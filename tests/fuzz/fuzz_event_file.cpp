// The event-file pager shown at the end of a jump with searches: any bytes
// as the event file, shown page by page on consoles of several heights,
// read to its end or left with Esc on its second page.
//   input: the event file
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/end_of_run.h"
#include "platform/headless_console.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::WorkFolder();
  fuzz::WriteFile("MINDIST.DAT", {reinterpret_cast<const char*>(data), size});
  const struct {
    int32_t lines, textRows, columns;
    bool escape;
  } views[] = {{200, 27, 108, false}, {2000, 3, 80, false}, {5, 1, 20, false}, {200, 36, 108, true}};
  for (const auto& v : views) {
    platform::HeadlessBackend* keys = nullptr;
    auto console = platform::MakeHeadlessConsole(keys, v.columns, v.textRows < 25 ? 25 : v.textRows);
    keys->SetIdleLimitMs(200);
    keys->Type(v.escape ? " \x1b" : std::string(static_cast<size_t>(v.lines) + 1, ' '));
    try {
      ShowEventFile(*console, folder + "MINDIST.DAT", v.lines, v.textRows);
    } catch (const platform::InputScriptExhausted&) {
    }
  }
  return 0;
}
