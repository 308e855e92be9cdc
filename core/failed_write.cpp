/*
 * Words the message for a file that could not be written and shows it in a message box.
 */
#include "core/failed_write.h"

#include "core/message_box.h"

std::string FailedWriteText(const std::string& file, const std::string& why) {
  return file + " cannot be written (" + why + "); what was there before is kept";
}

void ReportFailedWrite(const std::string& file, const std::string& why, const std::string& title) {
  ShowMessageBox(FailedWriteText(file, why), 0, title);
}
