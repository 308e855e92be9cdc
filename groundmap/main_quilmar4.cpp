// The ground-track program: draws the ground paths of occultations and
// eclipses that the main program's searches wrote to path files (".OCC") on
// a world map, and saves each picture.
#include "groundmap/ground_track_main.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"

int main() {
  platform::WritesPastTheFileSizeLimitFail();
  auto console = platform::MakeTerminalConsole(81, 25);
  if (!console) return 2;
  platform::SetCurrentConsole(console.get());
  const int status = GroundTrackMain();
  platform::SetCurrentConsole(nullptr);
  return status;
}
