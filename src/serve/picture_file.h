#pragma once
// The picture file of a server with no window: binary cells (character, attribute) of a
// known width, read whole and written back atomically.

#include <memory>
#include <string>

class CRowCellGrid;

// The cells of path, width columns per row, as many rows as the file fills (a partly
// filled last row is completed with blank cells). A missing file gives a new picture of
// width x 200; null when the file exists but cannot be read, or is empty. Anything but a
// regular file is refused at once, with error (when given) saying so.
std::unique_ptr<CRowCellGrid> LoadPictureFile(const std::string& path, int width, bool* existed,
                                              std::string* error = nullptr);

// Writes grid to a temporary file beside path, flushes it to disk and renames it over
// path: a failed save leaves the previous file whole. false when any step fails.
bool SavePictureFile(const std::string& path, const CRowCellGrid& grid);
