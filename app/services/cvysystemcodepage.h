#pragma once

#include <QLocale>

#include "OdCodePage.h"

// The ANSI code page of the 8-bit character set of the system locale's language; 0 when the
// language has none.
unsigned int GetUnixACP();
unsigned int GetUnixACP(QLocale::Language language);

// The hub's system code page when it starts: the drawing code page for GetUnixACP(), so that a
// language without a code page gives the SDK's default.
OdCodePageId vyInitialSystemCodepage();
