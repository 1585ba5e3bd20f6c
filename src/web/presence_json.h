#pragma once
// The wire extension's records that a spectator's page reads, as the items of its text
// messages ({"presence":[...]}): who is there, their cursors, the chat and the picture's
// description. The page keeps them apart from the picture's look, which has its own
// message (CWebContent::LookJson).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>

struct CExtensionRecord;

class CPresenceJson {
 public:
  // One record's item: {"join":{id, colour, guest, alias}}, {"leave":id}, {"lost":id},
  // {"cursor":{id, column, row, selection: [left, top, right, bottom], idle}},
  // {"chat":{id, time, alias, text}} or {"description":{title, author, group, date,
  // comments}}. Null for a record the page does not read (a confirmation, say) and for the
  // server's own notices, which are for the participants.
  static QJsonValue Item(const CExtensionRecord& record);
  // The text message of items; whole: they are all there is ({"presence":[...],
  // "whole":true}, what a spectator is greeted with), in place of what came before.
  static QByteArray Message(const QJsonArray& items, bool whole = false);
};
