#include "server/extension_peer.h"

#include <array>
#include <string_view>

#include "records/extension_record.h"
#include "records/look_record.h"
#include "records/whole_records.h"
#include "server/relay_hub.h"

namespace {

// What the SAUCE record of a saved picture holds of a description, in characters: the
// title, author, group and date, then at most kCommentLines lines of kCommentChars.
constexpr std::array<std::size_t, 4> kFieldChars{35, 20, 20, 8};
constexpr std::size_t kCommentLines = 255;
constexpr std::size_t kCommentChars = 64;

std::size_t Characters(std::string_view text) {
  std::size_t characters = 0;
  IsValidUtf8(std::string(text), &characters);
  return characters;
}

// Every field of a description (texts of EXT_DESCRIPTION) fits a SAUCE record.
bool FitsSauce(const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < kFieldChars.size() && i < fields.size(); ++i)
    if (Characters(fields[i]) > kFieldChars[i]) return false;
  if (fields.size() <= kFieldChars.size() || fields[kFieldChars.size()].empty()) return true;
  std::string_view comments = fields[kFieldChars.size()];
  // Lines joined by LF: an empty one between two LFs is a line too.
  for (std::size_t lines = 1;; ++lines) {
    const std::size_t end = comments.find('\n');
    if (lines > kCommentLines || Characters(comments.substr(0, end)) > kCommentChars) return false;
    if (end == std::string_view::npos) return true;
    comments.remove_prefix(end + 1);
  }
}

}  // namespace

bool CExtensionPeer::Fail(std::string why) {
  m_strError = std::move(why);
  return false;
}

bool CExtensionPeer::Refuse(const std::string& why) {
  // However it came about, a refusal costs its own queue the reason: a peer that asks
  // for what it cannot have over and over is ended.
  if (++m_nRefusals > kMaxRefusals) return Fail("too many refused records in a row");
  std::vector<std::uint8_t> bytes;
  CExtensionRecord{EXT_REFUSED, {}, {why}}.AppendTo(bytes);
  m_hub.Reply(m_pPeer, std::move(bytes));
  return true;
}

bool CExtensionPeer::Accepted() {
  m_nRefusals = 0;
  return true;
}

bool CExtensionPeer::Take(const std::vector<std::uint8_t>& words, Clock::time_point now) {
  for (std::size_t at = 0; at + 4 <= words.size(); at += 4) {
    const auto word = static_cast<std::uint32_t>(RecordInt(words.data() + at));
    switch (m_reader.Take(word)) {
      case CExtensionReader::Status::kRecord:
        if (!Handle(m_reader.Record(), now)) return false;
        break;
      case CExtensionReader::Status::kError:
        // Before an announcement these are unassigned tags, which cost nothing.
        if (!m_bAnnounced) break;
        return Fail(m_reader.Error());
      case CExtensionReader::Status::kPending:
      case CExtensionReader::Status::kSkipped:
        break;
    }
  }
  return true;
}

bool CExtensionPeer::Resize(std::int64_t width, std::int64_t height) {
  const std::string asked = "The picture was not resized to " + std::to_string(width) + " x " + std::to_string(height);
  switch (m_hub.Resize(m_pPeer, width, height)) {
    case CRelayHub::Resized::kDone:
      return Accepted();
    case CRelayHub::Resized::kTooFast:
      return Refuse(asked + ": the session takes no more than one new size a second.");
    case CRelayHub::Resized::kUnheld:
      break;
  }
  const CPictureBounds largest = m_hub.Largest();
  return Refuse(asked + ": the picture here has at least 1 x 1 and at most " + std::to_string(largest.width) + " x " +
                std::to_string(largest.height) + " cells, " + std::to_string(largest.cells) + " in all.");
}

bool CExtensionPeer::Describe(const std::vector<std::string>& fields, Clock::time_point now) {
  if (!FitsSauce(fields))
    return Refuse("The description was refused: a picture's file holds a title of 35 characters, an author and a "
                  "group of 20, a date of 8 and 255 comment lines of 64.");
  if (!m_description.Take(now)) return Refuse("The description was refused: no more than one every 5 seconds, please.");
  m_hub.Describe(m_pPeer, fields);
  return Accepted();
}

bool CExtensionPeer::ChangeLook(const CExtensionRecord& record, Clock::time_point now) {
  const std::optional<CPictureLook> look = LookOfRecord(record);
  const char* why = !look ? "its palette is not 16 colours or its glyphs not 8 x 1 to 8 x 32, 256 or 512 of them"
                    : !m_look.Take(now) ? "no more than 5 a second, please"
                                        : nullptr;
  if (why == nullptr) {
    m_hub.ChangeLook(m_pPeer, *look);
    return Accepted();
  }
  if (!Refuse(std::string("The font and colours were refused: ") + why + ".")) return false;
  std::vector<std::uint8_t> bytes;
  LookRecord(m_hub.Look()).AppendTo(bytes);
  m_hub.Reply(m_pPeer, std::move(bytes));
  return true;
}

bool CExtensionPeer::Handle(const CExtensionRecord& record, Clock::time_point now) {
  // Before an announcement the words are unassigned tags, which cost nothing.
  if (!m_bAnnounced && record.kind != EXT_HELLO && record.kind != EXT_RESUME) return true;
  switch (record.kind) {
    case EXT_HELLO:
      if (m_bAnnounced) return Fail("EXT_HELLO came twice");
      m_bAnnouncing = true;
      if (record.Int(0) < 1) return Fail(std::to_string(record.Int(0)) + " is no version of the extension");
      // A later version is answered with the one both speak, this server's: the copy
      // speaks that from then on.
      m_bAnnounced = true;
      m_nAnswerSeq = m_hub.Announce(m_pPeer, record.Text(0), m_bReturning ? &m_return : nullptr);
      return true;
    case EXT_RESUME:
      // One, before the announcement: what it names is used when that comes.
      if (m_bAnnounced) return Fail("EXT_RESUME came after EXT_HELLO");
      if (m_bReturning) return Fail("EXT_RESUME came twice");
      m_bReturning = true;
      m_return = CRelayHub::Return{static_cast<std::uint64_t>(record.Int(0)), static_cast<std::uint64_t>(record.Int(1)),
                                   record.Int(2)};
      return true;
    case EXT_ALIVE:
      // It counts as life where it was read; there is nothing more to it.
      return true;
    case EXT_CURSOR:
      if (!m_cursor.Take(now)) return Fail("too many cursor moves");
      m_hub.Cursor(m_pPeer, record.ints);
      return true;
    case EXT_CHAT: {
      std::size_t characters = 0;
      const std::string& text = record.Text(1);
      IsValidUtf8(text, &characters);
      if (characters > kMaxChatChars || text.empty())
        return Refuse("The chat line was refused: it is empty or longer than " + std::to_string(kMaxChatChars) +
                      " characters.");
      if (!m_chat.Take(now)) return Refuse("The chat line was refused: no more than 2 lines a second, please.");
      m_hub.Chat(m_pPeer, text);
      return Accepted();
    }
    case EXT_DESCRIPTION:
      return Describe(record.texts, now);
    case EXT_SIZE:
      return Resize(record.Int(0), record.Int(1));
    case EXT_LOOK:
      return ChangeLook(record, now);
    default:
      // What only a server sends.
      return Refuse(std::string("This server does not take ") + FindExtensionLayout(record.kind)->name + ".");
  }
}
