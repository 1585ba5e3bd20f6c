/*
 * Builds a whole HTTP answer as one byte array: status line, header lines, an empty line and the
 * body. Error goes through Make with a body made from the status, and both take the reason text
 * from Reason.
 */
#include "web/http_answer.h"

QByteArray CHttpAnswer::Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 426: return "Upgrade Required";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

QByteArray CHttpAnswer::Make(int status, const QByteArray& type, const QByteArray& body, bool head,
                             const QByteArray& extra, const QByteArray& cache) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " " + Reason(status) + "\r\n";
  out += "Content-Type: " + type + "\r\n";
  // Counts the body even when head leaves it out, so a HEAD answer states the length a GET would
  // have.
  out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  out += "Cache-Control: " + cache + "\r\n";
  out += "Connection: close\r\n";
  out += extra;
  out += "\r\n";
  if (!head) out += body;
  return out;
}

QByteArray CHttpAnswer::Error(int status, const QByteArray& extra) {
  // Status 404 gives the 14-byte body "404 Not Found" with its line feed.
  return Make(status, "text/plain; charset=utf-8", QByteArray::number(status) + " " + Reason(status) + "\n", false,
              extra);
}
