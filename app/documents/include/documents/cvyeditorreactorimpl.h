#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include "cvyeditor.h"

class CVyCommandContext;
class CVyCommandToken;
class CVyDatabase;
class CVyDocument;
class OdEditor;
class QTranslator;

// The program's listener on the editor: an undo record per command, the custom events of the
// document's input point manager at the end of a command, the reaction to a few variables and the
// drawing that receives an external reference. Lives with the hub for the whole run.
class CVyEditorReactorImpl : public CVyEditorReactor
{
public:
  // Command events.
  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

  // Editor events.
  void modelessOperationWillStart(const OdString& contextString) override;
  void modelessOperationEnded(const OdString& contextString) override;
  void beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) override;
  void abortAttach(OdDbDatabase* fromDb) override;
  void endAttach(OdDbDatabase* toDb) override;
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  // A drawing read from a file takes the per-drawing defaults of the program's variables.
  void dwgFileOpened(OdDbDatabase* db, const OdString& fileName) override;
  void databaseToBeDestroyed(OdDbDatabase* db) override;
  // A save of the active drawing retitles its window, unless it went to a temporary file.
  void saveComplete(OdDbDatabase* db, const OdString& fileName) override;

  // The drawing into which an external reference is being attached; null outside an attach.
  CVyDatabase* GetXrefRootDatabase() const { return m_xrefRoot; }

  // Installs the interface translations of a LANGUAGE value (0: the system's language) from the
  // program's messages folder.
  static void LoadTranslators(int language);
  // As LoadTranslators, from the given messages folder; false when neither the language's folder
  // nor the messages folder exists (the installed translators stay).
  static bool LoadTranslatorsFrom(const QString& messagesFolder, int language);
  // The folder the translations of the language (0 replaced by the system's) are read from: the
  // language's folder, else the messages folder; empty when neither exists.
  static QString TranslationsFolder(const QString& messagesFolder, int& language);
  // The nine translators of the interface, each loaded from the folder where its file is.
  static QList<QTranslator*> MakeTranslators(const QString& folder);

  // The document a command event concerns: the context's own document, else the active one.
  static CVyDocument* DocumentOf(OdEdCommandContext* context);

  // Every viewport of the active document is painted anew, when its drawing has a graphics model.
  static void InvalidateAllViewports(OdDbDatabase* db);

private:
  void AfterCommand(CVyDocument* document, bool invalidateTrackers);
  void ClearPickfirstAtStart(CVyDocument* document, OdEdCommand* command, CVyCommandContext* commands,
                             const CVyCommandToken* token);
  void OnORTHOMODEChanged(OdDbDatabase* db);
  void OnDYNASNAPChanged();
  void OnLANGUAGEChanged();
  void OnOSMODEChanged();
  void OnFIELDDISPLAYChanged();

  CVyDatabase* m_xrefRoot = nullptr;
  int m_attachDepth = 0;
};

// The program's one editor reactor: it lives for the whole run and is never reference counted
// away. The hub's start-up attaches it right after the developer API loader and its shut-down
// detaches it.
CVyEditorReactorImpl& VyEditorReactor();
// Adds the reactor to the editor's reactors (the registered editor when null); once, however
// often it is called. False without an editor.
bool VyAttachEditorReactor(OdEditor* editor = nullptr);
// Takes it off again; nothing when it is not attached.
void VyDetachEditorReactor(OdEditor* editor = nullptr);
