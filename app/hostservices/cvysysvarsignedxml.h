#pragma once

#include <QByteArray>

#include "cvystring.h"

// Visible to the modules that the program loads (the program is linked with its exports visible).
#define VYSIGNEDXML_EXPORT __attribute__((visibility("default")))

// What outside modules need to check signed XML files of system variables: the signer's
// certificate, the password text and a file reader. The program itself checks no signature.
namespace VySysVarSignedXML
{
constexpr int kPubKeySize = 526;
// The signer's X.509 certificate, DER form (SHA-1 with RSA).
VYSIGNEDXML_EXPORT extern const unsigned char pubKey[kPubKeySize];

// The password text: a GUID in braces, 38 characters. It comes from the machine-wide setting
// "security/signedxmlpassword" (kDefaultPassword when the setting is missing or is no such GUID),
// read by RefreshPassword; until then it is the default.
VYSIGNEDXML_EXPORT extern const char* password;
extern const char* const kDefaultPassword;
extern const char* const kPasswordKey;
// Reads the setting again and points password at its value.
void RefreshPassword();

// The whole file as a new array, which the caller owns and deletes; null when the file does not
// exist or cannot be opened for reading.
VYSIGNEDXML_EXPORT QByteArray* vyLoadFile(const CVyString& path);
} // namespace VySysVarSignedXML
