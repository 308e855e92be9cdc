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

// Writes content to path as WriteFileSafely does; a file that cannot be
// written is reported under the name `shown` (ReportFailedWrite: the old
// file is kept). Returns whether it was written.
bool WriteFileOrTell(const std::string& path, const std::string& content,
                     const std::string& shown);
