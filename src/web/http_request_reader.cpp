/*
 * Finds the end of a request head, splits it into lines and checks the request line and then each
 * field. Read keeps no state between calls: it starts again from the first byte, so the caller
 * passes everything received so far. Request is filled as the checks pass, so its contents are
 * complete only with kComplete. Field names are stored in lower case, which the lookups in Request
 * depend on.
 */
#include "web/http_request_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for a negative char other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The characters of a method or field name (a token).
bool IsTokenChar(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool IsToken(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Visible characters and, in field values, spaces and tabs; no control characters.
bool IsFieldText(const std::string& text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    // Unsigned, so that bytes from 0x80 up pass instead of comparing as negative and counting as
    // control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && u != '\t') || u == 0x7F;
  });
}

// The end of the head: the empty line, after CRLF or a bare LF. npos when not there yet.
std::size_t HeadEnd(const char* data, std::size_t size) {
  // For "GET / HTTP/1.1" followed by two CRLFs, the line feed at index 15 is followed by CR and
  // LF, so the result is 18, the size of the whole head.
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') continue;
    if (i + 1 < size && data[i + 1] == '\n') return i + 2;
    if (i + 2 < size && data[i + 1] == '\r' && data[i + 2] == '\n') return i + 3;
  }
  return std::string::npos;
}

}  // namespace

std::string CHttpRequestReader::Request::Field(const std::string& name) const {
  std::string value;
  for (const auto& [key, text] : fields) {
    // An exact comparison, so name must be given in lower case.
    if (key != name) continue;
    value += (value.empty() ? "" : ", ") + text;
  }
  return value;
}

bool CHttpRequestReader::Request::FieldHasToken(const std::string& name, const std::string& token) const {
  // Only the list is lowered here, so token must already be in lower case. "keep-alive, Upgrade"
  // holds "upgrade", but not "up", since whole items are compared.
  const std::string list = Lower(Field(name));
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (Trimmed(list.substr(start, end - start)) == token) return true;
    start = end + 1;
  }
  return false;
}

CHttpRequestReader::Status CHttpRequestReader::Read(const char* data, std::size_t size, std::size_t limit,
                                                    Request& request) {
  request = Request{};
  // The search stops at limit, so a head of exactly limit bytes is accepted, while limit bytes
  // without an end are refused at once.
  const std::size_t end = HeadEnd(data, std::min(size, limit));
  if (end == std::string::npos) return size >= limit ? Status::kTooLarge : Status::kIncomplete;
  request.headBytes = end;

  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < end) {
    // The scan needs no bound of its own, because the byte before end is a line feed.
    std::size_t stop = start;
    while (data[stop] != '\n') ++stop;
    std::size_t len = stop - start;
    if (len > 0 && data[start + len - 1] == '\r') --len;
    lines.emplace_back(data + start, len);
    start = stop + 1;
  }
  // The last line is the empty one that ends the head.
  lines.pop_back();
  if (lines.empty()) return Status::kBad;

  const std::string& line = lines.front();
  const std::size_t sp1 = line.find(' ');
  // Passes npos on when there is no first space; npos + 1 would wrap to 0 and search from the
  // start.
  const std::size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces are allowed, so a doubled space between method and target is refused.
  if (sp2 == std::string::npos || line.find(' ', sp2 + 1) != std::string::npos) return Status::kBad;
  request.method = line.substr(0, sp1);
  const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string version = line.substr(sp2 + 1);
  if (!IsToken(request.method) || target.empty() || target[0] != '/' || !IsFieldText(target) ||
      target.find_first_of(" \t") != std::string::npos)
    return Status::kBad;
  if (version.rfind("HTTP/", 0) != 0) return Status::kBad;
  // "HTTP/2.0" is a bad version, while "FTP/1.0" has already failed as a bad request.
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return Status::kBadVersion;
  // Split at the first '?': "/a?b?c" gives path "/a" and query "b?c". Nothing is percent-decoded.
  const std::size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);

  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& field = lines[i];
    const std::size_t colon = field.find(':');
    // A folded line (leading white space) is refused, as a server may.
    if (colon == std::string::npos) return Status::kBad;
    // Split at the first colon, so a value may hold more of them, as in "Host: example:80". A
    // space before the colon makes the name fail IsToken.
    const std::string name = field.substr(0, colon);
    const std::string value = field.substr(colon + 1);
    if (!IsToken(name) || !IsFieldText(value)) return Status::kBad;
    request.fields.emplace_back(Lower(name), Trimmed(value));
  }
  return Status::kComplete;
}
