#pragma once
// The program's resources as data: menus 128 and 132, key tables 128 and 132, toolbar
// 128, the strings (titles, command prompts, status-bar indicators) and the icons.

#include "framework/resource_table.h"

// Fills table with everything the application loads by resource id.
void LoadQuorvelResources(CResourceTable& table);
