#pragma once

#include <map>

#include "EdCommandContext.h"
#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyCommandToken;
class CVyDocument;
class CVySelectionSet;
class OdDbDatabase;

// The command context of a document (the documents area implements it as a second base of its
// document): the running command tokens, innermost last, and what the system asks about them.
// The kernel supplies the function IO (none), named data and the database.
class COREKERNEL_EXPORT CVyCommandContext : public OdEdCommandContext
{
  ODRX_DECLARE_MEMBERS(CVyCommandContext);

public:
  CVyCommandContext();
  ~CVyCommandContext() override;

  OdEdFunctionIO* funcIO() override;
  void setArbitraryData(const OdString& name, OdRxObject* data) override;
  OdRxObjectPtr arbitraryData(const OdString& name) const override;
  // The document's database, or null.
  virtual OdDbDatabase* database();

  virtual CVyDocument* GetVyDocument() = 0;
  virtual const CVyDocument* GetVyDocument() const = 0;
  virtual CVySelectionSet* GetVyMainSelectionSet() = 0;
  virtual CVyString GetActiveCommandName() const = 0;
  virtual const CVyString& GetTopGroupName() const = 0;
  virtual void SetTopGroupName(const CVyString& name) = 0;
  virtual bool IsQuiescent() const = 0;
  virtual bool IsSetVarActive() const = 0;
  virtual bool IsCommandActive() const = 0;
  virtual bool IsLISPActive() const = 0;
  virtual bool IsTransparentCommandActive() const = 0;
  virtual bool IsScriptActive() const = 0;
  virtual bool IsMultipleActive() const = 0;
  virtual unsigned int GetCommandStackDepth() const = 0;
  virtual const CVyCommandToken* GetActiveCommandToken() const = 0;
  virtual const CVyCommandToken* GetCommandToken(unsigned int index) const = 0;
  virtual int GetInitdia() const = 0;
  virtual void SetExpressionToExecute(const OdResBufPtr& expression) = 0;
  virtual void PushToken(const CVyCommandToken& token) = 0;
  virtual void PopToken() = 0;

private:
  std::map<OdString, OdRxObjectPtr> m_data;
};
