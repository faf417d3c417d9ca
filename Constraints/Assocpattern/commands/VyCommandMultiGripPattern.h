#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbObjectId.h"
#include "cvycommand.h"

// What the grip commands of associative arrays share: finding the array whose grip is hot.
class ASSOCPATTERN_EXPORT CVyCommandMultiGripPatternBase
{
public:
  // The start of a grip command: no service 5100, no grip set or no hot grip -5001, a hot grip
  // not on a block reference 0, a block reference that is no array 5100 (its grips asked anew);
  // 1 when the hot grip is an array's, which then is in arrayId.
  static int StartGripCommand(OdEdCommandContext* context, OdDbObjectId& arrayId);
};

// One grip command of associative arrays: the command word, its global name with a leading
// underscore and its local name translated in the context of its class.
class ASSOCPATTERN_EXPORT CVyCommandMultiGripPattern : public CVyCommand,
                                                       public CVyCommandMultiGripPatternBase
{
public:
  CVyCommandMultiGripPattern(const char* word, const char* context);
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  const char* word() const { return m_word; }

private:
  const char* m_word;
  const char* m_context;
};

#define VY_ASSOC_GRIP_COMMAND(Class)                                  \
  class ASSOCPATTERN_EXPORT Class : public CVyCommandMultiGripPattern \
  {                                                                   \
  public:                                                             \
    Class();                                                          \
  };

VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelCount)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalLevelSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowCount)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAxisAngle)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnCount)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnCount)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalColumnSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalRowSpacing)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternStretchRadius)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternElementCount)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternFillAngle)
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAngleBetween)

#undef VY_ASSOC_GRIP_COMMAND
