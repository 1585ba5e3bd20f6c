// Any bytes as what a web client sends first, after a 1-byte header (the limit on the
// head, 16 to 4096 bytes). Against the reader's own promises:
//   - a complete head ends within both the bytes and the limit, has a method and a path
//     that starts with '/', and field names in lower case;
//   - the head alone reads as the very same request, and the head one byte short reads
//     as incomplete (the end of a head is its first empty line);
//   - more bytes never change a verdict that was not "incomplete".
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/http_request_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Same(const CHttpRequestReader::Request& a, const CHttpRequestReader::Request& b) {
  return a.method == b.method && a.path == b.path && a.query == b.query && a.fields == b.fields &&
         a.headBytes == b.headBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t limit = 16 + std::size_t{data[0]} * 16;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  using Status = CHttpRequestReader::Status;

  CHttpRequestReader::Request request;
  const Status status = CHttpRequestReader::Read(text, length, limit, request);
  if (status == Status::kIncomplete) Check(length < limit);
  if (status != Status::kComplete) {
    // A verdict on a prefix stands for the whole.
    if (status != Status::kIncomplete && length > 0) {
      CHttpRequestReader::Request longer;
      std::string more(text, length);
      more += "\r\n\r\n";
      Check(CHttpRequestReader::Read(more.data(), more.size(), limit, longer) == status || status == Status::kTooLarge);
    }
    return 0;
  }
  Check(request.headBytes <= length && request.headBytes <= limit);
  Check(!request.method.empty() && !request.path.empty() && request.path[0] == '/');
  for (const auto& [name, value] : request.fields) {
    Check(!name.empty());
    for (char c : name) Check(!std::isupper(static_cast<unsigned char>(c)));
  }
  CHttpRequestReader::Request alone;
  Check(CHttpRequestReader::Read(text, request.headBytes, limit, alone) == Status::kComplete);
  Check(Same(alone, request));
  CHttpRequestReader::Request shorter;
  Check(CHttpRequestReader::Read(text, request.headBytes - 1, limit, shorter) == Status::kIncomplete);
  return 0;
}
