// Replacing a file without the risk of leaving half of it under its name: the
// new content is written to "<path>.tmp" beside it, flushed to disk and only
// then renamed over the old file.
#pragma once

#include <string>

// Given a path and the file's new content; writes the content to
// "<path>.tmp", flushes it to disk and renames it to path. Returns false when
// a step failed; the old file (if any) is then as it was and the temporary
// file is removed. Two calls in a row reach the disk in call order.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);
