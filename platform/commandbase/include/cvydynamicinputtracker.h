#pragma once

#include <QString>
#include <QStringList>

#include "commandbase_export.h"
#include "cvystring.h"
#include "cvytracker.h"

class CVyDocument;
class QEvent;
class QInputMethodEvent;

// The dynamic input beside the cursor: the prompt, the typed text and the keyword list of the
// current request. Without a window of its own it keeps the state the input engine sets, so
// that prompts and answers stay consistent; a document has at most one.
class COMMANDBASE_EXPORT CVyDynamicInputTracker : public CVyTracker
{
public:
  // What the fields of the tracker ask for.
  enum InputKind
  {
    kPoint = 0,
    kAngle = 3,
    kDistanceFromBase = 4,
    kOrientation = 5,
    kDistance = 9,
  };

  // Registers as the document's tracker (replacing an earlier one); unregisters when deleted.
  explicit CVyDynamicInputTracker(CVyDocument* document);
  ~CVyDynamicInputTracker() override;
  // The document's tracker, or null.
  static CVyDynamicInputTracker* GetTracker(CVyDocument* document);

  CVyDocument* GetVyDocument() const { return m_document; }
  void updatePrompt(const CVyString& prompt) { m_prompt = prompt; }
  CVyString GetPrompt() const { return m_prompt; }
  void setErrorPrompt(const CVyString& prompt) { m_error = prompt; }
  CVyString GetErrorPrompt() const { return m_error; }
  void reInitializeTracker(int kind);
  int GetInputKind() const { return m_kind; }
  void setPointerInputEnabled(bool enabled) { m_pointer = enabled; }
  bool IsPointerInputEnabled() const { return m_pointer; }
  void setKeywordsEnabled(bool enabled) { m_keywordsOn = enabled; }
  bool AreKeywordsEnabled() const { return m_keywordsOn; }
  void setKeywords(const QStringList& keywords) { m_keywords = keywords; }
  QStringList GetKeywords() const { return m_keywords; }
  void setAmbiguousResponse(bool ambiguous) { m_ambiguous = ambiguous; }
  bool IsAmbiguousResponse() const { return m_ambiguous; }
  // Empties the typed text.
  void refereshInput() { m_text.clear(); }
  // While above 0 the tracker shows nothing; never below 0.
  void IncrementSuppression() { ++m_suppressed; }
  void DecrementSuppression();
  int GetSuppressionCount() const { return m_suppressed; }
  bool IsSuppressed() const { return m_suppressed > 0; }
  // Typed keys edit the text; true when the event was used.
  bool processEvent(QEvent* event);
  bool inputMethodEvent(QInputMethodEvent* event);
  bool IsEditing() const { return !m_text.isEmpty(); }
  bool HasFocus() const { return m_focus; }
  void SetFocus(bool focus) { m_focus = focus; }
  QString GetText() const { return m_text; }
  void updateTracker() { ++m_updates; }
  void updateTracker(const QEvent*) { ++m_updates; }
  int GetUpdateCount() const { return m_updates; }

  // The command line's side: whether the line took the keyboard from the field beside the
  // cursor, whether that field is open for editing, a key handed over to it, and the keyword
  // and pointer switches of the history keys.
  bool getFocusToCmdExternally() const { return m_focusToCmd; }
  void setFocusToCmdExternally(bool focus) { m_focusToCmd = focus; }
  bool isControlOpenedForEditing() const { return IsEditing(); }
  bool sendEvent(QEvent* event) { return processEvent(event); }
  // A key the tracker may take before the command line; the flags are the line's state and
  // change nothing here.
  bool processEvent(QEvent* event, bool, bool) { return processEvent(event); }
  void SetSwitchToKeywordInput(bool on, const CVyString& text = CVyString());
  bool GetSwitchToKeywordInput() const { return m_keywordInput; }
  CVyString GetKeywordInputText() const { return m_keywordText; }
  void showKeywordList(bool show) { m_keywordListShown = show; }
  bool IsKeywordListShown() const { return m_keywordListShown; }
  void SetSwitchToPointerInput(bool on);
  bool GetSwitchToPointerInput() const { return m_pointerInput; }

private:
  CVyDocument* m_document;
  CVyString m_prompt;
  CVyString m_error;
  int m_kind = kPoint;
  bool m_pointer = true;
  bool m_keywordsOn = true;
  QStringList m_keywords;
  bool m_ambiguous = false;
  int m_suppressed = 0;
  bool m_focus = false;
  QString m_text;
  int m_updates = 0;
  bool m_focusToCmd = false;
  bool m_keywordInput = false;
  CVyString m_keywordText;
  bool m_keywordListShown = false;
  bool m_pointerInput = false;
};
