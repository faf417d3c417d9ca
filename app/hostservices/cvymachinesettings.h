#pragma once

#include <QString>
#include <QVariant>

// The application's settings for all users of the machine (Qt's system scope, native format),
// named after the company and the product that the kernel's resources report. Every access opens
// the store and closes it again, so a change made outside the program shows at the next read.
class CVyMachineSettings
{
public:
  // The value under the key, or the fallback when the store has no such key.
  static QVariant Read(const QString& key, const QVariant& fallback);
  // Writes the value and flushes the store; answers whether the store took it (a machine-wide
  // store is often not writable for the user who runs the program).
  static bool Write(const QString& key, const QVariant& value);
  // The organisation and application names under which the store is opened.
  static QString OrganizationName();
  static QString ApplicationName();
};
