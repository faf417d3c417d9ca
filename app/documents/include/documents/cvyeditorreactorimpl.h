#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include "cvyeditor.h"

class CVyDatabase;
class CVyDocument;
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

private:
  void AfterCommand(CVyDocument* document, bool invalidateTrackers);
  void OnORTHOMODEChanged(OdDbDatabase* db);
  void OnDYNASNAPChanged();
  void OnLANGUAGEChanged();

  CVyDatabase* m_xrefRoot = nullptr;
  int m_attachDepth = 0;
};
