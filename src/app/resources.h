#pragma once
// The program's resources as data: menus 128 and 132, key tables 128 and 132, toolbar
// 128, the strings (titles, command prompts, status-bar indicators) and the icons. The
// texts are put in the user's language as they are loaded.

#include <string>

#include "framework/resource_table.h"

// Fills table with everything the application loads by resource id.
void LoadQuorvelResources(CResourceTable& table);

// What a key's command does, in words, for Help > Keyboard Shortcuts: for the commands
// that keys reach and whose prompt (if any) does not say it; "" for the others.
std::string CommandKeyHelp(unsigned id);
