#pragma once
// The program's images: toolbar buttons by command id, the main window's icon (128) and
// the picture windows' icon (132).

#include <vector>

struct IconDef {
  unsigned id;
  const char* const* xpm;
};

const std::vector<IconDef>& QuorvelIcons();
