#pragma once
// A participant of a shared picture as tests write one: id, alias, colour, and where
// its cursor and selection are.

#include <string>
#include <utility>

#include "core/presence.h"

inline CPresence::Participant Participant(int id, std::string alias, int colour, int col = -1, int row = -1,
                                          CellRect selection = {}) {
  CPresence::Participant p;
  p.id = id;
  p.alias = std::move(alias);
  p.colour = colour;
  p.col = col;
  p.row = row;
  p.selection = selection;
  return p;
}
