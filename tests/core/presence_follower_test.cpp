// The chat's notes of who is there, who came and who went, as the server's records tell it.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/presence.h"
#include "core/presence_follower.h"
#include "records/extension_record.h"

namespace {

CExtensionRecord Join(int id, const std::string& alias, bool guest = false) {
  return CExtensionRecord{EXT_JOIN, {id, id, guest ? 1 : 0}, {alias}};
}

std::vector<std::string> Notes(const CPresence& presence) {
  std::vector<std::string> notes;
  for (const CPresence::ChatLine& line : presence.Chat())
    if (line.notice) notes.push_back(line.text);
  return notes;
}

TEST(PresenceFollower, ANewcomerIsToldWhoIsThereInOneNoteAndLaterNewsEachAsItComes) {
  struct Case {
    const char* what;
    std::vector<CExtensionRecord> welcome;
    std::string note;
  };
  const std::vector<Case> cases = {
      {"one", {Join(2, "ann")}, "ann is here"},
      {"a guest alone", {Join(2, "", true)}, "a guest is here"},
      {"some", {Join(2, "ann"), Join(3, "", true), Join(4, "bob")}, "ann, bob and a guest are here"},
      {"guests", {Join(2, "", true), Join(3, "", true)}, "2 guests are here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPresence presence;
    CPresenceFollower follower(presence);
    const std::int64_t before = std::time(nullptr);
    follower.Answered(1);
    follower.Take(Join(1, "me"));  // its own, never news
    for (const CExtensionRecord& r : c.welcome) follower.Take(r);
    EXPECT_EQ(Notes(presence), std::vector<std::string>{c.note});
    // The welcome ends with the first record of another kind; later joins are news.
    follower.Take(CExtensionRecord{EXT_CHAT, {2, 100}, {"ann", "hi"}});
    follower.Take(Join(9, "cid"));
    follower.Take(CExtensionRecord{EXT_LEAVE, {9}, {}});
    EXPECT_EQ(Notes(presence), (std::vector<std::string>{c.note, "cid joined", "cid left"}));
    // Every note carries the time it was made, not the epoch.
    for (const CPresence::ChatLine& line : presence.Chat())
      if (line.notice) {
        EXPECT_GE(line.time, before);
      }
  }
}

TEST(PresenceFollower, AReturningCopyIsToldWhoIsThereAndWhoIsBack) {
  CPresence presence;
  CPresenceFollower follower(presence);
  follower.Answered(1);
  follower.Take(Join(2, "ann"));
  follower.Take(Join(3, "bob"));
  follower.Take(CExtensionRecord{EXT_LOST, {2}, {}});
  follower.Forget();
  // Back on a new connection it is told who is there; ann, lost before, is back.
  follower.Answered(1);
  follower.Take(Join(3, "bob"));
  follower.Take(Join(4, "cid"));
  follower.Take(Join(2, "ann"));
  EXPECT_EQ(Notes(presence),
            (std::vector<std::string>{"ann and bob are here", "ann lost the connection", "bob and cid are here", "ann is back"}));
}

}  // namespace
