// Replacing a file without the risk of leaving half of it: the new content is
// written to a temporary file beside it, flushed to disk and renamed over the
// old file only when every byte went out.
#pragma once

#include <string>

// Writes content to path through "<path>.tmp" (ReplaceFileAtomically). False
// when any step fails; the old file (if any) is then as it was and the
// temporary file is removed.
bool WriteFileSafely(const std::string& path, const std::string& content,
                     std::string* why = nullptr);
