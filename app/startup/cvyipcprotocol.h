#pragma once

#include <QString>

#include "noru_export.h"

// A message protocol between the program and a second process: a message channel hands each
// message of the other side to the protocol registered under its name.
class NORU_EXPORT CVyIPCProtocol
{
public:
  virtual ~CVyIPCProtocol() = default;
  // Takes one message; the reply goes back to the other side (empty: none).
  virtual QString ProcessMessage(const QString& message) = 0;
  // Fills message with what this side has to send; false when there is nothing.
  virtual bool SendMessage(QString& message) = 0;
  virtual QString ProtocolName() const = 0;
};
