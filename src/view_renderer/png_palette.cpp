/*
 * Collects the distinct colours of an image in the order they are added and finds a colour's entry
 * through a hash table beside the list. Add fills both, while the transparent entry goes only into
 * the list, so a black pixel never finds it. Map and IndexOf only read, so all colours must be
 * added first.
 */
#include "view_renderer/png_palette.h"

namespace {

// Sets black, which is 0, apart from a free slot.
constexpr std::uint32_t kUsed = 1u << 24;

}  // namespace

std::size_t CPngPalette::SlotOf(std::uint32_t rgb) const {
  // The top 9 bits of the product pick one of 512 slots. At most 256 are ever taken, so the search
  // always ends at the colour or a free slot.
  std::size_t slot = ((rgb * 0x9E3779B1u) >> 23) % kSlots;
  while (m_keys[slot] != 0 && m_keys[slot] != (rgb | kUsed)) slot = (slot + 1) % kSlots;
  return slot;
}

bool CPngPalette::Append(std::uint32_t rgb, bool transparent) {
  if (Size() == kMostEntries) {
    m_bOverflowed = true;
    return false;
  }
  if (transparent) m_nTransparent = Size();
  m_colours.push_back(rgb);
  return true;
}

bool CPngPalette::Add(std::uint32_t rgb) {
  rgb &= 0xFFFFFF;
  const std::size_t slot = SlotOf(rgb);
  if (m_keys[slot] != 0) return true;
  if (!Append(rgb, false)) return false;
  m_keys[slot] = rgb | kUsed;
  m_entries[slot] = static_cast<std::uint8_t>(Size() - 1);
  return true;
}

bool CPngPalette::AddTransparent() {
  // Black in PLTE, for a viewer that ignores tRNS.
  return m_nTransparent >= 0 || Append(0, true);
}

int CPngPalette::BitDepth() const {
  // Five entries give depth 4, as 2 and 4 are too few and 16 is enough.
  int depth = 1;
  while ((1 << depth) < Size()) depth *= 2;
  return depth;
}

int CPngPalette::IndexOf(std::uint32_t rgb) const {
  const std::size_t slot = SlotOf(rgb & 0xFFFFFF);
  return m_keys[slot] != 0 ? m_entries[slot] : -1;
}

std::vector<std::uint8_t> CPngPalette::PlteData() const {
  std::vector<std::uint8_t> out;
  for (const std::uint32_t rgb : m_colours) {
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  return out;
}

std::vector<std::uint8_t> CPngPalette::TrnsData() const {
  // Entries past the chunk's end are opaque.
  if (m_nTransparent < 0) return {};
  // With the transparent entry at 0 this is a single 0 byte; at 2 it is FF FF 00.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(m_nTransparent) + 1, 0xFF);
  out.back() = 0;
  return out;
}

bool CPngPalette::Map(const std::uint8_t* bgr, int count, std::uint8_t* indices) const {
  // Pictures come in runs of one colour: the last lookup is usually the answer.
  std::uint32_t last = kUsed;
  std::uint8_t lastEntry = 0;
  for (int i = 0; i < count; ++i, bgr += 3) {
    const std::uint32_t rgb = bgr[0] | (std::uint32_t{bgr[1]} << 8) | (std::uint32_t{bgr[2]} << 16);
    if (rgb != last) {
      const std::size_t slot = SlotOf(rgb);
      if (m_keys[slot] == 0) return false;
      last = rgb;
      lastEntry = m_entries[slot];
    }
    indices[i] = lastEntry;
  }
  return true;
}
