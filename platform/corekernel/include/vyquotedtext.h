#pragma once

#include <QString>

#include "corekernel_export.h"

// Outside text (a drawing's bad bytes, a file's name) made safe to show in a message: control
// characters, and characters that stand for bytes that were not UTF-8 (U+FFFD, lone surrogates),
// as \xNN or \u{NNNN}; a text longer than longest characters is cut, with "..." and its length.
COREKERNEL_EXPORT QString VyQuotedText(const QString& text, int longest = 200);
