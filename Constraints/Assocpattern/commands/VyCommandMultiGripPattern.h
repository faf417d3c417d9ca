#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbAssocArrays.h"
#include "DbObjectId.h"
#include "cvycommand.h"

class CVyGripPointSetEx;

// What the grip commands of associative arrays share: finding the array whose grip is hot, the
// value requests (typed or picked), their checks and messages, and writing the values.
class ASSOCPATTERN_EXPORT CVyCommandMultiGripPatternBase
{
public:
  enum CommanPropertiesType
  {
    kRowCount = 0,
    kLevelCount = 1,
    kRowSpacing = 2,
    kLevelSpacing = 3
  };
  enum RectangularPropertiesType
  {
    kAxisAngle = 0,
    kColumnCount = 1,
    kColumnSpacing = 2,
    kRowColumnCount = 3,
    kRowColumnSpacing = 4
  };

  // The start of a grip command: no service 5100, no grip set or no hot grip -5001, a hot grip
  // not on a block reference 0, a block reference that is no array 5100 (its grips asked anew);
  // 1 when the hot grip is an array's, which then is in arrayId.
  static int StartGripCommand(OdEdCommandContext* context, OdDbObjectId& arrayId);

  static int ExecuteBase(OdEdCommandContext* context, CommanPropertiesType type, bool total);
  static int ExecuteBase(OdEdCommandContext* context, RectangularPropertiesType type, bool total);
  // The four polar commands with requests of their own.
  static int ExecuteStretchRadius(OdEdCommandContext* context);
  static int ExecuteElementCount(OdEdCommandContext* context);
  static int ExecuteFillAngle(OdEdCommandContext* context);
  static int ExecuteAngleBetween(OdEdCommandContext* context);

  static bool getActionBody(const OdDbObjectId& arrayId, OdSmartPtr<OdDbAssocArrayActionBody>& body,
                            OdDb::OpenMode mode);
  static bool getCurRow(const OdDbObjectId& arrayId, int& value);
  static bool getCurLevels(const OdDbObjectId& arrayId, int& value);
  static bool getCurColumn(const OdDbObjectId& arrayId, int& value);
  static bool getCurItems(const OdDbObjectId& arrayId, int& value);
  static bool getCurFillAngle(const OdDbObjectId& arrayId, double& value);
  static void updateCommonProperties(const OdDbObjectId& arrayId, CommanPropertiesType type, int rowCount,
                                     int levelCount, double rowSpacing, double levelSpacing, bool total);
  static void updateRectangularProperties(const OdDbObjectId& arrayId, RectangularPropertiesType type,
                                          double angle, int count, double spacing, bool total);
  // Degrees; relative adds the current fill angle. True when the array changed (not evaluated).
  static bool updateFillAngle(const OdDbObjectId& arrayId, double degrees, bool relative);
  // The body's own evaluation twice, then the grips asked anew when a set is given.
  static void evaluate(OdDbAssocArrayActionBody* body, CVyGripPointSetEx* grips);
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
