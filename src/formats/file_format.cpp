#include "formats/file_format.h"

CFileFormat::CFileFormat(const std::string& theName, int theId) : id(theId), name(theName) {}

CFileFormat::~CFileFormat() = default;
