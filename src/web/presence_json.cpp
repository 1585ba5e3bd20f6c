/*
 * Translates extension records into the JSON that a spectator's page reads. Item turns one record
 * into an object with a single key naming its kind, or into Null when there is nothing to show.
 * Callers drop the Nulls, collect the rest in an array and let Message wrap it as compact text.
 */
#include "web/presence_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "records/extension_record.h"
#include "records/record_table.h"

namespace {

// A record's texts and integers are numbered separately, so Text(r, 0) and Number(r, 0) are
// different values of the same record.
QString Text(const CExtensionRecord& record, std::size_t i) { return QString::fromStdString(record.Text(i)); }

QJsonValue Number(const CExtensionRecord& record, std::size_t i) { return static_cast<qint64>(record.Int(i)); }

}  // namespace

QJsonValue CPresenceJson::Item(const CExtensionRecord& r) {
  switch (r.kind) {
    case EXT_JOIN:
      // The colour is masked to 0..15, so whatever integer the record holds, the page gets one of
      // 16 indices.
      return QJsonObject{{"join", QJsonObject{{"id", Number(r, 0)},
                                              {"colour", static_cast<qint64>(r.Int(1) & 15)},
                                              {"guest", r.Int(2) != 0},
                                              {"alias", Text(r, 0)}}}};
    case EXT_LEAVE: return QJsonObject{{"leave", Number(r, 0)}};
    case EXT_LOST: return QJsonObject{{"lost", Number(r, 0)}};
    case EXT_CURSOR:
      return QJsonObject{{"cursor", QJsonObject{{"id", Number(r, 0)},
                                                {"column", Number(r, 1)},
                                                {"row", Number(r, 2)},
                                                {"selection", QJsonArray{Number(r, 3), Number(r, 4), Number(r, 5),
                                                                         Number(r, 6)}},
                                                {"idle", r.Int(7) != 0}}}};
    case EXT_CHAT:
      // Id 0 marks a notice of the server's own rather than a participant's line, so the page gets
      // nothing.
      if (r.Int(0) == 0) return QJsonValue::Null;
      return QJsonObject{{"chat", QJsonObject{{"id", Number(r, 0)},
                                              {"time", Number(r, 1)},
                                              {"alias", Text(r, 0)},
                                              {"text", Text(r, 1)}}}};
    case EXT_DESCRIPTION:
      return QJsonObject{{"description", QJsonObject{{"title", Text(r, 0)},
                                                     {"author", Text(r, 1)},
                                                     {"group", Text(r, 2)},
                                                     {"date", Text(r, 3)},
                                                     {"comments", Text(r, 4)}}}};
    // Other kinds fall through to Null, so a new kind stays out of the page's messages until it
    // has a case here.
    default: return QJsonValue::Null;
  }
}

QByteArray CPresenceJson::Message(const QJsonArray& items, bool whole) {
  QJsonObject message{{"presence", items}};
  // The key is left out rather than sent as false, so an ordinary update holds "presence" alone.
  if (whole) message.insert("whole", true);
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}
