#pragma once

#include <QString>

#include "cvystring.h"

// The user-data folder override: set once at program load when "VY_VELKRANE_APPDATA_DIR" holds a
// non-empty text, and null otherwise.
struct UserAppDataOverride
{
  UserAppDataOverride();
  ~UserAppDataOverride();
  UserAppDataOverride(const UserAppDataOverride&) = delete;
  UserAppDataOverride& operator=(const UserAppDataOverride&) = delete;

  // Reads the variable again, for runs (tests, scripted starts) that set it after the program
  // has loaded.
  static void Refresh();

  static CVyString* pPath;
};

// The user's data folder: the override of "VY_VELKRANE_APPDATA_DIR" exactly as set, else the
// product's folder in the XDG data folder (which stands for the folder of the user's native
// settings file), with the folder of the user version below it where asked for.
class CVyUserDataFolder
{
public:
  // The rule itself: the override when not empty, else <XDG data folder>/<product>; empty when
  // either of those two is unknown. Nothing is created.
  static QString Resolve(const QString& override, const QString& product);

  // As the start-up needs it, before any profile or user version exists: the variable as it is
  // set now and the product of the kernel's resources (none: empty). Nothing is created.
  static QString Unversioned();

  // As the profile's paths need it: the override read at program load (UserAppDataOverride) and
  // the product of ProductName(). withVersion adds the user version (previousVersion: the
  // previous one when known); empty when there is none or its folder is missing and may not
  // (create false) or cannot be made. The override is given as it stands, whatever the flags.
  static CVyString Path(bool withVersion, bool create, bool previousVersion);

  // The product's name of the kernel's resources, else the application's name.
  static QString ProductName();
};
