#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>

// Small start-up helpers that main calls at fixed points.

// The three lines of the version report ("--version"), to standard output.
void printfVersionInformation();

// Whether the user-data folder can be used; false with the first path that is not writable.
bool checkConfigPathIsAccessable(QString& offendingPath);

// The first entry at most ten levels below the folder (the folder itself included) that is not
// writable, or an empty text.
QString WriteProtected(QDir folder, int depth);

// The Qt organisation, domain and application names, from the kernel's resources.
void SetAppNames();

// Qt messages go to standard error; a fatal one raises std::runtime_error. The platform's note
// that its display connection broke goes to the display-lost handler, before Qt ends the process.
void vyQtMesssageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
// Called on the main thread once the display connection is gone; null: none.
void SetDisplayLostHandler(void (*handler)());

// The Quick Look preview extension exists on macOS only; elsewhere nothing is started.
void StartQuickLookPlugin();
