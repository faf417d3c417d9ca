#include "sysvars/cvyvalidator.h"

#include <QDir>

#include "CmColor.h"
#include "cvystring.h"
#include "cvyutils.h"

template <>
bool CVyValidator<OdString>::ValidateStringColor() const
{
  const OdCmColor none(OdCmEntityColor::kNone);
  return CVyUtils::ConvertStringToColor(CVyString(m_value).toQString(), none).colorMethod() !=
         OdCmEntityColor::kNone;
}

template <>
bool CVyValidator<OdString>::ValidateDirPath() const
{
  return QDir(CVyString(m_value).toQString()).exists();
}

template <>
bool CVyValidator<OdDb::LineWeight>::ValidateLineWeight() const
{
  static const int kWeights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int weight : kWeights) {
    if (static_cast<int>(m_value) == weight)
      return true;
  }
  return false;
}
