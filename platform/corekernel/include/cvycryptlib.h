#pragma once

#include <QByteArray>

#include "corekernel_export.h"

// Authenticated encryption of small data (passwords, tokens kept in settings). The key comes from
// the caller (a setting); the kernel holds none. A key should be a random secret (GenerateKey); it
// is hashed to the cipher's key size, not stretched, so a short passphrase is a weak key.
// Output form: one version byte, the nonce, then the cipher text with its tag.
class COREKERNEL_EXPORT CVyCryptLib
{
public:
  virtual ~CVyCryptLib();

  // False (and out empty) for an empty key or when the crypto library is unusable.
  virtual bool Encrypt(const QByteArray& plain, const QByteArray& key, QByteArray& out) const;
  // False (and out empty) for a wrong key and for data that was changed, cut or is not ours.
  virtual bool Decrypt(const QByteArray& data, const QByteArray& key, QByteArray& out) const;
  // 32 random bytes.
  static QByteArray GenerateKey();
};

// The process-wide crypt library; never null.
COREKERNEL_EXPORT CVyCryptLib* GetCVyCryptLib();
