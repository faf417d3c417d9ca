// Authenticated encryption with a caller's key: round trips, and every kind of damage refused.
#include <gtest/gtest.h>

#include "cvycryptlib.h"

// The plain texts run from nothing through one byte and non-ASCII bytes to 5000 bytes, so both
// empty and long input must survive the round trip.
TEST(CryptLib, RoundTripWithTheSameKey)
{
  const QByteArray key = CVyCryptLib::GenerateKey();
  ASSERT_EQ(key.size(), 32);
  for (const QByteArray& plain :
       {QByteArray(), QByteArray("p"), QByteArray("proxy-password \xc3\xa4"), QByteArray(5000, 'x')}) {
    QByteArray sealed;
    ASSERT_TRUE(GetCVyCryptLib()->Encrypt(plain, key, sealed));
    // Long texts must not show through (a byte or two may turn up by chance).
    if (plain.size() >= 8) {
      // An empty array counts as contained in every array, so the size guard is needed for the
      // empty text as well as for the one-byte one.
      EXPECT_FALSE(sealed.contains(plain));
    }
    QByteArray opened;
    ASSERT_TRUE(GetCVyCryptLib()->Decrypt(sealed, key, opened));
    EXPECT_EQ(opened, plain);
  }
}

TEST(CryptLib, SameTextTwiceGivesDifferentData)
{
  // This key has 23 bytes, not the 32 that GenerateKey gives: Encrypt has to accept a caller's key
  // of another length.
  const QByteArray key("a key from the settings");
  QByteArray a, b;
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("secret", key, a));
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("secret", key, b));
  EXPECT_NE(a, b);
}

TEST(CryptLib, TamperingAndWrongKeysAreRefused)
{
  const QByteArray key = CVyCryptLib::GenerateKey();
  QByteArray sealed;
  ASSERT_TRUE(GetCVyCryptLib()->Encrypt("the proxy password", key, sealed));

  struct Case
  {
    const char* what;
    QByteArray data;
    QByteArray key;
  };
  // Works on a copy, so sealed stays whole for the other rows. The exclusive-or with 1 turns over
  // the lowest bit, so the byte differs whatever its value was.
  auto flipped = [&](int index) {
    QByteArray d = sealed;
    d[index] = static_cast<char>(d[index] ^ 0x01);
    return d;
  };
  // The indices rest on the order the row names give: version byte first, then nonce, cipher text
  // and tag. If that layout changes, 5 and 30 may land in another part and must be moved with it.
  const Case cases[] = {
    {"version byte", flipped(0), key},
    {"nonce", flipped(5), key},
    {"cipher text", flipped(30), key},
    {"tag", flipped(sealed.size() - 1), key},
    {"cut short", sealed.left(sealed.size() - 1), key},
    {"too short for a tag", sealed.left(20), key},
    {"empty", QByteArray(), key},
    {"wrong key", sealed, CVyCryptLib::GenerateKey()},
    {"empty key", sealed, QByteArray()},
  };
  for (const Case& c : cases) {
    // Starts with old content, so the empty check below shows that a refused Decrypt clears its
    // output rather than leaving it alone.
    QByteArray opened("left over");
    EXPECT_FALSE(GetCVyCryptLib()->Decrypt(c.data, c.key, opened)) << c.what;
    EXPECT_TRUE(opened.isEmpty()) << c.what;
  }
}

TEST(CryptLib, NoKeyNoEncryption)
{
  QByteArray sealed("x");
  EXPECT_FALSE(GetCVyCryptLib()->Encrypt("secret", QByteArray(), sealed));
  EXPECT_TRUE(sealed.isEmpty());
}
