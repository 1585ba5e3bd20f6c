#pragma once
// The bytes of one HTTP/1.1 answer. Every answer closes its connection, so it always
// carries its length and "Connection: close".

#include <QByteArray>

class CHttpAnswer {
 public:
  // status with its standard reason; extra: more header lines, each ending in CRLF. A
  // HEAD request gets the same head without the body.
  // cache: the Cache-Control the answer carries.
  static QByteArray Make(int status, const QByteArray& type, const QByteArray& body, bool head = false,
                         const QByteArray& extra = {}, const QByteArray& cache = kNoStore);
  // What shows the session as it is now: nothing of it is worth keeping.
  static constexpr const char* kNoStore = "no-store";
  // status with a short plain-text body that names it.
  static QByteArray Error(int status, const QByteArray& extra = {});
  static QByteArray Reason(int status);
};
