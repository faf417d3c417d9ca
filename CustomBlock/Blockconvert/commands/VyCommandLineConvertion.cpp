// The command-line conversion: a dynamic block named, or picked through one of its references,
// converted in place or into a copy, with the references the user chooses.
#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "Blockconvert/Converters/VyBlockConvert.h"
#include "Blockconvert/Converters/VyConverterMessages.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"

using VyConverterMessages::Keywords;
using VyConverterMessages::tr;

namespace
{
// Convert's result and those of the picking methods are compared with this value and otherwise
// returned unchanged, so it has to agree with their success code.
constexpr int kNormal = 5100;
constexpr int kCancel = -5002;
constexpr int kError = -5001;

OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// Accepts "_?,?", "_?" and the first word of the translated text. Untranslated, "? to list,?" is
// cut at its first space to "?", so "?" asks for the list while "?abc" is treated as a block name.
bool isListRequest(const QString& answer)
{
  const QString local = tr("? to list,?");
  const QString firstWord = local.section(QLatin1Char(' '), 0, 0);
  return answer.compare(QLatin1String("_?,?"), Qt::CaseInsensitive) == 0 ||
         answer.compare(QLatin1String("_?"), Qt::CaseInsensitive) == 0 ||
         answer.compare(firstWord, Qt::CaseInsensitive) == 0;
}

// The prompts of one run; every prompt's cancel ends the run with -5002.
class Prompts
{
public:
  // A missing context leaves m_io null. The other methods use it unchecked, so valid() has to be
  // asked before the first prompt.
  explicit Prompts(OdEdCommandContext* context) : m_io(context ? context->userIO() : nullptr) {}
  bool valid() const { return m_io != nullptr; }

  void write(const QString& text) const { m_io->putString(od(text)); }
  QString string(const QString& prompt) const
  {
    // Trimming makes an answer of blanks equal to Enter, which the callers treat as a choice of
    // its own.
    return QString::fromStdWString(m_io->getString(od(prompt), 1).c_str()).trimmed();
  }
  // The chosen pair's index; an answer of none writes "Invalid option keyword" and asks again.
  int keyword(const QString& message, const Keywords& keywords, int defaultIndex) const
  {
    // Left by Enter, by a matching keyword, or by the exception a cancelled prompt raises.
    // defaultIndex must be a valid position in keywords.
    for (;;) {
      const QString answer =
        string(VyConverterMessages::KeywordPrompt(message, keywords, keywords[defaultIndex].second));
      if (answer.isEmpty())
        return defaultIndex;
      const int index = VyConverterMessages::MatchKeyword(answer, keywords);
      if (index >= 0)
        return index;
      write(tr("Invalid option keyword"));
    }
  }

private:
  OdEdUserIO* m_io;
};

// The order is part of the contract: callers compare the answer with 0 for Yes and 1 for No.
const Keywords& yesNo()
{
  static const Keywords keywords{{QStringLiteral("_Yes"), tr("Yes")}, {QStringLiteral("_No"), tr("No")}};
  return keywords;
}
} // namespace

// Settles the source block, then replace or copy, then for a copy the new name and the references,
// and calls Convert only after the last answer. A cancel at a prompt therefore ends the run before
// conversion has begun.
int CVyCustBlockConverterUtilsImpl::InteractiveConvertion(CVyDocument* document,
                                                          const OdDbObjectId& preselected,
                                                          OdDbObjectId* newBlockId)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  Prompts prompts(context);
  if (!db || !prompts.valid())
    return kError;
  // Having nothing to convert is a normal end, not an error.
  if (CollectBlocks(db, false).empty()) {
    VyConverterMessages::WriteLine(tr("The database doesn't contain dynamic blocks."));
    return kNormal;
  }
  const Writer messages = [&prompts](const CVyString& text) { prompts.write(text.toQString()); };
  try {
    CVyString blockName;
    // A usable preselected block fills both id and name and skips the name prompt; otherwise the
    // id is null and the loop asks.
    OdDbObjectId blockId = CheckBlockId(preselected, &blockName, false, false);
    while (blockId.isNull()) {
      const QString answer = prompts.string(tr("Specify dynamic block name: "));
      if (isListRequest(answer)) {
        ListBlocks(context, false);
        continue;
      }
      if (answer.isEmpty()) {
        // Enter: the block of a picked reference.
        const int picked = SpecifyBlockInstance(context, blockId, blockName);
        if (picked != kNormal)
          return picked;
        break;
      }
      CVyString name(answer);
      // The loop goes on until blockId is filled; blockName follows only when the name was
      // accepted.
      if (ValidateBlockName(db, false, name, &blockId, OdDbObjectId(), &messages, nullptr))
        blockName = name;
    }

    const Keywords options{{QStringLiteral("_Replace"), tr("Replace")},
                           {QStringLiteral("_Copy"), tr("Copy")}};
    // Replace is index 0 and also the default, so Enter converts in place, with the name unchanged
    // and no question about references.
    const bool replace = prompts.keyword(tr("Specify option"), options, 0) == 0;

    CVyString newName = blockName;
    OdArray<OdDbObjectId> chosen;
    // Three cases reach Convert: null stands for all references, a pointer to an empty list for
    // none, and a pointer to a filled list for just those picked.
    const OdArray<OdDbObjectId>* references = nullptr;
    if (!replace) {
      for (;;) {
        const QString answer = prompts.string(tr("Specify new block name: "));
        // Enter lists the blocks here, unlike at the first prompt, where it starts picking a
        // reference.
        if (answer.isEmpty() || isListRequest(answer)) {
          ListBlocks(context, true);
          continue;
        }
        CVyString name(answer);
        if (!ValidateBlockName(db, true, name, nullptr, blockId, &messages, nullptr))
          continue;
        // A block of that name is replaced by the copy: asked first, as the dialog asks.
        if (HasBlock(db, name)) {
          // The default is index 1, No, so Enter keeps the existing block and returns to the name
          // prompt.
          const int answerIndex = prompts.keyword(
            tr("Do you want to replace existing block %1 with new definition?").arg(name.toQString()),
            yesNo(), 1);
          if (answerIndex != 0)
            continue;
        }
        newName = name;
        break;
      }
      // No leaves chosen empty but still points references at it; left null, it would mean all of
      // them.
      if (prompts.keyword(tr("Replace block instances"), yesNo(), 0) == 1) {
        references = &chosen;
      } else {
        bool all = false;
        const int selected = SpecifyBlockInstances(context, blockId, chosen, all);
        if (selected != kNormal)
          return selected;
        if (!all)
          references = &chosen;
      }
    }

    unsigned converted = 0;
    unsigned rejected = 0;
    const int result = VyCustBlockConverter::Convert(context, blockId, newName, references, false, newBlockId,
                                                     &converted, &rejected);
    // Counts are written only after success; another result goes back to the caller without them.
    if (result == kNormal) {
      prompts.write(tr("Converted elements: %1").arg(converted));
      prompts.write(tr("Rejected elements: %1").arg(rejected));
    }
    return result;
  } catch (const OdEdCancel&) {
    // Prompts don't catch a cancel themselves, so one raised inside any of the loops above arrives
    // here and becomes the return code.
    return kCancel;
  }
}
