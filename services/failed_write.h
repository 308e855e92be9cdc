// Telling the user that a file could not be written. The suite writes its
// files under a temporary name and renames them only when every byte went
// out, so the file as it was before is still there; the user must know that
// it was not replaced (a full disk, a folder without write permission).
#pragma once

#include <string>

// The text of the notice: "<file> cannot be written (<why>); what was there
// before is kept" (file may name several files).
std::string FailedWriteText(const std::string& file, const std::string& why);

// Shows the notice in the program's message box with the title, followed by
// the sentence `next` when given (what the program does now), and waits for
// a key (the screen under the box comes back afterwards).
void ReportFailedWrite(const std::string& file, const std::string& why,
                       const std::string& title = "File not written", const std::string& next = "");

// The notice of files that take their lines one at a time (event files,
// logs), which may hold lines of this very run: "<file> cannot be written
// (<why>); the lines written before are kept".
std::string FailedAppendText(const std::string& file, const std::string& why);

// Shows that notice as ReportFailedWrite shows its own.
void ReportFailedAppend(const std::string& file, const std::string& why, const std::string& title,
                        const std::string& next = "");
