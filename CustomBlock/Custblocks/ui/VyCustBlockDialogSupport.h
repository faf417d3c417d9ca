#pragma once

#include "VyDbCustBlockGraph.h"

#include <QIcon>
#include <QString>

class CVyDocument;

// The mark of the active state or of a cycling grip, from the program's resource when it has one,
// else drawn, so that marked and unmarked rows always tell apart.
QIcon VyCustBlockMarkIcon(const QString& resource);
// A fully transparent picture of the mark's size, which keeps unmarked rows' texts aligned.
QIcon VyCustBlockBlankIcon();
// The graph of the block the document's block editor edits: the session's block while a session
// is open, else the drawing's active block; null when that block is no customizable block.
CVyDbCustBlockGraphPtr VyCustBlockEditedGraph(CVyDocument* document, OdDb::OpenMode mode);
