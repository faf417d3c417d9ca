#pragma once

#include <QEvent>

// Every event type of the program's own range, with who posts it and who handles it. Numbers are
// fixed: outside modules post some of them by value.
namespace VyCustomEvents
{
enum Type : int
{
  // Posters: ORTHOMODE changes, the entity-snap button, texture cache resets. Handler: the
  // document's trackers (application event filter).
  TrackersChanged = 1257,
  // Posters: outside modules. Handler: the document's trackers (application event filter).
  DocumentEvent1260 = 1260,
  DocumentEvent1261 = 1261,
  DocumentEvent1262 = 1262,
  DocumentEvent1263 = 1263,
  // Poster: the command processor. Handler: the document's trackers, then the waiting input loop.
  TypedInput = 1264,
  // Poster: the input engine around its wait. Handler: the document's trackers.
  InputRequestStarted = 1265,
  InputRequestEnded = 1266,
  // Poster: the hub's QueueExpr and the filter itself while entries wait. Handler: the filter.
  RunPostedExpression = 1267,
  // Posters: the properties' users. Handler: the main window (forced properties update).
  PropertiesForcedUpdate = 1268,
  // Poster: the command window at each show. Handler: the command base's automatic-update manager.
  CommandWindowShown = 1269,
  // Posters: outside modules. Handler: the document's trackers.
  DocumentEvent1270 = 1270,
  // Posters: outside modules. Handler: the filter (a mouse move for the trackers).
  TrackerMousePosition = 1275,
  // Poster: none in this program. Handler: none (the single-instance set-up posted it once).
  SingleInstanceSetUp = 1276,
  // Handler: the main window (open these files; start-up).
  OpenFiles = 1278,
  Startup = 1279,
  MainWindow1280 = 1280,
  // Handler: the main window (close a document).
  CloseDocument = 1283,
  // Poster: the main window when it is closed. Handler: the filter (exit command).
  QuitRequest = 1284,
  // Handler: the main window (deferred UI update; open queued documents).
  DeferredUIUpdate = 1285,
  OpenQueuedDocuments = 1286,
  MainWindow1287 = 1287,
  MainWindow1288 = 1288,
  // Posters: outside modules. Handler: the document's trackers.
  DocumentEvent1291 = 1291,
  // Poster: the editor reactor. Handler: the document's trackers.
  CommandEnded = 1292,
  // Handler: the main window (a message to show).
  Message = 1293,
  // Poster: the editor reactor. Handler: the document's trackers.
  CommandCancelled = 1295,
  // Handler: the main window (a close or quit request).
  CloseOrQuitRequest = 1296,
  // Poster: the application's notify on worker threads. Handler: the main window, which drops
  // the document reference on the main thread.
  ReleaseDocumentReference = 1297,
  // Poster: outside modules. Handler: the filter (missing external references).
  ReportMissingXrefs = 1304,
  MainWindow1305 = 1305,
  // Posters: outside modules. Handler: the document's trackers.
  DocumentEvent1306 = 1306,
  // Poster: none in this program. Handler: the sheet set service's event handler
  // (CVySheetGroupDocumentEvent, a counted document reference).
  MainWindow1307 = 1307,
  // Poster: a second start with a cloud-storage address. Handler: the main window.
  CloudRequest = 1308,
  // Posters: outside modules. Handler: the waiting input loop (modeless answer).
  ModelessAnswer = 1309,
  // The range the filter reads a document out of.
  FirstDocumentRange = 1257,
  LastDocumentRange = 1312
};

inline QEvent::Type qtType(Type type) { return static_cast<QEvent::Type>(static_cast<int>(type)); }
} // namespace VyCustomEvents
