#pragma once

#include "commands/cvycommandparser.h"
#include "cvysystemservices.h"

// The command parser with the menu macro language on top, and the entry of every text that is
// to run as commands (VySendCommand).
//
// Before a text is parsed, "$M=" expressions are replaced by their DIESEL value. Control codes
// are tokens of their own, compared without regard to case: "^C" cancels (the first one of a
// call only clears the selection when QAFLAGS bit 1 is set), "^M" and ";" (exactly) are Enter,
// "\" pauses for the user, "*^C" turns on multiple mode with a copy of the rest of the macro,
// "^B" "^D" "^E" "^G" "^O" "^T" toggle drafting modes, "^H" is a backspace, "^I" a tab, "^P"
// toggles MENUECHO bit 1 for the life of the parser, "^V" makes the next viewport current, "^Z"
// ends the text without Enter, "$P" swaps and shows menus. Plain text is collected in the
// document's execution string and handed to the command parser at each Enter.
//
// The destructor puts MENUECHO bit 1 back as it was when the parser was made. Main thread only.
class CVyMacroParser : public CVyCommandParser
{
public:
  CVyMacroParser(CVyDocument* document, const OdResBufPtr& text);
  ~CVyMacroParser() override;

  // Runs the chain in the document: a plain command parser when data is null or ignores macro
  // symbols, else a macro parser; chained behind the active context's parser; a waiting request
  // of the active context is woken, a waiting parent resumed, else the active context runs it.
  // Answers the result, 5000 for no text or when nothing reported.
  static OdResBufPtr VySendCommand(CVyDocument* document, const CVySystemServices::CVyExpressionParserData* data,
                                   const OdResBufPtr& chain);

  std::size_t ParseString(const CVyString& text, OdResBufPtr& token) override;
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;
  // "$M=" pieces evaluated by DIESEL; true when the text changed.
  bool PrepareStringToParse(CVyString& text) override;

  virtual void OnMenu(const CVyString& text);
  virtual void OnCtrlB();
  virtual void OnCtrlC();
  virtual void OnCtrlD();
  virtual void OnCtrlE();
  virtual void OnCtrlG();
  virtual void OnCtrlH();
  virtual void OnCtrlO();
  virtual void OnCtrlP();
  virtual void OnCtrlQ();
  virtual void OnCtrlT();
  virtual void OnCtrlV();
  virtual void OnCtrlZ();
  virtual void OnCommand(const OdResBufPtr& token, OdResBufPtr& result);
  virtual void OnArbitraryInput(const CVyString& text);

private:
  bool m_savedMenuEchoBit1 = false;
};
