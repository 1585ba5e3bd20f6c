#pragma once
// Picture files are regular files. Opening a FIFO waits for its other end (and every read
// or write after that waits for it too), and a device or a socket has no length to read
// up to; so the document's Open, Load and Save take nothing else.

#include <string>

#include "base/file.h"
#include "base/file_exception.h"

// Opens path as CFile::Open does when it names a regular file, or nothing yet when flags
// create it. Anything else is refused with the cause notRegularFile, without waiting:
// the path is looked at first, and then opened without blocking, so that something put
// in its place after the look is refused as well.
bool OpenRegularFile(CFile& file, const std::string& path, unsigned flags,
                     CFileException* error = nullptr);
