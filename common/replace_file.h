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
// Between the flushes and the renames a set record "<first path>.tmpset"
// (the files' names, one a line, then "end") is written and flushed; it is
// removed after the last rename. A program stopped among the renames thus
// leaves a whole record beside the temporaries still to be renamed, which
// CompleteInterruptedSets finishes: the set is never left half old, half
// new. The files of a set with a record lie in one folder (a set spread
// over folders is renamed without one).
bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string* failed = nullptr, std::string* why = nullptr);

// Given a path and text; appends the text to the file (created when
// missing). Returns false when it could not be written whole: the file is
// then cut back to what it held before, and *why (when given) names the
// cause. No flush to disk (a log grows line by line).
bool AppendWhole(const std::string& path, const std::string& text, std::string* why = nullptr);

// Finishes in folder ("" for the current one) the sets of files that a
// program stopped inside ReplaceFilesTogether left: a whole set record has
// each of its files' temporaries renamed over the file; a record cut short
// (the program stopped while writing it) has its set's temporaries removed,
// the old files staying. Every record is removed. Returns how many sets
// were finished.
int CompleteInterruptedSets(const std::string& folder);

// Removes from folder ("" for the current one) the temporary files that a
// program stopped inside ReplaceFileAtomically left behind: the names
// "<NAME>.<EXT>.tmp" whose NAME.EXT is written in the suite's upper-case
// form (letters A-Z, digits, "_", "-" and "."). Other files are not
// touched. Sets of files that were being replaced together are finished
// first (CompleteInterruptedSets). Returns how many temporaries were
// removed.
int RemoveStaleTemporaries(const std::string& folder);
