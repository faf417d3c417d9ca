#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "cvystring.h"
#include "corekernel_export.h"

// Branding and edition queries of the kernel (texts and switches of cvyresources.def).
class COREKERNEL_EXPORT CVyResources
{
public:
  virtual ~CVyResources();

#define CVY_RESOURCE_TEXT(getter, key, def) virtual CVyString getter() const = 0;
#define CVY_RESOURCE_SWITCH(getter, key, def) virtual bool getter() const = 0;
#define CVY_RESOURCE_NUMBER(getter, key, def) virtual int getter() const = 0;
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER

  // Whether the program runs as an automation (ActiveX-style) server.
  virtual void SetActiveX(bool activeX) = 0;
  virtual bool IsActiveX() const = 0;
  // Told once all start-up modules are loaded.
  virtual void OnModulesLoaded() = 0;
};

// Reads "Default Files/resources.json" beside the program folder: programFolder/../Default Files.
// The file, when present, is one JSON object whose keys are those of cvyresources.def; keys it
// leaves out keep their defaults. Unknown keys and values of the wrong kind are reported (problems())
// and logged, and leave the defaults in place. The path can be overridden for tests and scripted
// runs: setResourcesFileOverride, or the environment variable NORU_RESOURCES_FILE.
class COREKERNEL_EXPORT CVyResourcesImpl : public CVyResources
{
public:
  explicit CVyResourcesImpl(const QString& programFolder);
  ~CVyResourcesImpl() override;

#define CVY_RESOURCE_TEXT(getter, key, def) CVyString getter() const override;
#define CVY_RESOURCE_SWITCH(getter, key, def) bool getter() const override;
#define CVY_RESOURCE_NUMBER(getter, key, def) int getter() const override;
#include "cvyresources.def"
#undef CVY_RESOURCE_TEXT
#undef CVY_RESOURCE_SWITCH
#undef CVY_RESOURCE_NUMBER

  void SetActiveX(bool activeX) override;
  bool IsActiveX() const override;
  void OnModulesLoaded() override;
  bool AreModulesLoaded() const;

  // The file that was looked for, whether it was read, and what was wrong in it.
  QString resourcesFile() const;
  bool isLoaded() const;
  QStringList problems() const;
  QStringList unknownKeys() const;
  // Every key the file may hold.
  static QStringList knownKeys();

  static void setResourcesFileOverride(const QString& path);
  static QString resourcesFileOverride();

private:
  struct Private;
  std::unique_ptr<Private> d;
};

// Text helpers for the names the program hands to Qt.
class COREKERNEL_EXPORT CVyUtilsResources
{
public:
  // Blanks folded and characters that cannot stand in a folder or settings name dropped.
  static QString resourceStringSimplified(const QString& text);
  // The host part of a web address without scheme, "www." and path ("https://www.a.b/x" → "a.b").
  static QString resourceStringUrl4PList(const QString& text);
};
