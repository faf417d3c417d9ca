/*
 * Turns the prompts and selections of a document into action records. Each Begin handler pushes a
 * record of the prompt's kind, and the matching End handler wraps the answer in a result buffer
 * and lets processEndInteraction complete, pop and file it. Selections follow the same pattern,
 * but their content arrives between begin and end through OnSelection and OnGetPointInternal.
 * Begin and End must come in pairs, innermost first, because an End always completes the top
 * record of its stack. The last method ends a macro's playback and queues the input left over.
 */
#include "actionrecorder/cvyactionrecorderimpl.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "DbHostAppServices.h"
#include "RxObjectImpl.h"
#include "cvydocument.h"
#include "cvymessagebox.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvyaccessors.h"
#include "cvyexpressionparser.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "userinput/cvykeywordsresolver.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
OdResBufPtr pointValue(const OdGePoint3d& value)
{
  OdResBufPtr buffer = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  buffer->setPoint3d(value);
  return buffer;
}

// The type is a parameter because distances, reals and angles all travel as doubles and differ
// only in this code.
OdResBufPtr doubleValue(int type, double value)
{
  OdResBufPtr buffer = OdResBuf::newRb(type);
  buffer->setDouble(value);
  return buffer;
}

OdResBufPtr stringValue(int type, const CVyString& value)
{
  OdResBufPtr buffer = OdResBuf::newRb(type);
  buffer->setString(value.toOdString());
  return buffer;
}

OdResBufPtr integerValue(int value)
{
  OdResBufPtr buffer = OdResBuf::newRb(OdResBuf::kRtInt32);
  buffer->setInt32(value);
  return buffer;
}
} // namespace

// The new record's single reference belongs to the stack until processEndInteraction files it.
void CVyActionRecorderImpl::beginInteraction(int mode)
{
  PushUserInteraction(new OdRxObjectImpl<CVyUserInteractionImpl>(mode));
}

// Here status tells how the prompt ended and type what kind of value it asked for. An answer that
// is neither a keyword nor normal, such as a cancel, leaves a record with its status and prompt
// text but no result.
void CVyActionRecorderImpl::processEndInteraction(CVyUserIO* userIO, int status, int type, const OdResBufPtr& value)
{
  CVyUserInteractionImpl* record = GetActiveUserInteraction();
  // An end without an open prompt record is ignored.
  if (!record)
    return;
  record->SetReturnStatus(status);
  // The prompt text and the keyword resolver come only from this implementation class; with
  // another one the prompt is stored empty and keywords stay unresolved.
  auto* io = dynamic_cast<CVyUserIOImpl*>(userIO);
  const CVyString raw = userIO ? userIO->GetUserInput() : CVyString();
  const CVyString prompt = io ? io->GetActivePrompt() : CVyString();
  CVyKeywordsResolver* resolver = io ? io->GetKeywordsResolver() : nullptr;
  auto keepKeywords = [&]() {
    if (resolver)
      record->SetKeywordArrays(resolver->GetKeywordsLocal(), resolver->GetKeywords());
  };

  // A keyword typed at a prompt for something else, such as a point, replaces the value, so the
  // value argument is not used in this branch.
  if (status == OdResBuf::kRtKeyword) {
    keepKeywords();
    CVyString text = raw;
    if (resolver) {
      CVyString resolved;
      OdArray<int> positions;
      resolver->FindKeyword(raw, resolved, positions);
      const std::vector<CVyString>& abbreviations = resolver->GetAbbreviations();
      // Only a unique match is replaced by its abbreviation. If the typed text matches position 2
      // alone, abbreviations[2] is stored; with no match or several, the typed text stays.
      if (positions.size() == 1 && positions[0] >= 0 && size_t(positions[0]) < abbreviations.size())
        text = abbreviations[positions[0]];
    }
    record->SetResult(stringValue(OdResBuf::kRtString, text), OdResBuf::kRtKeyword);
  } else if (status == OdResBuf::kRtNorm) {
    // The question comes last in the condition because it opens a dialog: it appears only for an
    // empty answer while the primary result is a string.
    if (raw.isEmpty() && m_primaryResult == OdResBuf::kRtString && askPlaybackValue(userIO)) {
      // Enter at playback takes whatever default the prompt offers then.
      record->SetResult(stringValue(OdResBuf::kRtString, CVyString()), OdResBuf::kRtNorm);
    } else {
      // Both the evaluated value and the typed text are kept, so the record still holds what the
      // user entered.
      record->SetResult(value, OdResBuf::kRtNorm);
      record->SetRawInput(raw);
    }
    // A keyword prompt can also end normally, as the layer control's does; its keyword lists are
    // stored then too.
    if (type == OdResBuf::kRtKeyword)
      keepKeywords();
  }
  record->SetActivePrompt(prompt);
  // Popping does not release the record, so its reference is still there for AddAction to take.
  PopUserInteraction();
  AddAction(record);
  // The primary result applies to one prompt only; left in place, it could bring up the playback
  // question at the next one.
  m_primaryResult = 5100;
}

// Opens a modal box and returns true only if the user chose the value current at playback.
bool CVyActionRecorderImpl::askPlaybackValue(CVyUserIO*)
{
  const char* context = "CVyActionRecordImpl";
  QString title;
  if (CVySystemServices* hub = GetVySystemServices())
    if (OdDbHostAppServices* host = hub->GetHostAppServices())
      title = QString::fromWCharArray(host->program().c_str());
  // Without a document the box simply has no parent window.
  QWidget* parent = m_document ? m_document->GetVyDocumentWindow() : nullptr;
  CVyMessageBox box(QMessageBox::Warning, title,
                    QCoreApplication::translate(
                      context, "No value was recorded when you pressed the Enter key. \nWhat do you want to do?"),
                    QMessageBox::NoButton, parent);
  QAbstractButton* atPlayback =
    box.addButton(QCoreApplication::translate(context, "Use the value that is current at playback"),
                  QMessageBox::ActionRole);
  QAbstractButton* current =
    box.addButton(QCoreApplication::translate(context, "Use the current default value"), QMessageBox::ActionRole);
  // Unanswered (a batch run), the value the prompt gave is kept: nothing recorded is lost.
  box.setDefaultButton(static_cast<QPushButton*>(current));
  // The button texts are whole sentences, so they are stacked instead of placed side by side.
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    buttons->setOrientation(Qt::Vertical);
    buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  box.exec();
  // Closing the box without a choice does not match this button, so it counts as keeping the
  // current default.
  return box.clickedButton() == atPlayback;
}

void CVyActionRecorderImpl::BeginGetPoint(CVyUserIO*) { beginInteraction(CVyUserInteraction::kPoint); }
void CVyActionRecorderImpl::EndGetPoint(int status, CVyUserIO* io, const OdGePoint3d& value)
{
  processEndInteraction(io, status, OdResBuf::kRt3dPoint, pointValue(value));
}
void CVyActionRecorderImpl::BeginGetAngle(CVyUserIO*) { beginInteraction(CVyUserInteraction::kAngle); }
void CVyActionRecorderImpl::EndGetAngle(int status, CVyUserIO* io, double value)
{
  processEndInteraction(io, status, OdResBuf::kRtAngle, doubleValue(OdResBuf::kRtAngle, value));
}
void CVyActionRecorderImpl::BeginGetDistance(CVyUserIO*) { beginInteraction(CVyUserInteraction::kDistance); }
void CVyActionRecorderImpl::EndGetDistance(int status, CVyUserIO* io, double value)
{
  processEndInteraction(io, status, OdResBuf::kRtDouble, doubleValue(OdResBuf::kRtDouble, value));
}
void CVyActionRecorderImpl::BeginGetOrientation(CVyUserIO*) { beginInteraction(CVyUserInteraction::kOrientation); }
void CVyActionRecorderImpl::EndGetOrientation(int status, CVyUserIO* io, double value)
{
  // An orientation is stored with the angle's type; the mode given at the begin is what tells the
  // two apart.
  processEndInteraction(io, status, OdResBuf::kRtAngle, doubleValue(OdResBuf::kRtAngle, value));
}
void CVyActionRecorderImpl::BeginGetCorner(CVyUserIO*) { beginInteraction(CVyUserInteraction::kCorner); }
void CVyActionRecorderImpl::EndGetCorner(int status, CVyUserIO* io, const OdGePoint3d& value)
{
  processEndInteraction(io, status, OdResBuf::kRt3dPoint, pointValue(value));
}
void CVyActionRecorderImpl::BeginGetScaleFactor(CVyUserIO*) { beginInteraction(CVyUserInteraction::kScaleFactor); }
void CVyActionRecorderImpl::EndGetScaleFactor(int status, CVyUserIO* io, double value)
{
  processEndInteraction(io, status, OdResBuf::kRtDouble, doubleValue(OdResBuf::kRtDouble, value));
}
void CVyActionRecorderImpl::BeginGetString(CVyUserIO*) { beginInteraction(CVyUserInteraction::kString); }
void CVyActionRecorderImpl::EndGetString(int status, CVyUserIO* io, const CVyString& value)
{
  processEndInteraction(io, status, OdResBuf::kRtString, stringValue(OdResBuf::kRtString, value));
}
void CVyActionRecorderImpl::BeginGetKeyword(CVyUserIO*) { beginInteraction(CVyUserInteraction::kKeyword); }
void CVyActionRecorderImpl::EndGetKeyword(int status, CVyUserIO* io, const CVyString& value)
{
  // A keyword answer is stored as the keyword's text.
  processEndInteraction(io, status, OdResBuf::kRtKeyword, stringValue(OdResBuf::kRtString, value));
}
void CVyActionRecorderImpl::BeginGetInteger(const int*, CVyUserIO*) { beginInteraction(CVyUserInteraction::kInteger); }
void CVyActionRecorderImpl::EndGetInteger(int status, CVyUserIO* io, int value)
{
  processEndInteraction(io, status, OdResBuf::kRtInt32, integerValue(value));
}
void CVyActionRecorderImpl::BeginGetColor(const int*, CVyUserIO*) { beginInteraction(CVyUserInteraction::kColor); }
void CVyActionRecorderImpl::EndGetColor(int status, CVyUserIO* io, int value)
{
  // A color answer is stored as a plain 32-bit integer, and again only the record's mode marks it
  // as a color.
  processEndInteraction(io, status, OdResBuf::kRtInt32, integerValue(value));
}
void CVyActionRecorderImpl::BeginGetReal(const double*, CVyUserIO*) { beginInteraction(CVyUserInteraction::kReal); }
void CVyActionRecorderImpl::EndGetReal(int status, CVyUserIO* io, double value)
{
  processEndInteraction(io, status, OdResBuf::kRtDouble, doubleValue(OdResBuf::kRtDouble, value));
}

// ---- Selections --------------------------------------------------------------------------------

void CVyActionRecorderImpl::beginSelection(CVyUserIO* userIO, int type)
{
  auto* record = new OdRxObjectImpl<CVyUserSelectionImpl>(type);
  // The record remembers the selection set current at the start, so that OnSelection can tell this
  // prompt's changes from those of other sets.
  if (auto* io = dynamic_cast<CVyUserIOImpl*>(userIO))
    record->SetWatchedSet(io->GetVyCurrentSelectionSet());
  PushSelection(record);
}

void CVyActionRecorderImpl::endSelection()
{
  // The pointer is fetched before the pop, which would otherwise lose the only way to the record.
  // SelectionEnded runs first, so the record is complete when it is filed.
  CVyUserSelectionImpl* record = GetActiveSelection();
  if (!record)
    return;
  record->SelectionEnded();
  PopSelection();
  AddAction(record);
}

void CVyActionRecorderImpl::BeginEntsel(CVyUserIO* io) { beginSelection(io, CVyUserSelection::kEntsel); }
// The picked id and the status are ignored here and in the other selection ends: OnSelection has
// already added the data and OnGetPointInternal the status.
void CVyActionRecorderImpl::EndEntsel(int, CVyUserIO*, const OdDbObjectId&) { endSelection(); }
void CVyActionRecorderImpl::BeginNentsel(CVyUserIO* io) { beginSelection(io, CVyUserSelection::kNentsel); }
void CVyActionRecorderImpl::EndNentsel(int, CVyUserIO*, const OdDbFullSubentPath&, const OdGePoint3d&)
{
  endSelection();
}
void CVyActionRecorderImpl::BeginSSGet(CVyUserIO* io) { beginSelection(io, CVyUserSelection::kSSGet); }
void CVyActionRecorderImpl::EndSSGet(int, CVyUserIO*, const OdArray<OdDbObjectId>&) { endSelection(); }

void CVyActionRecorderImpl::OnSelection(CVySelectionSet* set, int method, const std::vector<OdGePoint3d>& points,
                                        const OdDbObjectId& id)
{
  CVyUserSelectionImpl* record = GetActiveSelection();
  // A pick is accepted whatever set it reports; any other method must concern the watched set, or
  // selections made elsewhere would slip into the record.
  if (record && (method == CVyUserSelection::kPick || set == record->GetWatchedSet()))
    record->AddData(method, points, id);
}

void CVyActionRecorderImpl::OnGetPointInternal(int status, CVyUserIO*, const OdGePoint3d&)
{
  CVyUserSelectionImpl* record = GetActiveSelection();
  // A normal point is part of the selection's data and reaches the record through OnSelection, so
  // only other outcomes are noted.
  if (!record || status == OdResBuf::kRtNorm)
    return;
  // A keyword typed at a selection prompt (a method, _ADD, _REMOVE or the empty end) is recorded
  // once, by the prompt's own answer record, which plays it in its place among the points; the
  // selection keeps only how it ended.
  record->SetReturnStatus(status);
}

// Clears the playing flag, then collects the tokens the parser still holds and queues them as one
// expression, so that unread input is not lost when the macro stops.
void CVyActionRecorderImpl::AbortPlaying()
{
  m_playing = false;
  auto* io = dynamic_cast<CVyUserIOImpl*>(m_document ? m_document->GetVyUserIO() : nullptr);
  CVyExpressionParser* parser = io ? io->GetParameterParser() : nullptr;
  if (!parser)
    return;
  parser->ClearBuffer();
  OdResBufPtr chain, last;
  OdResBufPtr token;
  // Builds a linked list in reading order: chain stays at the first token while last moves along,
  // so tokens A, B, C become A, B, C with chain at A.
  while (parser->GetToken(token) && !token.isNull()) {
    if (chain.isNull())
      chain = last = token;
    else
      last = last->setNext(token.get());
    // Empties the local pointer before the next read; the token itself lives on through the list.
    token.release();
  }
  // If no tokens were left, nothing is queued.
  if (!chain.isNull())
    if (CVySystemServices* hub = GetVySystemServices())
      hub->QueueExpr(nullptr, chain);
}
