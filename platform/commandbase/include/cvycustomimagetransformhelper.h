#pragma once

#include "commandbase_export.h"

// Computes a custom transform of images; what it computes is the installing module's.
class COMMANDBASE_EXPORT CVyCustomImageTransformCalculator
{
public:
  virtual ~CVyCustomImageTransformCalculator();
};

// The holder of at most one installed calculator, registered by the application.
class COMMANDBASE_EXPORT CVyCustomImageTransformHelper
{
public:
  virtual void installCustomImageTransformCalculator(CVyCustomImageTransformCalculator* calculator) = 0;
  virtual void uninstallCustomImageTransformCalculator() = 0;
  virtual CVyCustomImageTransformCalculator* getCustomImageTransformCalculator() = 0;
  virtual const CVyCustomImageTransformCalculator* getCustomImageTransformCalculator() const = 0;

protected:
  ~CVyCustomImageTransformHelper() = default;
};

// The registered holder (not owned); null until the application registers one.
COMMANDBASE_EXPORT void SetCustomImageTransformHelper(CVyCustomImageTransformHelper* helper);
COMMANDBASE_EXPORT CVyCustomImageTransformHelper* GetCustomImageTransformHelper();
