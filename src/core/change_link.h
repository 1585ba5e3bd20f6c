#pragma once
// Where the editing core hands this copy's own changes while the picture is shared: the
// connection's side of the document sets itself as the core's link while it lasts. No
// link, no sharing: the core then edits a picture of its own.

#include <cstdint>
#include <vector>

struct CPictureLook;

class CChangeLink {
 public:
  virtual ~CChangeLink() = default;
  // One or more whole records of this copy's own changes, exactly as they travel.
  virtual void SendOwn(const std::vector<std::uint8_t>& bytes) = 0;
  // Every copy must hold the same size, so a new size is the server's to give: true when
  // this server can be asked for one.
  virtual bool CanRequestSize() const = 0;
  // Asks the server for width x height (cells kept from the top-left); every copy then
  // takes the size it answers with.
  virtual void RequestSize(int width, int height) = 0;
  // This copy changed the picture's font or palette: every other copy is to draw with
  // look too. A link to a server that cannot carry it keeps the look to this copy.
  virtual void SendLook(const CPictureLook& /*look*/) {}
};
