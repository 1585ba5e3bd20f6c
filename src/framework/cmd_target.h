#pragma once
// An object that handles commands by id. Each object keeps its own table of command
// handlers and update handlers; OnCmdMsg looks in it and then walks the object's routing
// chain (view -> document -> child frame -> main frame -> application).

#include <functional>
#include <vector>

class CCmdUI;

class CCmdTarget {
 public:
  using Handler = std::function<void()>;
  using RangeHandler = std::function<void(unsigned id)>;
  using UpdateHandler = std::function<void(CCmdUI*)>;

  CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  virtual ~CCmdTarget() = default;

  // Registration; a later registration for the same id replaces the earlier one.
  void OnCommand(unsigned id, Handler handler);
  void OnCommandRange(unsigned first, unsigned last, RangeHandler handler);
  void OnUpdateCommand(unsigned id, UpdateHandler handler);
  void OnUpdateCommandRange(unsigned first, unsigned last, UpdateHandler handler);

  // With ui null: runs the command handler for id. With ui given: runs its update handler
  // or, failing that, enables ui when a command handler exists. True when this object or
  // one further along its chain took the id. Derived classes extend the chain.
  virtual bool OnCmdMsg(unsigned id, CCmdUI* ui);

  // This object's own table only, without the chain.
  bool HandleOwn(unsigned id, CCmdUI* ui);
  bool HasCommandHandler(unsigned id) const;

 private:
  struct Entry {
    unsigned first;
    unsigned last;
    RangeHandler command;
    UpdateHandler update;
  };
  const Entry* FindCommand(unsigned id) const;
  const Entry* FindUpdate(unsigned id) const;

  std::vector<Entry> m_entries;
};
