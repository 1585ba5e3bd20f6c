// Who came and went, as the status bar says it.

#include "doc/presence_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/participant.h"

namespace {

// Follow reports the difference since its previous call, so a second call without news returns
// nothing.
TEST(PresenceNotesTest, SaysWhoJoinedAndWhoLeftOnceEach) {
  CPresence presence;
  CPresenceNotes notes;
  using Notes = std::vector<std::string>;
  EXPECT_EQ(notes.Follow(presence), Notes{});

  presence.Join(Participant(1, "ann", 3));
  CPresence::Participant guest = Participant(2, "", 0);
  guest.guest = true;
  presence.Join(guest);
  EXPECT_EQ(notes.Follow(presence), (Notes{"ann joined", "guest joined"}));

  presence.Update(Participant(1, "ann", 3, 4, 5));  // a move is no news
  EXPECT_EQ(notes.Follow(presence), Notes{});

  presence.Leave(1);
  presence.Join(Participant(7, "", 1));
  // Joins are listed before leaves, although ann left first. Without an alias or the guest flag
  // the id serves as the name.
  EXPECT_EQ(notes.Follow(presence), (Notes{"participant 7 joined", "ann left"}));

  presence.Clear();
  // The presence is already empty here, so the names must come from what the notes remembered.
  EXPECT_EQ(notes.Follow(presence), (Notes{"guest left", "participant 7 left"}));
}

TEST(PresenceNotesTest, TheChatKeepsItsLastLinesOnly) {
  CPresence presence;
  for (int i = 0; i < 205; ++i) {
    CPresence::ChatLine line;
    line.alias = "ann";
    line.time = i;
    line.text = std::to_string(i);
    presence.AddChat(line);
  }
  ASSERT_EQ(presence.Chat().size(), CPresence::kMaxChatLines);
  // Of 205 lines the five oldest, 0 to 4, are dropped, which leaves 200 with "5" in front.
  EXPECT_EQ(presence.Chat().front().text, "5");
  EXPECT_EQ(presence.Chat().back().text, "204");
}

}  // namespace
