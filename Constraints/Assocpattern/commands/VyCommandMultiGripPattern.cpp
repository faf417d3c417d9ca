#include "VyCommandMultiGripPattern.h"

#include <QCoreApplication>

#include "DbBlockReference.h"
#include "cassocpatternutils.h"
#include "cvycommandcontext.h"
#include "cvygrips.h"

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;
// The translators' note beside every command word; it also keys the translation.
const char kCommandNameNote[] = "Command Name: Needs to be unique and all uppercase.";
// Grip commands run while grips are hot and keep them: they take and keep the pick-first set,
// are not remembered as the last command and run quietly.
constexpr OdInt32 kFlags[] = {0x800000, 2, 0x4000000, 0x10000000};
} // namespace

int CVyCommandMultiGripPatternBase::StartGripCommand(OdEdCommandContext* context, OdDbObjectId& arrayId)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!service)
    return kNormal;
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  CVyGripPointSetEx* grips = document ? CVyGripPointSetEx::GetInstance(document) : nullptr;
  if (!grips)
    return kError;
  const std::vector<CVyGripPointEx> hot = grips->GetActiveGrips();
  if (hot.empty())
    return kError;
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(hot.front().entityId().openObject());
  if (reference.isNull())
    return 0;
  if (!service->IsAssocArrayBlock(reference.get())) {
    grips->UpdateAllGrips(true);
    return kNormal;
  }
  arrayId = reference->objectId();
  return 1;
}

CVyCommandMultiGripPattern::CVyCommandMultiGripPattern(const char* word, const char* context)
  : m_word(word), m_context(context)
{
  for (OdInt32 flag : kFlags)
    AddFlags(flag);
}

const OdString CVyCommandMultiGripPattern::globalName() const
{
  return OdString(L"_") + OdString(QString::fromLatin1(m_word).toStdWString().c_str());
}

const OdString CVyCommandMultiGripPattern::localName() const
{
  return OdString(QCoreApplication::translate(m_context, m_word, kCommandNameNote).toStdWString().c_str());
}

int CVyCommandMultiGripPattern::Execute(OdEdCommandContext* context)
{
  OdDbObjectId arrayId;
  const int status = StartGripCommand(context, arrayId);
  // The value requests of each command come with the array grips' modes; until then a hot
  // array grip is left as it is.
  return status == 1 ? kNormal : status;
}

#define VY_ASSOC_GRIP_COMMAND(Class, Word) \
  Class::Class() : CVyCommandMultiGripPattern(Word, #Class) {}

VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelCount, "LEVELCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelSpacing, "LEVELSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalLevelSpacing, "TOTALLEVELSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowCount, "ROWCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowSpacing, "ROWSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAxisAngle, "AXISANGLE")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnCount, "COLUMNCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnSpacing, "COLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnCount, "ROWCOLUMNCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnSpacing, "ROWCOLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalColumnSpacing, "TOTALCOLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalRowSpacing, "TOTALROWSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternStretchRadius, "STRETCHRADIUS")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternElementCount, "ELEMENTCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternFillAngle, "FILLANGLE")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAngleBetween, "ANGLEBETWEEN")
