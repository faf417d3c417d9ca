#pragma once

#include <QString>

// The user-data folder of the start-up checks and the crash set-up: the override of
// "VY_VELKRANE_APPDATA_DIR" exactly as set, else the product's folder in the XDG data folder.
// Nothing is created. It stands for the unversioned user-data kind of the support paths,
// which the start-up needs before any profile exists.
QString vyUserDataFolder();
