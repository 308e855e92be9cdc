/*
 * Converts the path with FolderPath before FindFileNoCase looks it up.
 */
#include "services/path_lookup.h"

#include "common/file_names.h"

std::string ResolvePath(const std::string& path) { return FindFileNoCase("", FolderPath(path)); }
