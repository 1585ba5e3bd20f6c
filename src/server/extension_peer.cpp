#include "server/extension_peer.h"

#include <algorithm>

#include "records/extension_record.h"
#include "records/whole_records.h"
#include "server/relay_hub.h"

bool CExtensionPeer::Allow(Rate& rate, double burst, double perSecond, Clock::time_point now) {
  if (rate.last != Clock::time_point{}) {
    const double seconds = std::chrono::duration<double>(now - rate.last).count();
    rate.tokens = std::min(burst, rate.tokens + seconds * perSecond);
  }
  rate.last = now;
  if (rate.tokens < 1) return false;
  rate.tokens -= 1;
  return true;
}

bool CExtensionPeer::Fail(std::string why) {
  m_strError = std::move(why);
  return false;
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

bool CExtensionPeer::Handle(const CExtensionRecord& record, Clock::time_point now) {
  // Before an announcement the words are unassigned tags, which cost nothing.
  if (!m_bAnnounced && record.kind != EXT_HELLO && record.kind != EXT_RESUME) return true;
  switch (record.kind) {
    case EXT_HELLO:
      if (m_bAnnounced) return Fail("EXT_HELLO came twice");
      if (record.Int(0) < 1) return Fail("version " + std::to_string(record.Int(0)) + " of the extension is unknown");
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
      if (!Allow(m_cursor, kCursorBurst, kCursorsPerSecond, now)) return Fail("too many cursor moves");
      m_hub.Cursor(m_pPeer, record.ints);
      return true;
    case EXT_CHAT: {
      std::size_t characters = 0;
      const std::string& text = record.Text(1);
      std::string refusal;
      IsValidUtf8(text, &characters);
      if (characters > kMaxChatChars || text.empty())
        refusal = "The chat line was refused: it is empty or longer than " + std::to_string(kMaxChatChars) + " characters.";
      else if (!Allow(m_chat, kChatBurst, kChatPerSecond, now))
        refusal = "The chat line was refused: no more than 2 lines a second, please.";
      if (refusal.empty()) {
        m_nRefusals = 0;
        m_hub.Chat(m_pPeer, text);
        return true;
      }
      if (++m_nRefusals > kMaxRefusals) return Fail("a flood of chat lines");
      std::vector<std::uint8_t> bytes;
      CExtensionRecord{EXT_REFUSED, {}, {refusal}}.AppendTo(bytes);
      m_hub.Reply(m_pPeer, std::move(bytes));
      return true;
    }
    case EXT_DESCRIPTION:
      m_hub.Describe(m_pPeer, record.texts);
      return true;
    case EXT_SIZE: {
      const std::int64_t w = record.Int(0), h = record.Int(1);
      if (Allow(m_resize, kResizeBurst, kResizesPerSecond, now) && m_hub.Resize(m_pPeer, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)))
        return true;
      std::vector<std::uint8_t> bytes;
      CExtensionRecord{EXT_REFUSED, {}, {"The picture was not resized to " + std::to_string(w) + " x " + std::to_string(h) +
                                             ": that size cannot be shared, or sizes were asked for too fast."}}
          .AppendTo(bytes);
      m_hub.Reply(m_pPeer, std::move(bytes));
      return true;
    }
    default:
      // What only a server sends: refused.
      {
        std::vector<std::uint8_t> bytes;
        CExtensionRecord{EXT_REFUSED, {}, {std::string("This server does not take ") +
                                               FindExtensionLayout(record.kind)->name + "."}}
            .AppendTo(bytes);
        m_hub.Reply(m_pPeer, std::move(bytes));
      }
      return true;
  }
}
