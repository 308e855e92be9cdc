/*
 * Passes writes on to ReplaceFileAtomically and, in WriteFileOrTell, reports a failure to the
 * user.
 */
#include "services/safe_write.h"

#include "common/replace_file.h"
#include "services/failed_write.h"

bool WriteFileSafely(const std::string& path, const std::string& content, std::string* why) {
  return ReplaceFileAtomically(path, content, why);
}

bool WriteFileOrTell(const std::string& path, const std::string& content,
                     const std::string& shown) {
  // Carries the reason for the failure into the report.
  std::string why;
  if (WriteFileSafely(path, content, &why)) return true;
  ReportFailedWrite(shown, why);
  return false;
}
