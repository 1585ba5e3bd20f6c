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

// Writes grid to path as the document saves (CFileSaver): on the disk before it replaces
// the old file, so a failed save leaves the previous file whole, and a replaced file keeps
// its owner, group, mode and links. false when any step fails.
bool SavePictureFile(const std::string& path, const CRowCellGrid& grid);
