// The digest that tells one build's file from another's: any byte changed,
// added or left out gives another digest, in the words and in the tail alike.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/digest.h"

namespace {

TEST(Digest, EveryByteChangedAddedOrLeftOutGivesAnotherDigest) {
  std::string bytes;
  for (int i = 0; i < 101; ++i) bytes += char(i * 37);  // three words of four lanes and a tail of 5
  std::set<std::string> seen = {DigestOf(bytes)};
  for (size_t at = 0; at < bytes.size(); ++at)
    for (const int flip : {1, 0x80}) {
      std::string changed = bytes;
      changed[at] = char(changed[at] ^ flip);
      EXPECT_TRUE(seen.insert(DigestOf(changed)).second) << "byte " << at << " flipped by " << flip;
    }
  for (size_t length = 0; length < bytes.size(); ++length)
    EXPECT_TRUE(seen.insert(DigestOf(bytes.substr(0, length))).second) << "the first " << length << " bytes";
  EXPECT_NE(DigestOf(std::string(1, '\0')), DigestOf("")) << "a zero byte against none";
  EXPECT_NE(DigestOf(std::string(40, '\0')), DigestOf(std::string(41, '\0'))) << "zero bytes count";
  // Two words swapped between lanes.
  std::string swapped = bytes;
  swapped.replace(0, 8, bytes, 8, 8);
  swapped.replace(8, 8, bytes, 0, 8);
  EXPECT_TRUE(seen.insert(DigestOf(swapped)).second);
}

TEST(Digest, IsSixteenHexadecimalDigitsInSmallLetters) {
  for (const std::string& bytes : {std::string(), std::string("plinor"), std::string(5000, 'x')}) {
    const std::string digest = DigestOf(bytes);
    EXPECT_EQ(digest.size(), kDigestLength);
    EXPECT_TRUE(IsDigest(digest)) << digest;
    EXPECT_EQ(DigestOf(bytes), digest) << "the same bytes, the same digest";
  }
  for (const char* text :
       {"", "0123456789abcde", "0123456789abcdef0", "0123456789ABCDEF", "0123456789abcdeg", " 123456789abcdef"})
    EXPECT_FALSE(IsDigest(text)) << text;
  EXPECT_TRUE(IsDigest("0123456789abcdef"));
}

}  // namespace
