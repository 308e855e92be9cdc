// Replacing a file without the risk of leaving half of it under its name: the
// new content is written to "<path>.tmp" beside it, flushed to disk and only
// then renamed over the old file.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Given a path and the file's new content; writes the content to
// "<path>.tmp", flushes it to disk and renames it to path. Returns false when
// a step failed; the old file (if any) is then as it was, the temporary
// file is removed and *why (when given) names the cause ("No space left on
// device"). Two calls in a row reach the disk in call order.
bool ReplaceFileAtomically(const std::string& path, const std::string& content,
                           std::string* why = nullptr);

// Given files as (path, content) pairs; replaces them as a set: every
// temporary file is written and flushed first, and only when all of them
// went out are they renamed, in the order given. Returns false when a file
// could not be written; no file is then replaced, every temporary file is
// removed, and *failed and *why (when given) name the file and the cause.
bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string* failed = nullptr, std::string* why = nullptr);

// Removes from folder ("" for the current one) the temporary files that a
// program stopped inside ReplaceFileAtomically left behind: the names
// "<NAME>.<EXT>.tmp" whose NAME.EXT is written in the suite's upper-case
// form (letters A-Z, digits, "_", "-" and "."). Other files are not
// touched. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& folder);
