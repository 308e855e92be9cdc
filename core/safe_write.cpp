/*
 * Hands the whole write to ReplaceFileAtomically and passes its result back unchanged.
 */
#include "core/safe_write.h"

#include "common/replace_file.h"

bool WriteFileSafely(const std::string& path, const std::string& content, std::string* why) {
  return ReplaceFileAtomically(path, content, why);
}
