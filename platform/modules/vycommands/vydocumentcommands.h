#pragma once

#include "EdCommandContext.h"

// The document commands: the hidden document initialisation that the document manager submits,
// new, open, close, close-all, save, quick save, save-as, loading a script and quitting.
namespace vycommands
{
int DocInit(OdEdCommandContext* context);
int New(OdEdCommandContext* context);
// A new drawing from the profile's smart-new template, without questions.
int SmartNew(OdEdCommandContext* context);
int Open(OdEdCommandContext* context);
int Close(OdEdCommandContext* context);
int CloseAll(OdEdCommandContext* context);
int SaveAll(OdEdCommandContext* context);
int Save(OdEdCommandContext* context);
int SaveAs(OdEdCommandContext* context);
int LoadScript(OdEdCommandContext* context);
// Says where help is found.
int Help(OdEdCommandContext* context);
int Exit(OdEdCommandContext* context);
} // namespace vycommands
