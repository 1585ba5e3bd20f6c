// What a second start hands the running editor, as it goes over the socket: made from
// the command line, read back whole or a byte at a time, and, as outside input, held to
// its bounds and to paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/instance_request.h"
#include "app/instance_request_reader.h"

namespace {

using namespace std::string_literals;
using Reader = CInstanceRequestReader;

std::string Tagged(const std::string& rest) { return std::string(CInstanceRequest::kTag) + '\0' + rest; }

TEST(InstanceRequest, ReachesTheRunningEditorAsAbsolutePathsWholeOrAByteAtATime) {
  const std::string latin1 = "caf\xe9.ans";
  const CInstanceRequest request = CInstanceRequest::FromCommandLine(
      "/home/u/pics", {"a.ans", "/abs/b.bin", "sub/../c.xb", latin1, "--convert", "-"});
  const std::vector<std::string> expected = {"/home/u/pics/a.ans", "/abs/b.bin", "/home/u/pics/sub/../c.xb",
                                             "/home/u/pics/" + latin1, "/home/u/pics/--convert", "/home/u/pics/-"};
  EXPECT_EQ(request.files, expected);
  const std::string bytes = request.Encode();

  Reader whole;
  EXPECT_EQ(whole.Feed(bytes.data(), bytes.size()), Reader::kDone);
  EXPECT_EQ(whole.Files(), expected);

  Reader bytewise;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) ASSERT_EQ(bytewise.Feed(&bytes[i], 1), Reader::kMore) << i;
  EXPECT_EQ(bytewise.Feed(&bytes.back(), 1), Reader::kDone);
  EXPECT_EQ(bytewise.Files(), expected);

  // No files: the running editor is asked for a new picture.
  const std::string none = CInstanceRequest::FromCommandLine("/w", {}).Encode();
  Reader empty;
  EXPECT_EQ(empty.Feed(none.data(), none.size()), Reader::kDone);
  EXPECT_TRUE(empty.Files().empty());
}

struct ReadCase {
  const char* name;
  std::string bytes;
  Reader::State state;
  std::vector<std::string> files;  // when done
};

TEST(InstanceRequest, IsReadAsOutsideInputWithinItsBounds) {
  const std::string longest(Reader::kMaxField - 1, 'a');  // with the "/" before it, a field's longest
  std::string many = Tagged("/w\0"s);
  while (many.size() <= Reader::kMaxBytes) many += "/x\0"s;
  many += '\0';
  const ReadCase cases[] = {
      {"relative against the sender's folder", Tagged("/w\0rel\0/abs\0\0"s), Reader::kDone,
       {"/w/rel", "/abs"}},
      {"relative with no absolute folder: left out", Tagged("w\0rel\0/abs\0\0"s), Reader::kDone,
       {"/abs"}},
      {"relative with no folder at all", Tagged("\0rel\0\0"s), Reader::kDone, {}},
      {"what follows the end is not read", Tagged("/w\0/a\0\0junk"s), Reader::kDone, {"/a"}},
      {"not yet ended", Tagged("/w\0/a\0"s), Reader::kMore, {}},
      {"another tag", "quorvel-open-2\0/w\0/a\0\0"s, Reader::kBad, {}},
      {"no tag", "/w\0/a\0\0"s, Reader::kBad, {}},
      {"a field of the longest a path has", Tagged("/w\0"s + "/" + longest + '\0' + '\0'),
       Reader::kDone, {"/" + longest}},
      {"a field longer than any path", Tagged("/w\0"s + "/" + longest + "b" + '\0' + '\0'),
       Reader::kBad, {}},
      {"more than the request's bound in all", many, Reader::kBad, {}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reader reader;
    EXPECT_EQ(reader.Feed(c.bytes.data(), c.bytes.size()), c.state);
    if (c.state == Reader::kDone) {
      EXPECT_EQ(reader.Files(), c.files);
    }
    // Once bad it stays bad, whatever comes.
    if (c.state == Reader::kBad) {
      EXPECT_EQ(reader.Feed("\0"s.data(), 1), Reader::kBad);
    }
  }
}

}  // namespace
