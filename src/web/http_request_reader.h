#pragma once
// Reads the head of one HTTP/1.x request (request line and header fields) from the bytes
// a client has sent so far, without taking them: the caller peeks, asks, and either waits
// for more or answers. Plain C++, so that the fuzz target drives it alone.
//
// Memory is bounded by the caller's limit: a head longer than it is refused as too large
// whatever follows, so a client can never make the server hold more than that.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CHttpRequestReader {
 public:
  enum class Status {
    kIncomplete,  // no end of the head yet, and still within the limit
    kComplete,
    kBad,             // 400: not a request line and fields
    kTooLarge,        // 431: the head does not end within the limit
    kBadVersion,      // 505: not HTTP/1.0 or HTTP/1.1
  };

  struct Request {
    std::string method;
    std::string path;   // the target up to '?'
    std::string query;  // after '?', without it
    std::vector<std::pair<std::string, std::string>> fields;  // names in lower case
    std::size_t headBytes = 0;  // up to and including the empty line

    // The value of the field name (lower case), or empty; repeated fields are joined
    // with ", " as HTTP reads them.
    std::string Field(const std::string& name) const;
    // Whether the comma-separated list of field name holds token, ignoring case.
    bool FieldHasToken(const std::string& name, const std::string& token) const;
  };

  // The head in data[0, size), read up to limit bytes.
  static Status Read(const char* data, std::size_t size, std::size_t limit, Request& request);
};
