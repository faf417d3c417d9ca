#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvydocument.h"
#include "cvystring.h"
#include "cvysystemservices.h"

class CVyExecutionContext;
class CVyScriptLines;

// The base of the command, menu macro and DIESEL parsers: a buffer of input (a resbuf chain of
// texts, types 5005 and 1000, and typed values), the switches of the argument block that came
// with the text, and the chaining of parsers.
//
// Tokens come out in text order: GetToken prepares each text once (PrepareStringToParse), cuts
// its next token with ParseString and hands a typed value (a point, a number, a cancel) on as a
// token of its own; an empty text item is one empty token (Enter), a 5000 item marks an end and
// is skipped. When its own buffer is used up, a parser hands out the tokens of the parsers
// chained after it.
//
// Chaining: SetNextParser appends a later parser at the end of the chain and moves the rest of
// the chain's input behind the new parser's own text, so the later parser receives it. Chained
// parsers belong to the chain and are deleted with it; PopEmptyParsers drops those that are used
// up and not busy. Main thread only.
class COREKERNEL_EXPORT CVyExpressionParser
{
public:
  CVyExpressionParser(CVyDocument* document, const OdResBufPtr& text);
  virtual ~CVyExpressionParser();
  CVyExpressionParser(const CVyExpressionParser&) = delete;
  CVyExpressionParser& operator=(const CVyExpressionParser&) = delete;

  // How many characters of the text its next token takes, 0 when none is complete; token, when
  // set, is that token as a 5005 item (its text may differ from the characters taken, as a
  // completed macro word does). Left unset, GetToken makes the token of those characters. The
  // base cuts with TokenLength and the parser's switches, a run at the end of the text counting
  // as complete.
  virtual std::size_t ParseString(const CVyString& text, OdResBufPtr& token);
  // Processes one token; result is the answer for whoever handed the token in (may stay unset).
  virtual void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) = 0;
  // No token left in this parser and the parsers chained after it.
  virtual bool IsEmpty() const;
  // Called once for every text before tokens are taken from it; true when it changed the text,
  // which then replaces the text in the buffer. False leaves the text as it was.
  virtual bool PrepareStringToParse(CVyString& text);

  // The first complete token of a text, or an empty text when the text holds none:
  // - with macro symbols honoured, every control code is a token of its own: "^C", "^M", ";",
  //   "\", "*^C" (at the start of a token), "^B" ... "^Z", "^^" and the escape character; codes
  //   are matched without regard to case;
  // - "(" at the start opens a LISP expression (unless LISP is ignored), which ends with its
  //   balancing ")" and takes a directly following blank or line feed along;
  // - any other run of text ends with a line feed, or a blank unless white space is ignored, and
  //   keeps that character; it also ends before a control code; double quotes group text
  //   (blanks and codes inside are plain) unless they are ignored;
  // - completeTokensOnly: a run or expression that the end of the text cuts off is not a token
  //   yet (the command line waits for more typing); without it the end completes it.
  static CVyString ExtractToken(const CVyString& text, bool ignoreWhiteSpace, bool ignoreMacroSymbols,
                                bool ignoreDoubleQuotes, bool completeTokensOnly, bool ignoreLISP);
  // The length of the token ExtractToken gives, counted in place.
  static std::size_t TokenLength(std::wstring_view text, bool ignoreWhiteSpace, bool ignoreMacroSymbols,
                                 bool ignoreDoubleQuotes, bool completeTokensOnly, bool ignoreLISP)
  {
    // With the macro codes taken as text, most texts (a script's lines, typed answers) are one
    // run of characters above '"', which end nothing, up to their line feed or their end:
    // counted here without the general walk's set-up.
    if (ignoreMacroSymbols && !text.empty() && (ignoreLISP || text[0] != L'(')) {
      std::size_t i = 0;
      while (i < text.size() && text[i] > L'"')
        ++i;
      if (i == text.size())
        return completeTokensOnly ? 0 : i;
      if (text[i] == L'\n')
        return i + 1;
    }
    return generalTokenLength(text, ignoreWhiteSpace, ignoreMacroSymbols, ignoreDoubleQuotes,
                              completeTokensOnly, ignoreLISP);
  }

  CVyDocument* GetVyDocument() const { return m_document.get(); }

  // This parser's remaining input; a live chain that callers may relink. Script lines not made
  // into texts yet are made now and end the chain, followed by an end marker.
  OdResBufPtr GetBuffer() const;
  // Takes the chain as this parser's input; prepare: its first text goes through
  // PrepareStringToParse before tokens are taken from it.
  void SetBuffer(const OdResBufPtr& chain, bool prepare);
  // Takes a script's lines as this parser's input in place of its buffer: each line becomes a
  // text (1000) only when tokens reach it, as if the buffer held them all, ended by an end marker.
  void SetScriptLines(std::unique_ptr<CVyScriptLines> lines);
  void ClearBuffer();
  // False when no token is left here or in the chained parsers.
  bool GetToken(OdResBufPtr& token)
  {
    // A parser with nothing at all is asked for tokens as often as one with some: answered here.
    if (m_buffer.isNull() && !m_lines && !m_next) {
      token.release();
      return false;
    }
    return takeToken(token);
  }

  // The last parser chained after this one, or null.
  CVyExpressionParser* GetLastParser() const { return m_next ? lastChained() : nullptr; }
  void SetNextParser(CVyExpressionParser* next);
  // Deletes the chained parsers (after this one) that have no input left and are not busy.
  void PopEmptyParsers();

  // The context that runs this parser: the one set for it, else the one of the parser it is
  // chained to, else the outermost context of the active chain that holds it, else the active one.
  CVyExecutionContext* GetExecutionContext() const;
  void SetExecutionContext(CVyExecutionContext* context) { m_context = context; }

  bool IsPaused() const { return m_paused; }
  void SetPaused(bool paused) { m_paused = paused; }

  // A continuous-command parser carries input that a suspended context supplies (text sent from
  // LISP while a command runs); its rest is the continuous expression.
  bool IsContinuousCommand() const { return m_continuous; }
  void SetContinuousCommand(bool continuous) { m_continuous = continuous; }
  bool IsContinuousExpressionEmpty() const;
  void ClearContinuousExpression();

  // The switches of the argument block (CVySystemServices::CVyExpressionParserData).
  const CVySystemServices::CVyExpressionParserData& GetParserData() const { return m_data; }
  void SetParserData(const CVySystemServices::CVyExpressionParserData& data);
  bool IsSystemOutputSuppressed() const { return m_data.suppressSystemOutput; }
  void SuppressSystemOutput(bool on) { m_data.suppressSystemOutput = on; }
  bool IsCommandOutputSuppressed() const { return m_data.suppressCommandOutput; }
  void SuppressCommandOutput(bool on) { m_data.suppressCommandOutput = on; }
  bool IsCommandNamesSuppressed() const { return m_data.suppressCommandNames; }
  void SuppressCommandNames(bool on) { m_data.suppressCommandNames = on; }
  bool IsLISPIgnored() const { return m_data.ignoreLISP; }
  void SetIgnoreLISP(bool on) { m_data.ignoreLISP = on; }
  bool IsMacroSymbolsIgnored() const { return m_data.ignoreMacroSymbols; }
  void SetIgnoreMacroSymbols(bool on) { m_data.ignoreMacroSymbols = on; }
  bool IsHistoryDisabled() const { return m_data.disableHistory; }
  void DisableHistory(bool on) { m_data.disableHistory = on; }
  bool IsSelectionSetModificationProhibited() const { return m_data.prohibitSelectionSetModifications; }
  void ProhibitSelectionSetModifications(bool on) { m_data.prohibitSelectionSetModifications = on; }
  bool IsDoubleQuotesIgnored() const { return m_data.ignoreDoubleQuotes; }
  void SetIgnoreDoubleQuotes(bool on) { m_data.ignoreDoubleQuotes = on; }
  bool IsHiddenCommandAllowed() const { return m_data.hiddenCommandAllowed; }
  void SetHiddenCommandAllowed(bool on) { m_data.hiddenCommandAllowed = on; }
  bool IsUCS() const { return m_data.ucs; }
  void SetUCS(bool on) { m_data.ucs = on; }
  bool IsLispResultWanted() const { return m_data.lispResultWanted; }
  void SetLispResultWanted(bool on) { m_data.lispResultWanted = on; }
  bool IsWhiteSpaceIgnored() const { return m_data.ignoreWhiteSpace; }
  // Also for the parsers chained after this one: a prompt that takes blanks as text sets it on
  // the parser it reads from while it waits.
  void SetIgnoreWhiteSpace(bool on);

  // Set while the parser runs a command, a LISP expression or a posted expression; a busy parser
  // is never dropped from a chain.
  unsigned char GetBusy() const { return m_busy; }
  void SetBusy(unsigned char busy) { m_busy = busy; }

  // The process-wide parser slots: the parser that processes the current token, and the queue
  // that script input waits in. Deleting a parser clears a slot that names it.
  static CVyExpressionParser* GetStaticExpressionParser();
  static void SetStaticExpressionParser(CVyExpressionParser* parser);
  static CVyExpressionParser* GetExecutionQueueParser();
  static void SetExecutionQueueParser(CVyExpressionParser* parser);

private:
  static std::size_t generalTokenLength(std::wstring_view text, bool ignoreWhiteSpace,
                                        bool ignoreMacroSymbols, bool ignoreDoubleQuotes,
                                        bool completeTokensOnly, bool ignoreLISP);
  bool takeToken(OdResBufPtr& token);
  bool HasOwnInput() const;
  void PopHead();
  void takeHeadAsToken(OdString&& text, OdResBufPtr& token);
  // Only this parser holds the buffer.
  static bool heldHereOnly(const OdResBuf* rb) { return rb->numRefs() == 1; }
  bool hasScriptLine() const;
  // GetLastParser once a parser is chained.
  CVyExpressionParser* lastChained() const;
  // Makes the next script line the head (the buffer is empty); false when none is left.
  bool takeScriptLine();
  // Makes every script line left into texts at the end of the buffer.
  void takeAllScriptLines() const;
  // A script line's text that opens a LISP expression takes the script lines after it until the
  // expression closes; false (the problem noted for the script's run) when the script ends first
  // or the bounds are passed, when the rest of the script is dropped too.
  bool joinOpenExpression(CVyString& text);
  bool isLISPIgnoredInChain() const;

  CVyDocumentPtr m_document;
  mutable OdResBufPtr m_buffer;
  // Script lines after the buffer, and the text items lines are handed out in: an item comes
  // back to the pool when its last holder lets it go, and the next line is written into it.
  mutable std::unique_ptr<CVyScriptLines> m_lines;
  class LinePool;
  std::unique_ptr<LinePool> m_linePool;
  mutable bool m_headPrepared = false; // the first text went through PrepareStringToParse
  mutable bool m_headStarted = false;  // tokens were taken from the first text
  std::size_t m_headLine = 0;          // the script line the first text is, 0 when not known
  CVyExpressionParser* m_next = nullptr;
  CVyExpressionParser* m_prev = nullptr;
  CVyExecutionContext* m_context = nullptr;
  CVySystemServices::CVyExpressionParserData m_data;
  bool m_paused = false;
  bool m_continuous = false;
  unsigned char m_busy = 0;
};
