/*
 * Encrypts and decrypts byte arrays with XChaCha20-Poly1305 from libsodium. The result is laid out
 * as version byte, nonce, then ciphertext with its tag, and Decrypt() reads the same layout back.
 * Both directions derive the cipher key through cipherKey(), so a change there makes existing data
 * unreadable.
 */
#include "cvycryptlib.h"

#include <sodium.h>

namespace
{
// Decrypt() refuses any other value, so raising it shuts out data written before.
constexpr unsigned char kFormatVersion = 1;

bool sodiumReady()
{
  // Initialised once, on first use; sodium_init() also reports success when the library was
  // already set up.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Hashing brings a key of any length to the size the cipher needs.
void cipherKey(const QByteArray& key, unsigned char (&out)[crypto_aead_xchacha20poly1305_ietf_KEYBYTES])
{
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(key.constData()),
                     static_cast<unsigned long long>(key.size()), nullptr, 0);
}
} // namespace

CVyCryptLib::~CVyCryptLib() = default;

bool CVyCryptLib::Encrypt(const QByteArray& plain, const QByteArray& key, QByteArray& out) const
{
  // Cleared before the inputs are read, so out must not be the same object as plain or key.
  out.clear();
  if (key.isEmpty() || !sodiumReady())
    return false;
  unsigned char k[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  cipherKey(key, k);

  const int nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  const int tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // Ten plain bytes give 1 + 24 + 10 + 16 = 51.
  QByteArray result(1 + nonceSize + plain.size() + tagSize, Qt::Uninitialized);
  auto* bytes = reinterpret_cast<unsigned char*>(result.data());
  bytes[0] = kFormatVersion;
  // A fresh nonce for each call: the same text and key give different output each time.
  randombytes_buf(bytes + 1, nonceSize);
  unsigned long long written = 0;
  // The version byte is bound as associated data, so it cannot be swapped either.
  crypto_aead_xchacha20poly1305_ietf_encrypt(
    bytes + 1 + nonceSize, &written, reinterpret_cast<const unsigned char*>(plain.constData()),
    static_cast<unsigned long long>(plain.size()), bytes, 1, nullptr, bytes + 1, k);
  sodium_memzero(k, sizeof k);
  result.resize(1 + nonceSize + static_cast<int>(written));
  out = result;
  return true;
}

bool CVyCryptLib::Decrypt(const QByteArray& data, const QByteArray& key, QByteArray& out) const
{
  out.clear();
  const int nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
  const int tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
  // At least 41 bytes are needed, which is an empty text with its version, nonce and tag.
  if (key.isEmpty() || !sodiumReady() || data.size() < 1 + nonceSize + tagSize)
    return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  if (bytes[0] != kFormatVersion)
    return false;
  unsigned char k[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
  cipherKey(key, k);
  // Still includes the tag, which is subtracted for the plain size.
  const int cipherSize = data.size() - 1 - nonceSize;
  QByteArray plain(cipherSize - tagSize, Qt::Uninitialized);
  unsigned long long written = 0;
  const int rc = crypto_aead_xchacha20poly1305_ietf_decrypt(
    reinterpret_cast<unsigned char*>(plain.data()), &written, nullptr, bytes + 1 + nonceSize,
    static_cast<unsigned long long>(cipherSize), bytes, 1, bytes + 1, k);
  sodium_memzero(k, sizeof k);
  // A wrong key or a changed byte ends here, with out left empty.
  if (rc != 0)
    return false;
  plain.resize(static_cast<int>(written));
  out = plain;
  return true;
}

QByteArray CVyCryptLib::GenerateKey()
{
  QByteArray key(32, Qt::Uninitialized);
  // An empty key signals failure, and Encrypt() rejects it in turn.
  if (!sodiumReady())
    return QByteArray();
  randombytes_buf(key.data(), static_cast<size_t>(key.size()));
  return key;
}

CVyCryptLib* GetCVyCryptLib()
{
  static CVyCryptLib lib;
  return &lib;
}
