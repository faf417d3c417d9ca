#pragma once

// The program's own event numbers that the main window posts or handles.
namespace VyMainWindowEvents
{
constexpr int kPropertiesForcedUpdate = 1268; // poster: properties users; handler: main window
constexpr int kOpenFiles = 1278;              // poster: second start, main window; payload QStringList*
constexpr int kStartup = 1279;                // poster: main; handler: main window
constexpr int kCloseDocument = 1283;          // subject: the document to close
constexpr int kExitRequest = 1284;            // poster: main window close; handler: application filter
constexpr int kDeferredUpdate = 1285;         // poster: UI manager, render lock; handler: main window
constexpr int kOpenQueued = 1286;             // poster: main window unblocked; handler: main window
constexpr int kMessage = 1293;                // payload QString*
constexpr int kCloseOrQuit = 1296;            // subject: the document or null
constexpr int kCloudRequest = 1308;           // poster: second start with a cloud-storage address
} // namespace VyMainWindowEvents
