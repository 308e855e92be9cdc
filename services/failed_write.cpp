/*
 * Words the two notices for a failed write and shows them in a message box. Each report takes its
 * sentence from the matching text function, which can also be used without a box.
 */
#include "services/failed_write.h"

#include "services/message_box.h"

std::string FailedWriteText(const std::string& file, const std::string& why) {
  return file + " cannot be written (" + why + "); what was there before is kept";
}

void ReportFailedWrite(const std::string& file, const std::string& why, const std::string& title,
                       const std::string& next) {
  // An empty next adds nothing; otherwise ". " joins it on as a second sentence.
  ShowMessageBox(FailedWriteText(file, why) + (next.empty() ? "" : ". " + next), 0, title);
}

std::string FailedAppendText(const std::string& file, const std::string& why) {
  return file + " cannot be written (" + why + "); the lines written before are kept";
}

void ReportFailedAppend(const std::string& file, const std::string& why, const std::string& title,
                        const std::string& next) {
  ShowMessageBox(FailedAppendText(file, why) + (next.empty() ? "" : ". " + next), 0, title);
}
