#pragma once

#include "DbHostAppServices.h"
#include "Ge/GePoint2d.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVySettings;

// The program's host application services: the SDK's host callbacks plus the application-level
// system variables it stores. The host services area implements it.
class COREKERNEL_EXPORT CVyHostAppServices : public OdDbHostAppServices
{
public:
  // Inline, as the SDK host base is linked by the implementers.
  ~CVyHostAppServices() override = default;

  // Whether the variable may be read or set now.
  virtual bool isSysVarAllowed(const CVyString& name) = 0;
  // The stored spelling of a variable name, and its name as the developer API knows it.
  virtual CVyString getRawName(const CVyString& name) = 0;
  virtual CVyString getVlName(const CVyString& name) = 0;
  // A command alias resolved to its command; the text itself when it is no alias.
  virtual CVyString translateAlias(const CVyString& alias) = 0;
  virtual void LoadVariables(CVySettings* settings) = 0;
  virtual void SaveVariables(CVySettings* settings) = 0;
  virtual void SetVariablesDefault() = 0;

  // The typed get and set pair of every application variable, in id order, comes from the
  // variable table here.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  virtual TYPE get##NAME() const = 0;                            \
  virtual void set##NAME(TYPE value) = 0;
#include "cvyappvariables.def"

  // The template a program's last new drawing started from; kept for the session only and not
  // registered by name.
  virtual OdString getVCTEMPLATE() const { return m_vcTemplate; }
  virtual void setVCTEMPLATE(const OdString& path) { m_vcTemplate = path; }

private:
  OdString m_vcTemplate;
};
