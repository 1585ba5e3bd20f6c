#include "formats/byte_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "support/memory_file.h"

namespace {

constexpr int kBuffer = 4096;

std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

struct ReadCase {
  std::size_t size;
  int reads;  // refills that reach the file
};

class ByteStreamReading : public ::testing::TestWithParam<ReadCase> {};

// Every byte comes back in order, endOfData rises together with the last one, and the
// file is asked once per buffer and never once more to find the end.
TEST_P(ByteStreamReading, RaisesEndOfDataWithTheLastByte) {
  const auto bytes = Pattern(GetParam().size);
  CMemoryFile file(bytes);
  CByteStream stream(file, kBuffer);
  EXPECT_EQ(stream.dataEnd, static_cast<std::int32_t>(bytes.size()));
  EXPECT_EQ(stream.endOfData, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    ASSERT_EQ(stream.endOfData, 0) << "before byte " << i;
    ASSERT_EQ(stream.ReadByte(), bytes[i]) << "byte " << i;
  }
  EXPECT_EQ(stream.endOfData, bytes.empty() ? 0 : 1);
  EXPECT_EQ(file.readCalls, GetParam().reads);

  // Past the end: zeros, and the end stays.
  EXPECT_EQ(stream.ReadByte(), 0);
  EXPECT_EQ(stream.ReadByte(), 0);
  EXPECT_EQ(stream.endOfData, 1);
  EXPECT_EQ(file.readCalls, GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ByteStreamReading,
                         ::testing::Values(ReadCase{0, 0}, ReadCase{1, 1}, ReadCase{2, 1},
                                           ReadCase{4095, 1}, ReadCase{4096, 1},
                                           ReadCase{4097, 2}, ReadCase{8192, 2},
                                           ReadCase{10000, 3}));

// A stream made where the file stands part-way in reads what follows, to the file's end
// and no further, across buffers (both bulk and byte reads).
TEST(ByteStream, MadePartWayIntoAFileReadsToItsEnd) {
  const auto bytes = Pattern(10000);
  for (const std::size_t start : {std::size_t{1}, std::size_t{4095}, std::size_t{6000}}) {
    SCOPED_TRACE(start);
    CMemoryFile file(bytes);
    file.Seek(static_cast<std::int64_t>(start), CFile::begin);
    CByteStream stream(file, kBuffer);
    EXPECT_EQ(stream.dataEnd, static_cast<std::int32_t>(bytes.size() - start));
    std::vector<std::uint8_t> got(bytes.size());
    got.resize(stream.ReadBytes(got.data(), got.size()));
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.end()))
        << got.size() << " bytes read";
    EXPECT_EQ(stream.endOfData, 1);

    CMemoryFile again(bytes);
    again.Seek(static_cast<std::int64_t>(start), CFile::begin);
    CByteStream byByte(again, kBuffer);
    std::size_t n = 0;
    while (!byByte.endOfData && n <= bytes.size()) {
      const std::uint8_t b = byByte.ReadByte();
      if (n + start < bytes.size()) {
        ASSERT_EQ(b, bytes[n + start]) << "byte " << n;
      }
      ++n;
    }
    EXPECT_EQ(n, bytes.size() - start);
  }
}

TEST(ByteStream, TwoByteFileEndsOnTheSecondByte) {
  CMemoryFile file({0x41, 0x42});
  CByteStream stream(file, kBuffer);
  EXPECT_EQ(stream.ReadByte(), 0x41);
  EXPECT_EQ(stream.endOfData, 0);
  EXPECT_EQ(stream.ReadByte(), 0x42);
  EXPECT_EQ(stream.endOfData, 1);
}

TEST(ByteStream, ReadErrorEndsTheDataKeepingWhatWasRead) {
  const auto bytes = Pattern(10000);
  CMemoryFile file(bytes);
  file.failReadAt = 2;  // the refill after the first buffer
  CByteStream stream(file, kBuffer);
  std::vector<std::uint8_t> got;
  while (!stream.endOfData) got.push_back(stream.ReadByte());
  // The 4096th byte is the last, valid one: the failing look-ahead ends the data.
  ASSERT_EQ(got.size(), 4096u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin()));
  EXPECT_EQ(stream.ReadByte(), 0);
}

TEST(ByteStream, ReadErrorOnTheFirstRefillGivesNoByte) {
  CMemoryFile file(Pattern(10));
  file.failReadAt = 1;
  CByteStream stream(file, kBuffer);
  EXPECT_EQ(stream.ReadByte(), 0);
  EXPECT_EQ(stream.endOfData, 1);
}

// Also when the bytes handed out end on a buffer boundary, where the look-ahead has
// already loaded the next buffer.
TEST(ByteStream, SyncAfterReadingStandsJustAfterTheLastByteHandedOut) {
  for (std::size_t taken : {std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                            std::size_t{4097}, std::size_t{8192}, std::size_t{10000}}) {
    CMemoryFile file(Pattern(10000));
    CByteStream stream(file, kBuffer);
    for (std::size_t i = 0; i < taken; ++i) stream.ReadByte();
    stream.Sync();
    EXPECT_EQ(file.pos, taken) << taken << " bytes taken";
  }
}

TEST(ByteStream, SyncAfterReadingUndoesTheLookAhead) {
  CMemoryFile file(Pattern(10));
  {
    CByteStream stream(file, kBuffer);
    for (int i = 0; i < 3; ++i) stream.ReadByte();
    EXPECT_EQ(file.pos, 10u);  // the whole buffer was taken
    EXPECT_EQ(stream.Sync(), 1);
    EXPECT_EQ(file.pos, 3u);
    // Turning to writing lands just after the last byte handed out.
    EXPECT_EQ(stream.WriteByte(0xEE), 1);
  }
  auto expected = Pattern(10);
  expected[3] = 0xEE;
  EXPECT_EQ(file.data, expected);
}

TEST(ByteStream, FullBufferIsWrittenWhenTheNextByteArrives) {
  CMemoryFile file;
  const auto bytes = Pattern(kBuffer + 5);
  {
    CByteStream stream(file, kBuffer);
    for (int i = 0; i < kBuffer; ++i) ASSERT_EQ(stream.WriteByte(bytes[i]), 1);
    EXPECT_EQ(file.writeCalls, 0);
    EXPECT_EQ(stream.position, kBuffer);
    ASSERT_EQ(stream.WriteByte(bytes[kBuffer]), 1);
    EXPECT_EQ(file.writeCalls, 1);
    EXPECT_EQ(file.data.size(), static_cast<std::size_t>(kBuffer));
    EXPECT_EQ(stream.bufferStart, kBuffer);
    for (int i = kBuffer + 1; i < kBuffer + 5; ++i) stream.WriteByte(bytes[i]);
  }
  // The destructor wrote the rest in one call.
  EXPECT_EQ(file.writeCalls, 2);
  EXPECT_EQ(file.data, bytes);
}

TEST(ByteStream, TouchesTheFileOncePerBuffer) {
  CMemoryFile file;
  const auto bytes = Pattern(10 * kBuffer);
  {
    CByteStream stream(file, kBuffer);
    for (auto b : bytes) stream.WriteByte(b);
  }
  EXPECT_EQ(file.writeCalls, 10);
  file.pos = 0;
  CByteStream stream(file, kBuffer);
  while (!stream.endOfData) stream.ReadByte();
  EXPECT_EQ(file.readCalls, 10);
}

TEST(ByteStream, UnusedStreamTouchesNothing) {
  CMemoryFile file(Pattern(100));
  { CByteStream stream(file, kBuffer); }
  EXPECT_EQ(file.readCalls + file.writeCalls + file.seekCalls, 0);
  EXPECT_EQ(file.data, Pattern(100));
}

TEST(ByteStream, FailedFullBufferWriteRefusesTheByteAndIsNotRepeated) {
  CMemoryFile file;
  file.failWriteAt = 1;
  {
    CByteStream stream(file, kBuffer);
    for (int i = 0; i < kBuffer; ++i) ASSERT_EQ(stream.WriteByte(1), 1);
    EXPECT_EQ(stream.WriteByte(2), 0);
  }
  // The failed buffer is not written a second time by the destructor.
  EXPECT_EQ(file.writeCalls, 1);
  EXPECT_TRUE(file.data.empty());
}

TEST(ByteStream, ExplicitSyncReportsAFailedLastBuffer) {
  CMemoryFile file;
  file.failWriteAt = 1;
  CFileException fromDestructor;
  {
    CByteStream stream(file, kBuffer, &fromDestructor);
    stream.WriteByte(1);
    EXPECT_THROW(stream.Sync(), CFileException);
  }
  // Nothing was waiting any more, so the destructor had nothing to fail on.
  EXPECT_EQ(file.writeCalls, 1);
  EXPECT_EQ(fromDestructor.m_cause, CFileException::none);
}

TEST(ByteStream, DestructorKeepsItsSyncFailureInsteadOfThrowing) {
  CMemoryFile file;
  file.failWriteAt = 1;
  CFileException fromDestructor;
  {
    CByteStream stream(file, kBuffer, &fromDestructor);
    stream.WriteByte(1);
  }
  EXPECT_EQ(fromDestructor.m_cause, CFileException::diskFull);
}

// Runs mixed with single bytes, in random lengths: the same bytes in the same order, the
// same end of data, and no more calls of the file than a byte at a time makes (one per
// buffer); runs of a buffer or more pass it by and make fewer.
TEST(ByteStream, RunsMatchSingleBytes) {
  std::mt19937 random(99);
  auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 40; ++round) {
    const auto bytes = Pattern(static_cast<std::size_t>(pick(0, 5 * kBuffer)));
    SCOPED_TRACE(bytes.size());
    CMemoryFile written;
    {
      CByteStream stream(written, kBuffer);
      for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = std::min<std::size_t>(bytes.size() - at, static_cast<std::size_t>(pick(0, 3 * kBuffer)));
        if (n == 1) {
          ASSERT_TRUE(stream.WriteByte(bytes[at]));
        } else {
          ASSERT_TRUE(stream.WriteBytes(bytes.data() + at, n));
        }
        at += n;
      }
      stream.Sync();
    }
    EXPECT_EQ(written.data, bytes);
    EXPECT_LE(written.writeCalls, static_cast<int>((bytes.size() + kBuffer - 1) / kBuffer));

    CMemoryFile file(bytes);
    CByteStream stream(file, kBuffer);
    std::vector<std::uint8_t> got;
    while (!stream.endOfData) {
      const std::size_t n = static_cast<std::size_t>(pick(0, 2 * kBuffer));
      if (n == 1) {
        got.push_back(stream.ReadByte());
        continue;
      }
      std::vector<std::uint8_t> part(n, 0xEE);
      const std::size_t k = stream.ReadBytes(part.data(), n);
      ASSERT_LE(k, n);
      // Short only at the end, which is then known.
      if (k < n) {
        ASSERT_TRUE(stream.endOfData);
      }
      got.insert(got.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // An empty file ends with the one ReadByte that finds it empty (it reads as 0).
    if (bytes.empty() && !got.empty()) got.clear();
    EXPECT_EQ(got, bytes);
    EXPECT_LE(file.readCalls, static_cast<int>((bytes.size() + kBuffer - 1) / kBuffer));
  }
}

// The stream keeps its own count of where the file stands between buffers; after runs
// over several buffers, Sync puts the file just past the last byte handed out, and a
// later read goes on from there.
TEST(ByteStream, SyncAfterRunsLeavesTheFileAfterTheLastByteHandedOut) {
  const auto bytes = Pattern(5 * kBuffer + 123);
  CMemoryFile file(bytes);
  CByteStream stream(file, kBuffer);
  std::vector<std::uint8_t> part(2 * kBuffer + 77);
  ASSERT_EQ(stream.ReadBytes(part.data(), part.size()), part.size());
  ASSERT_EQ(stream.ReadBytes(part.data(), 1000), 1000u);
  stream.Sync();
  EXPECT_EQ(file.GetPosition(), 2u * kBuffer + 77 + 1000);
  ASSERT_EQ(stream.ReadBytes(part.data(), part.size()), part.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), bytes.begin() + 2 * kBuffer + 77 + 1000));
  stream.Sync();
  EXPECT_EQ(file.GetPosition(), 4u * kBuffer + 154 + 1000);
}

// A whole file moves in one call of the file each way, and the data still end with
// their last byte: a run that stops one short leaves that byte to come with endOfData.
TEST(ByteStream, AWholeFileRunIsOneCallOfTheFile) {
  const auto bytes = Pattern(5 * kBuffer + 3);
  CMemoryFile written;
  {
    CByteStream stream(written, kBuffer);
    ASSERT_TRUE(stream.WriteByte(bytes[0]));
    ASSERT_TRUE(stream.WriteBytes(bytes.data() + 1, bytes.size() - 1));
    stream.Sync();
  }
  EXPECT_EQ(written.data, bytes);
  EXPECT_EQ(written.writeCalls, 2);  // the first buffer topped up, then the rest at once

  CMemoryFile file(bytes);
  CByteStream stream(file, kBuffer);
  std::vector<std::uint8_t> got(bytes.size());
  ASSERT_EQ(stream.ReadBytes(got.data(), got.size() - 1), got.size() - 1);
  EXPECT_EQ(file.readCalls, 1);
  EXPECT_FALSE(stream.endOfData);
  got.back() = stream.ReadByte();
  EXPECT_TRUE(stream.endOfData);
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(file.readCalls, 2);

  CMemoryFile failing(bytes);
  failing.failReadAt = 1;
  CByteStream broken(failing, kBuffer);
  EXPECT_EQ(broken.ReadBytes(got.data(), got.size()), 0u);
  EXPECT_TRUE(broken.endOfData);
}

}  // namespace
