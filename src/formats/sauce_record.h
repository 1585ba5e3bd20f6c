#pragma once
// The 128-byte description that picture files carry at their end, with its optional
// block of 64-character comment lines before it and the end-of-file byte 26 before
// that. Files from the drawing scene carry one; it gives the width of files that do not
// say it themselves, and the title, author, group and date shown in File > Properties.

#include <cstdint>
#include <string>
#include <vector>

class CFile;

class CSauceRecord {
 public:
  // DataType values.
  enum DataType : std::uint8_t { kNone = 0, kCharacter = 1, kBinaryText = 5, kXBin = 6 };
  // FileType values of the character type.
  enum CharacterType : std::uint8_t { kAscii = 0, kAnsi = 1 };
  static constexpr std::uint8_t kNonBlink = 0x01;  // TFlags bit 0: blink is a bright background
  static constexpr std::uint8_t kSpacingMask = 0x06;
  static constexpr std::uint8_t kSpacing8 = 0x02;
  static constexpr std::uint8_t kSpacing9 = 0x04;
  static constexpr std::uint8_t kAspectMask = 0x18;
  static constexpr std::uint8_t kAspectLegacy = 0x08;
  static constexpr std::uint8_t kAspectSquare = 0x10;
  static constexpr int kRecordSize = 128;
  static constexpr int kCommentLineSize = 64;
  static constexpr int kMaxComments = 255;

  // Reads the record at the end of file, and its comments when the block is whole.
  // Returns the number of bytes of picture data before it (the end-of-file byte 26 that
  // precedes the block is not data); the whole length when there is no record. The file
  // is left at position 0. Lets a CFileException through.
  std::uint64_t ReadFrom(CFile& file);
  // The 128 bytes (preceded by byte 26 and the comment block) that end a saved file.
  std::vector<std::uint8_t> Encode() const;

  // The width the record gives for the picture's own data type, 0 when it gives none:
  // TInfo1 for character data, twice FileType for binary text.
  int Width() const;
  bool NonBlink() const { return (flags & kNonBlink) != 0; }
  void SetNonBlink(bool nonBlink) {
    flags = static_cast<std::uint8_t>(nonBlink ? flags | kNonBlink : flags & ~kNonBlink);
  }
  // The letter spacing (TFlags bits 1-2) says 9 pixels. Setting 9 pixels writes that;
  // setting 8 writes 8 only where the record said 9, so a record that said nothing
  // still says nothing.
  bool NinePixel() const { return (flags & kSpacingMask) == kSpacing9; }
  void SetNinePixel(bool nine);
  // The aspect ratio (TFlags bits 3-4) says the legacy, non-square pixels; setting square
  // writes it only where the record said legacy.
  bool LegacyAspect() const { return (flags & kAspectMask) == kAspectLegacy; }
  void SetLegacyAspect(bool legacy);
  // Title, author, group, date or comments hold anything worth keeping.
  bool HasText() const;
  // The description as copies share it: title, author, group, date and the comments
  // joined by LF, in UTF-8. Taking them back, an empty text is no comment; otherwise
  // every LF starts a line, empty ones too. Fewer than five texts change nothing.
  std::vector<std::string> DescriptionTexts() const;
  void TakeDescriptionTexts(const std::vector<std::string>& texts);

  bool present = false;  // the file had one, or the user filled one in
  std::string title;     // at most 35 characters
  std::string author;    // 20
  std::string group;     // 20
  std::string date;      // CCYYMMDD, 8
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = kNone;
  std::uint8_t fileType = 0;
  std::uint16_t tInfo1 = 0;
  std::uint16_t tInfo2 = 0;
  std::uint16_t tInfo3 = 0;
  std::uint16_t tInfo4 = 0;
  std::uint8_t flags = 0;
  std::string fontName;  // TInfoS, 22
  std::vector<std::string> comments;  // each at most 64 characters
};
