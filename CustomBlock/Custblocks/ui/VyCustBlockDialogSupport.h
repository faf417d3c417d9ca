#pragma once

#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include <QIcon>
#include <QPoint>
#include <QSize>
#include <QString>

class CVyDocument;
class CVyQtDialogButtonBox;
class QHBoxLayout;
class QSpacerItem;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The mark of the active state or of a cycling grip, from the program's resource when it has one,
// else drawn, so that marked and unmarked rows always tell apart.
QIcon VyCustBlockMarkIcon(const QString& resource);
// A fully transparent picture of the mark's size, which keeps unmarked rows' texts aligned.
QIcon VyCustBlockBlankIcon();
// The graph of the block the document's block editor edits: the session's block while a session
// is open, else the drawing's active block; null when that block is no customizable block.
CVyDbCustBlockGraphPtr VyCustBlockEditedGraph(CVyDocument* document, OdDb::OpenMode mode);
// A push button of the dialog's forms: its object name and icon resource.
QPushButton* VyCustBlockIconButton(QWidget* parent, const char* name, const char* icon);
// The size and place a dialog of its kind had when it last closed; nothing before its first time.
void VyCustBlockRestorePlace(QWidget* dialog, const QSize& size, const QPoint& position);
// The head of the list dialogs' forms: the dialog named and sized 400 by 300 at least, its main
// layout and the explaining label at its top.
void VyCustBlockListFormHead(QWidget* dialog, const char* name, QVBoxLayout*& layout, QLabel*& label);
// The OK, Cancel and Help buttons of the dialogs' forms.
CVyQtDialogButtonBox* VyCustBlockButtonBox(QWidget* dialog);
// The foot of the list dialogs' forms: the column of buttons beside the list closed by a spacer,
// the list's row put under the head, and the OK, Cancel and Help buttons below it.
void VyCustBlockListFormFoot(QWidget* dialog, QVBoxLayout* layout, QHBoxLayout* row, QVBoxLayout* column,
                             QSpacerItem*& spacer, CVyQtDialogButtonBox*& buttons);
