// The request head as the web server reads it: what it takes, what it refuses with
// which status, and that nothing past the limit is ever looked at.

#include <gtest/gtest.h>

#include <string>

#include "web/http_request_reader.h"

namespace {

using Status = CHttpRequestReader::Status;

// The length is passed along, so the reader needs no terminating zero. The default limit is far
// above the short heads of the first two tests, which leaves the limit to the last one.
Status ReadText(const std::string& text, CHttpRequestReader::Request& request, std::size_t limit = 8192) {
  return CHttpRequestReader::Read(text.data(), text.size(), limit, request);
}

TEST(HttpRequestReader, ReadsTheRequestLineAndFields) {
  CHttpRequestReader::Request request;
  const std::string head =
      "GET /session?bare&x=1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade:  WebSocket \r\n"
      "Connection: keep-alive, Upgrade\r\nX-A: 1\r\nx-a: 2\r\n\r\nbody";
  ASSERT_EQ(ReadText(head, request), Status::kComplete);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/session");
  EXPECT_EQ(request.query, "bare&x=1");
  // The head counts its closing blank line but not the four bytes of "body", so headBytes is also
  // where the body starts.
  EXPECT_EQ(request.headBytes, head.size() - 4);
  // Names match whatever their case; the value loses the spaces around it but keeps its own case.
  EXPECT_EQ(request.Field("upgrade"), "WebSocket");
  // Repeated fields are joined in the order they came.
  EXPECT_EQ(request.Field("x-a"), "1, 2");
  EXPECT_TRUE(request.FieldHasToken("upgrade", "websocket"));
  // The value is split at its commas and each token compared without regard to case.
  EXPECT_TRUE(request.FieldHasToken("connection", "upgrade"));
  EXPECT_FALSE(request.FieldHasToken("connection", "close"));
  EXPECT_EQ(request.Field("absent"), "");
}

TEST(HttpRequestReader, AnswersEveryHeadWithItsStatus) {
  // A well-formed request line with an unsupported HTTP version has its own status, while another
  // protocol name is simply bad. A missing blank line is incomplete, not wrong, since more bytes
  // may follow.
  const struct {
    const char* head;
    Status status;
  } cases[] = {
      {"", Status::kIncomplete},
      {"GET / HTTP/1.1\r\nHost: x\r\n", Status::kIncomplete},
      {"GET / HTTP/1.0\n\n", Status::kComplete},  // bare line feeds
      {"GET / HTTP/1.1\r\n\r\n", Status::kComplete},
      {"\r\n\r\n", Status::kBad},
      {"GET /\r\n\r\n", Status::kBad},
      {"GET  / HTTP/1.1\r\n\r\n", Status::kBad},
      {"GET / HTTP/1.1 x\r\n\r\n", Status::kBad},
      {"GET index.html HTTP/1.1\r\n\r\n", Status::kBad},
      {"G(T / HTTP/1.1\r\n\r\n", Status::kBad},
      {"GET / FTP/1.1\r\n\r\n", Status::kBad},
      {"GET / HTTP/2.0\r\n\r\n", Status::kBadVersion},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", Status::kBad},
      {"GET / HTTP/1.1\r\nBad Name: x\r\n\r\n", Status::kBad},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", Status::kBad},
      {"GET / HTTP/1.1\r\nHost: a\x01z\r\n\r\n", Status::kBad},
      {"GET /\x7F HTTP/1.1\r\n\r\n", Status::kBad},
  };
  for (const auto& c : cases) {
    // A fresh request for each head, so nothing parsed earlier can carry over.
    CHttpRequestReader::Request request;
    EXPECT_EQ(ReadText(c.head, request), c.status) << c.head;
  }
}

TEST(HttpRequestReader, RefusesAHeadThatDoesNotEndWithinTheLimit) {
  CHttpRequestReader::Request request;
  // 16 bytes of request line and 103 of field make 119: below the limit of 200, the end may still
  // come. The full head of 323 bytes has its end beyond it.
  const std::string start = "GET / HTTP/1.1\r\nX: " + std::string(100, 'a');
  EXPECT_EQ(ReadText(start, request, 200), Status::kIncomplete);
  const std::string full = start + std::string(200, 'a') + "\r\n\r\n";
  EXPECT_EQ(ReadText(full, request, 200), Status::kTooLarge);
  // The end of the head just past the limit is not looked for.
  const std::string edge = "GET / HTTP/1.1\r\n\r\n";
  // The head is 18 bytes long: a limit of 17 refuses it, 18 takes it.
  EXPECT_EQ(ReadText(edge, request, edge.size() - 1), Status::kTooLarge);
  EXPECT_EQ(ReadText(edge, request, edge.size()), Status::kComplete);
}

}  // namespace
