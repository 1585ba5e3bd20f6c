/*
 * Keeps one table of command and update handlers and runs the first entry that covers an id. A
 * command and its update handler live in separate entries, so each lookup skips entries of the
 * other kind.
 */
#include "framework/cmd_target.h"

#include <algorithm>
#include <utility>

#include "framework/cmd_ui.h"

void CCmdTarget::OnCommand(unsigned id, Handler handler) {
  OnCommandRange(id, id, [h = std::move(handler)](unsigned) { h(); });
}

// The range includes both ends. Older entries stay in the table, so a narrower later range hides
// just its own ids.
void CCmdTarget::OnCommandRange(unsigned first, unsigned last, RangeHandler handler) {
  // Newest first, so that a later registration wins.
  m_entries.insert(m_entries.begin(), Entry{first, last, std::move(handler), nullptr});
}

void CCmdTarget::OnUpdateCommand(unsigned id, UpdateHandler handler) {
  OnUpdateCommandRange(id, id, std::move(handler));
}

void CCmdTarget::OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler handler) {
  m_entries.insert(m_entries.begin(), Entry{first, last, nullptr, std::move(handler)});
}

// The pointer leads into m_entries and is good only until the next registration, which moves the
// entries.
const CCmdTarget::Entry* CCmdTarget::FindCommand(unsigned id) const {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) {
    return e.command && id >= e.first && id <= e.last;
  });
  return it == m_entries.end() ? nullptr : &*it;
}

const CCmdTarget::Entry* CCmdTarget::FindUpdate(unsigned id) const {
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) {
    return e.update && id >= e.first && id <= e.last;
  });
  return it == m_entries.end() ? nullptr : &*it;
}

bool CCmdTarget::HasCommandHandler(unsigned id) const { return FindCommand(id) != nullptr; }

bool CCmdTarget::HandleOwn(unsigned id, CCmdUI* ui) {
  if (ui == nullptr) {
    const Entry* e = FindCommand(id);
    if (e == nullptr) return false;
    // Copy: the handler may replace its own entry or delete this object.
    RangeHandler handler = e->command;
    // Nothing of this object may be touched after this call, as the handler may have deleted it.
    handler(id);
    return true;
  }
  if (const Entry* e = FindUpdate(id)) {
    UpdateHandler handler = e->update;
    handler(ui);
    return true;
  }
  // Without an update handler, a command that can be run is shown enabled.
  if (FindCommand(id) != nullptr) {
    ui->Enable(true);
    return true;
  }
  return false;
}

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* ui) { return HandleOwn(id, ui); }
