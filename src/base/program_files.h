#pragma once
// The files the program ships beside itself (the font, the user guide): where each is
// looked for, from the folder of the running executable.

#include <string>
#include <vector>

// In order: name beside the program, then in the data folder that an install puts it in
// (<programDir>/../share/quorvel), so a program installed or unpacked under any prefix
// finds its own files. None when programDir is empty.
std::vector<std::string> ProgramFileCandidates(const std::string& programDir, const std::string& name);

// The absolute directory of the running executable (never the current directory); empty
// if it cannot be found.
std::string ProgramDirectory();
