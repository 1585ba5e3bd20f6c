#pragma once
// The colours of an indexed PNG: up to 256 entries, each a colour or the one fully
// transparent entry, and the lookup from a pixel's colour to its entry. A picture whose
// colours do not fit is written as RGB instead; Usable says which.

#include <cstddef>
#include <cstdint>
#include <vector>

class CPngPalette {
 public:
  static constexpr int kMostEntries = 256;

  // Adds rgb (0x00RRGGBB) unless it is there already. false, and the palette is no longer
  // usable, once there would be more than kMostEntries.
  bool Add(std::uint32_t rgb);
  // Adds the transparent entry, which no colour maps to.
  bool AddTransparent();

  // Whether it holds entries and all it was given.
  bool Usable() const { return !m_bOverflowed && Size() > 0; }
  int Size() const { return static_cast<int>(m_colours.size()); }
  // The entry of the transparent pixels, or -1.
  int Transparent() const { return m_nTransparent; }
  // The smallest PNG bit depth (1, 2, 4 or 8) that holds every entry's index.
  int BitDepth() const;
  // The entry of rgb, or -1.
  int IndexOf(std::uint32_t rgb) const;

  // The data of the PLTE chunk, and of the tRNS chunk (empty without a transparent entry).
  std::vector<std::uint8_t> PlteData() const;
  std::vector<std::uint8_t> TrnsData() const;

  // The entries of count pixels of blue, green, red bytes (the renderer's layout), one
  // byte each. false when a pixel's colour is not in the palette.
  bool Map(const std::uint8_t* bgr, int count, std::uint8_t* indices) const;

 private:
  // Open addressing on the colour, twice as many slots as entries can be; a slot holds
  // the colour with bit 24 set, 0 when free.
  static constexpr std::size_t kSlots = 2 * kMostEntries;
  std::size_t SlotOf(std::uint32_t rgb) const;
  bool Append(std::uint32_t rgb, bool transparent);

  std::vector<std::uint32_t> m_colours;
  std::uint32_t m_keys[kSlots] = {};
  std::uint8_t m_entries[kSlots] = {};
  int m_nTransparent = -1;
  bool m_bOverflowed = false;
};
