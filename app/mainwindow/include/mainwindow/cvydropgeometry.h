#pragma once

#include <memory>

#include <QString>

class QMimeData;

// The data of geometry drops, kept by the program under random tokens: the command that takes a
// drop is sent the token, never an address, and only a token this table handed out and has not
// yet given back resolves.
namespace VyDropData
{
// Keeps a copy of the data and returns its token.
QString Keep(const QMimeData* data);
// The data kept under the token, handed over once; null for any other text.
std::unique_ptr<QMimeData> Take(const QString& token);
// Adds the hidden command "_DROPGEOMETRY" (file, point, MOVE/COPY/LINK, token) to the program's
// commands; it inserts the dragged geometry at the point. Adding twice adds it once.
void RegisterCommand();
void UnregisterCommand();
} // namespace VyDropData
