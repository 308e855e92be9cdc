// Keeps a folder library that has no sources yet a valid static library.
