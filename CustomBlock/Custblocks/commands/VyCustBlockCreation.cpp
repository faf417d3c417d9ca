// The command base's creation dialogues: an element with its options, points and grips, and an
// activity with its element point, selection sets and pattern distances.
#include "VyCommandBBase.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Utils/VyCustBlockActionUtils.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Utils/VyCustBlockInput.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/ui/VyCustBlockPreviewTrackers.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"

#include <QCoreApplication>
#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

namespace
{
// Translation context for every text in the file. The same word must stand in the translation
// catalogues; under a different context Qt finds no match and shows the source text untranslated.
const char* const kContext = "CVyCommandBBase";
constexpr int kNormal = CVyCustBlockInput::kNormal;
constexpr int kNone = CVyCustBlockInput::kNone;
constexpr int kError = CVyCustBlockInput::kError;
constexpr int kCancel = CVyCustBlockInput::kCancel;
constexpr int kKeyword = CVyCustBlockInput::kKeyword;

CVyString tr(const char* text) { return CVyString(QCoreApplication::translate(kContext, text)); }
CVyString trArg(const char* text, const CVyString& arg)
{
  // The argument is put in after translation, so the catalogue holds one entry with its %1 rather
  // than one per name. "%1 label already exists." with Width becomes "Width label already exists."
  return CVyString(QCoreApplication::translate(kContext, text).arg(arg.toQString()));
}


// One runner for the whole process, set through SetLookupDialogRunner. While it is null,
// ShowLookupDialog returns without showing anything.
CVyCommandBBase::LookupDialogRunner s_lookupRunner = nullptr;

CVyDocument* documentOf(CVyCommandContext* context) { return context ? context->GetVyDocument() : nullptr; }

// Point questions go to the document's own input, which takes a cursor tracker and reports a
// keyword answer by its global text.
struct Asker
{
  CVyDocument* document;
  CVyUserIO* io;

  // A null document or a document without input leaves io null. The questions then answer kError
  // and Answer gives an empty text, but callers still test io first so that they fail before any
  // work is done.
  explicit Asker(CVyDocument* doc) : document(doc), io(doc ? doc->GetVyUserIO() : nullptr) {}

  // Called without an argument it passes an empty keyword set, which is how a question that takes
  // no options drops those of the question before it.
  void Keywords(const CVyKeywordArray& keywords = CVyKeywordArray())
  {
    if (io)
      io->InitgetKeywords(0, keywords);
  }
  int Point(const CVyString& prompt, CVyEdInputTracker* tracker, OdGePoint3d& point)
  {
    return io ? io->AskPoint(prompt.EncodePrompt(), nullptr, tracker, true, point) : kError;
  }
  int Dist(const CVyString& prompt, double& distance)
  {
    return io ? io->AskDist(prompt.EncodePrompt(), nullptr, nullptr, true, distance) : kError;
  }
  int Angle(const CVyString& prompt, double& angle)
  {
    return io ? io->AskAngle(prompt.EncodePrompt(), nullptr, nullptr, true, angle) : kError;
  }
  // Text of the last answer. After a keyword it is compared with global names such as _Name, so
  // the comparison does not depend on the language of the user interface.
  CVyString Answer() const { return io ? io->GetUserInput() : CVyString(); }
};

OdSmartPtr<CVyCustBlockParameterUtilsPE> parameterUtils(OdRxClass* cls)
{
  // The utilities found for a class may be those of another kind of element. The cast then gives
  // null, and callers treat that as kError.
  return CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(cls).get());
}

OdSmartPtr<CVyCustBlockActionUtilsPE> actionUtils(OdRxClass* cls)
{
  return CVyCustBlockActionUtilsPE::cast(CVyCustBlockElementUtilsPE::GetUtils(cls).get());
}

OdDbDatabase* databaseOf(CVyDocument* document)
{
  // Null when there is no document, and also when the document's database is not an OdDbDatabase.
  return document ? dynamic_cast<OdDbDatabase*>(document->GetVyDatabase()) : nullptr;
}

// Index of the point closest to the given one. With points at x = 0, 10 and 20, a pick at x = 12
// gives 1. An empty array gives 0 as well, so the caller must check the index against the size
// before using it.
unsigned nearestIndex(const OdArray<OdGePoint3d>& points, const OdGePoint3d& to)
{
  unsigned best = 0;
  // A negative distance means that nothing has been measured yet, which makes the first point win
  // whatever its distance.
  double distance = -1.0;
  for (unsigned i = 0; i < points.size(); ++i) {
    const double d = points[i].distanceTo(to);
    // The strict comparison keeps the earlier of two equally distant points. CreateAction relies
    // on this to map coincident points to the lowest index.
    if (distance < 0.0 || d < distance) {
      distance = d;
      best = i;
    }
  }
  return best;
}

// Shortens a keyword's local text to its first word for display as the default: "Second point"
// gives "Second". Leading and repeated spaces are skipped, and a blank text gives an empty string.
CVyString firstWord(const CVyString& text)
{
  const QStringList words = text.toQString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return words.isEmpty() ? CVyString() : CVyString(words.first());
}

// The graph of the block, found through the drawing's storage.
CVyDbCustBlockGraphPtr graphOfBlock(OdDbDatabase* db, const OdDbObjectId& block, OdDb::OpenMode mode)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (!db || !service || block.isNull())
    return CVyDbCustBlockGraphPtr();
  // Opening the storage or the graph can throw. The error is turned into a null graph here, so
  // callers have a single failure to test for.
  try {
    CVyDbCustBlockStoragePtr storage = service->GetStorage(db, OdDb::kForRead, false);
    OdDbObjectId graphId;
    if (storage.isNull() || !storage->GetMasterBlockGraphId(block, graphId))
      return CVyDbCustBlockGraphPtr();
    return CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
  } catch (const OdError&) {
    return CVyDbCustBlockGraphPtr();
  }
}
} // namespace

void CVyCommandBBase::SetLookupDialogRunner(LookupDialogRunner runner) { s_lookupRunner = runner; }

// The block that new elements go into. While the block editor is active this is the block being
// edited; otherwise, or if the editor reports a null id, it is the active block of the document's
// database. The result is null without a document or database.
OdDbObjectId CVyCommandBBase::EditedBlockId(CVyDocument* document)
{
  if (!document)
    return OdDbObjectId();
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (service && service->IsBEDITActive(document)) {
    const OdDbObjectId block = service->GetCurrentBlockId(document);
    if (!block.isNull())
      return block;
  }
  CVyDatabase* db = document->GetVyDatabase();
  return db ? db->GetActiveBlockId() : OdDbObjectId();
}

// Runs the whole dialogue for one element: options and first point, remaining points, grip count,
// then the settings. Answers are collected in local variables and the entity is created only after
// the last point, so leaving earlier creates no entity. A null gripCount means the user is asked.
// parameterEntityId is written only on full success.
int CVyCommandBBase::CreateParameter(CVyCommandContext* context, OdRxClass* entityClass,
                                     OdDbObjectId& parameterEntityId, const unsigned* gripCount)
{
  OdSmartPtr<CVyCustBlockParameterUtilsPE> utils = entityClass ? parameterUtils(entityClass)
                                                               : OdSmartPtr<CVyCustBlockParameterUtilsPE>();
  if (utils.isNull())
    return kError;
  CVyDocument* document = documentOf(context);
  OdDbDatabase* db = databaseOf(document);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyCustBlockInput input(document);
  Asker ask(document);
  if (!db || !service || !input.IsValid() || !ask.io)
    return kError;
  const OdDbObjectId block = EditedBlockId(document);
  OdDbObjectId graphId;
  // The storage and the graph are opened inside this block so that both are closed again before
  // the questions begin. Only the graph id is carried on.
  try {
    CVyDbCustBlockStoragePtr storage = service->GetStorage(db, OdDb::kForWrite, true);
    if (storage.isNull() || block.isNull())
      return kError;
    // A block must be registered as a master block before it has a graph id to look up, so this
    // has to come before the next query.
    if (!storage->IsBlockMaster(block))
      storage->AppendMasterBlock(block, OdDbObjectId());
    if (!storage->GetMasterBlockGraphId(block, graphId))
      return kError;
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
    if (graph.isNull())
      return kError;
    // A refused element is reported to the user and answered with kNormal, with parameterEntityId
    // left untouched. A caller that needs the entity must check the id and not only the return
    // code.
    if (!graph->CanNodeBeAdded(utils->GetElementClass())) {
      input.Write(trArg("%1 parameter already exists in block definition.", utils->GetElementName()));
      return kNormal;
    }
  } catch (const OdError&) {
    return kError;
  }

  // The number of properties of this element. labels, descriptions and valueSets all have this
  // many entries and share one index.
  const unsigned infos = utils->GetEffectiveValueInfoCount();
  OdArray<OdGePoint3d> points;
  // One place is reserved for the first point, which the option loop fills in.
  points.resize(1);
  CVyString name = utils->GenerateName(graphId);
  std::vector<CVyString> labels, descriptions;
  // Per property, the kind of value set and its numbers: 0 for none, 1 for a list, 2 for an
  // increment. An increment holds exactly minimum, maximum and step, in that order.
  std::vector<std::pair<int, OdArray<double>>> valueSets(infos, std::make_pair(0, OdArray<double>()));
  for (unsigned i = 0; i < infos; ++i) {
    labels.push_back(utils->GenerateLabelName(i, graphId));
    descriptions.emplace_back();
  }
  bool chain = false, palette = true;
  unsigned base = 0;

  // An option is offered only if the element can use it. The dispatch in the loop below repeats
  // the same conditions, so a new option has to be added in both places.
  CVyKeywordArray options;
  if (utils->IsNameUseful())
    options.push_back(CVyString(L"_Name"), tr("Name"));
  if (infos)
    options.push_back(CVyString(L"_Label"), tr("Label"));
  if (utils->IsChainUseful())
    options.push_back(CVyString(L"_Chain"), tr("Chain"));
  if (infos)
    options.push_back(CVyString(L"_Description"), tr("Description"));
  if (utils->IsBaseUseful())
    options.push_back(CVyString(L"_Base"), tr("Base"));
  if (infos)
    options.push_back(CVyString(L"_Palette"), tr("Palette"));
  if (utils->IsValueInfoUseful())
    options.push_back(CVyString(L"_Value"), tr("Value Set"));

  input.Initget(0, options);
  const CVyString firstPrompt = input.GetPromptKeyword(utils->GetPromptForPoint(0), nullptr);

  // SpecifyString gets the name both as its default and as its result, so the old text is kept
  // aside and put back after Enter or a rejected answer. A rejected name asks again; a cancel or
  // error goes back to the option loop, which ends the command.
  auto optionName = [&]() -> int {
    for (;;) {
      const CVyString previous = name;
      const int r = SpecifyString(&input, tr("Specify element name"), name, name);
      if (r == kNone) {
        name = previous;
        return kNormal;
      }
      if (r != kNormal)
        return r;
      if (name.toQString().trimmed().isEmpty()) {
        input.Write(tr("Name must not be empty."));
        name = previous;
        continue;
      }
      // A name that differs from the current one only in case is accepted without the check for
      // duplicates. The check is for a name that another element may already have.
      if (!name.equalNoCase(previous) && !utils->ValidateName(name, graphId)) {
        input.Write(trArg("%1 element already exists.", name));
        name = previous;
        continue;
      }
      return kNormal;
    }
  };
  // Asks for each property's label in turn. Enter keeps the current label and goes on to the next
  // property. A blank label, or one that ValidateLabelName refuses, restores the old label and
  // repeats the same property.
  auto optionLabel = [&]() -> int {
    for (unsigned i = 0; i < infos; ++i) {
      for (;;) {
        const CVyString previous = labels[i];
        const int r = SpecifyString(&input, trArg("Specify property label (%1)", utils->GetValueInfoTypeName(i)),
                                    labels[i], labels[i]);
        if (r == kNone) {
          labels[i] = previous;
          break;
        }
        if (r != kNormal)
          return r;
        if (labels[i].toQString().trimmed().isEmpty()) {
          input.Write(tr("Name must not be empty."));
          labels[i] = previous;
          continue;
        }
        if (!labels[i].equalNoCase(previous) && !utils->ValidateLabelName(labels[i], graphId)) {
          input.Write(trArg("%1 label already exists.", labels[i]));
          labels[i] = previous;
          continue;
        }
        break;
      }
    }
    return kNormal;
  };
  // Descriptions are free text: neither blank nor repeated ones are refused. Enter moves on to the
  // next property.
  auto optionDescription = [&]() -> int {
    for (unsigned i = 0; i < infos; ++i) {
      const int r = SpecifyString(&input, trArg("Specify property description (%1)", utils->GetValueInfoTypeName(i)),
                                  descriptions[i], descriptions[i]);
      if (r != kNormal && r != kNone)
        return r;
    }
    return kNormal;
  };
  // The base is stored as a position in the list from GetKeywordsForBase, so the order of that
  // list is part of the meaning: the third keyword gives base 2. An answer that matches no keyword
  // leaves the base as it was.
  auto optionBase = [&]() -> int {
    const CVyKeywordArray keywords = utils->GetKeywordsForBase();
    if (keywords.empty())
      return kNormal;
    input.Initget(0, keywords);
    const CVyString shown = keywords.local(0);
    const CVyString line = input.GetPromptKeyword(tr("Specify base point for element"), &shown);
    CVyString answer;
    const int r = input.GetKeyword(line, keywords.global(0), answer);
    if (r != kNormal && r != kKeyword)
      return r;
    if (r == kKeyword)
      answer = input.GetUserInput();
    for (int k = 0; k < keywords.size(); ++k)
      if (keywords.global(k).equalNoCase(answer))
        base = static_cast<unsigned>(k);
    return kNormal;
  };
  // Asks for a value set for each property that can have one. Choosing this option again replaces
  // the earlier set, as the numbers are cleared once a kind has been chosen.
  auto optionValueSet = [&]() -> int {
    for (unsigned i = 0; i < infos; ++i) {
      if (!utils->IsValueInfoUseful(i))
        continue;
      CVyKeywordArray kinds;
      kinds.push_back(CVyString(L"_None"), tr("None"));
      kinds.push_back(CVyString(L"_List"), tr("List"));
      kinds.push_back(CVyString(L"_Increment"), tr("Increment"));
      input.Initget(0, kinds);
      const CVyString shown = tr("None");
      const CVyString line =
        input.GetPromptKeyword(trArg("Specify value set type (%1)", utils->GetValueInfoTypeName(i)), &shown);
      CVyString answer;
      const int r = input.GetKeyword(line, CVyString(L"_None"), answer);
      if (r != kNormal && r != kKeyword)
        return r;
      // After a keyword the text has to be fetched from the input. After kNormal the answer
      // already holds the result of GetKeyword.
      if (r == kKeyword)
        answer = input.GetUserInput();
      valueSets[i].second.clear();
      const bool angle = utils->IsValueInfoAngle(i);
      if (answer.equalNoCase(CVyString(L"_List"))) {
        valueSets[i].first = 1;
        input.Initget(0);
        CVyString text;
        const int s = input.GetString(true, input.GetPrompt(tr("Specify comma separated list of values")), CVyString(),
                                      text);
        if (s != kNormal && s != kNone)
          return s;
        // Example: "10, 20,,abc" stores 10 and 20, passes over the empty piece silently and
        // reports abc. The comma only separates values, so decimals are written with a point.
        for (const QString& piece : text.toQString().split(QLatin1Char(','))) {
          bool ok = false;
          double value = piece.trimmed().toDouble(&ok);
          ok = ok && vyCustBlockIsSound(value);
          // Angles in a list are typed in degrees and stored in radians: 90 becomes about 1.5708.
          // The check before this looks at the number as typed.
          if (ok && angle)
            value = value * 3.14159265358979323846 / 180.0;
          // Pieces that are no number are passed over, and the user told so.
          if (ok)
            valueSets[i].second.append(value);
          else if (!piece.trimmed().isEmpty())
            input.Write(trArg("%1 is not a value the list can take; it is left out.", CVyString(piece.trimmed())));
        }
      } else if (answer.equalNoCase(CVyString(L"_Increment"))) {
        valueSets[i].first = 2;
        input.Initget(0);
        // Angles are asked through the document's input and other numbers through the block input,
        // so keywords are cleared on both.
        ask.Keywords();
        const char* prompts[2][3] = {
          {"Specify minimum value", "Specify maximum value", "Specify value increment"},
          {"Specify minimum angle", "Specify maximum angle", "Specify angle increment"}};
        double value = 0.0;
        // The order minimum, maximum, step matters: the maximum is compared with entry 0, and the
        // set is later applied by position. A refused answer steps k back by one so that the
        // loop's own increment returns to the same question.
        for (int k = 0; k < 3; ++k) {
          int q;
          if (angle) {
            q = ask.Angle(input.GetPrompt(tr(prompts[1][k])), value);
          } else {
            q = input.GetReal(input.GetPrompt(tr(prompts[0][k])), value);
          }
          if (q != kNormal && q != kNone)
            return q;
          // A value past the bound of coordinates (1e300) would make every step of the set the same.
          if (q == kNormal && !vyCustBlockIsSound(value)) {
            input.Write(tr("The value must be a finite number from -1e10 to 1e10."));
            --k;
            continue;
          }
          // An increment steps up from the minimum: below zero it gives no value to take.
          if (k == 2 && q == kNormal && value < 0.0) {
            input.Write(angle ? tr("The angle increment cannot be negative.")
                              : tr("The value increment cannot be negative."));
            --k;
            continue;
          }
          // Enter at the maximum means none: marked so that no maximum is applied.
          if (k == 1 && q == kNone) {
            // NaN holds the place of the missing maximum, so the step still lands at index 2. It
            // is recognised later by being unequal to itself.
            valueSets[i].second.append(std::numeric_limits<double>::quiet_NaN());
            continue;
          }
          // A maximum below the minimum would leave the element no value to take.
          if (k == 1 && value < valueSets[i].second[0]) {
            input.Write(angle ? tr("The maximum angle cannot be less than the minimum angle.")
                              : tr("The maximum value cannot be less than the minimum value."));
            --k;
            continue;
          }
          valueSets[i].second.append(value);
        }
      } else {
        valueSets[i].first = 0;
      }
    }
    return kNormal;
  };

  // Repeats until a first point is picked. Keywords are set again on both inputs each round
  // because the questions of an option put their own in place. Enter, cancel and errors all end
  // the command here.
  for (;;) {
    input.Initget(0, options);
    ask.Keywords(options);
    const int r = ask.Point(firstPrompt, nullptr, points[0]);
    if (r == kNormal)
      break;
    if (r != kKeyword)
      return r;
    const CVyString answer = ask.Answer();
    int o = kNormal;
    if (answer.equalNoCase(CVyString(L"_Name")) && utils->IsNameUseful())
      o = optionName();
    else if (answer.equalNoCase(CVyString(L"_Label")) && infos)
      o = optionLabel();
    else if (answer.equalNoCase(CVyString(L"_Chain")) && utils->IsChainUseful())
      o = SpecifyYesNo(&input, tr("Evaluate associated activities after element is edited by another activity?"), chain,
                       chain);
    else if (answer.equalNoCase(CVyString(L"_Description")) && infos)
      o = optionDescription();
    else if (answer.equalNoCase(CVyString(L"_Base")) && utils->IsBaseUseful())
      o = optionBase();
    else if (answer.equalNoCase(CVyString(L"_Palette")) && infos)
      o = SpecifyYesNo(&input, tr("Display property in Properties palette?"), palette, palette);
    else if (answer.equalNoCase(CVyString(L"_Value")) && utils->IsValueInfoUseful())
      o = optionValueSet();
    else
      input.Write(tr("Point or option keyword required."));
    // kNone from an option means the user kept the present setting, so the loop goes on. Any other
    // code ends the command, with no entity created yet.
    if (o != kNormal && o != kNone)
      return o;
  }

  const unsigned n = utils->GetRequiredDefinitionPointCount();
  // Asks once for each further definition point the element needs. The preview is built anew each
  // time from the points, labels and base as they stand at that moment. Anything but a normal
  // answer ends the command before the entity exists.
  for (unsigned k = 0; k < n; ++k) {
    input.Initget(0);
    ask.Keywords();
    std::vector<CVyString> labelList(labels.begin(), labels.end());
    CVyCustBlockParameterPreviewInputTrackerImpl tracker(db, utils, points, labelList, base, document);
    const int r = utils->SpecifyParameterPoint(document, &tracker, points);
    if (r != kNormal)
      return r;
  }

  const OdDbObjectId created = utils->CreateParameterEntity(points, block);
  if (created.isNull())
    return kError;
  // Takes the new entity out of the drawing again if the dialogue fails or is cancelled after
  // creation. Errors are swallowed so that the caller can still return its own result code.
  auto eraseCreated = [&]() {
    try {
      if (OdDbObjectPtr object = created.openObject(OdDb::kForWrite))
        object->erase(true);
    } catch (const OdError&) {
    }
  };
  // Labels are written in a separate step, and the entity is closed before the grip question, so
  // nothing is held open for writing while the user is being asked.
  try {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(created.openObject(OdDb::kForWrite).get());
    if (entity.isNull()) {
      eraseCreated();
      return kError;
    }
    for (unsigned i = 0; i < infos; ++i)
      utils->SetLabelName(entity, i, labels[i]);
  } catch (const OdError&) {
    eraseCreated();
    return kError;
  }

  // The caller's count wins. Otherwise this is one grip per further definition point, or one if
  // there are none; that default stands only if the element allows no grips, since the question
  // below replaces it.
  unsigned grips = gripCount ? *gripCount : (n ? n : 1);
  const unsigned maximum = utils->GetMaxGripCount();
  if (!gripCount && maximum) {
    // The choices depend on the maximum: 1 offers 0 and 1; 2 or 3 offers 0, 1 and 2; from 4 up, 4
    // is added. The last and largest choice is the default.
    CVyKeywordArray counts;
    counts.push_back(CVyString(L"_0"), CVyString(L"0"));
    counts.push_back(CVyString(L"_1"), CVyString(L"1"));
    if (maximum > 1)
      counts.push_back(CVyString(L"_2"), CVyString(L"2"));
    if (maximum > 3)
      counts.push_back(CVyString(L"_4"), CVyString(L"4"));
    input.Initget(0, counts);
    const int last = counts.size() - 1;
    const CVyString shown = counts.local(last);
    const CVyString line = input.GetPromptKeyword(tr("Specify grip count"), &shown);
    CVyString answer;
    const int r = input.GetKeyword(line, counts.global(last), answer);
    if (r != kNormal && r != kKeyword) {
      eraseCreated();
      return r;
    }
    if (r == kKeyword)
      answer = input.GetUserInput();
    // Answers are matched by global name. Whatever is not _1, _2 or _4 counts as no grips.
    grips = answer == CVyString(L"_1") ? 1 : answer == CVyString(L"_2") ? 2 : answer == CVyString(L"_4") ? 4 : 0;
  }

  try {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(created.openObject(OdDb::kForWrite).get());
    if (entity.isNull())
      return kError;
    OdDbObjectIdArray children;
    // Receives the grip count settled above. The new child ids are collected in a local array and
    // not used further here.
    utils->CreateChildEntities(entity, block, grips, children);
    for (unsigned i = 0; i < infos; ++i) {
      const OdArray<double>& values = valueSets[i].second;
      // Only a complete increment of three numbers is applied. Minimum 0, no maximum and step 5
      // are passed as 0, a null pointer and 5. For kind 0 nothing is applied.
      if (valueSets[i].first == 2 && values.size() == 3) {
        const bool noMaximum = values[1] != values[1];
        utils->ApplyValueInfoIncrement(entity, i, values[0], noMaximum ? nullptr : &values[1], values[2]);
      } else if (valueSets[i].first == 1) {
        utils->ApplyValueInfoList(entity, i, values);
      }
      utils->SetLabelDescription(entity, i, descriptions[i]);
    }
    if (utils->IsBaseUseful())
      utils->SetBase(entity, base);
    utils->SetName(entity, name);
    utils->SetPropertiesVisible(entity, palette);
    utils->SetChain(entity, chain);
  } catch (const OdError&) {
    return kError;
  }
  // Set last, so a caller sees a new id only if every setting was written.
  parameterEntityId = created;
  return kNormal;
}

// Fills one record per selection set the activity needs: the chosen ids, the kind of area (0 none,
// 1 rectangle, 2 polygon) and the area's points. With modify the records passed in serve as
// present values and can be kept; without it the kinds are reset. With skip the list is only sized
// and nothing is asked.
int CVyCommandBBase::CreateActionSelectionSet(
  CVyCommandContext* context, OdRxClass* actionClass, const OdDbObjectId& parameterEntityId,
  OdArray<std::pair<OdDbObjectIdArray, std::pair<OdUInt32, OdArray<OdGePoint3d>>>>& list, bool skip, bool modify)
{
  OdSmartPtr<CVyCustBlockActionUtilsPE> utils = actionUtils(actionClass);
  if (utils.isNull())
    return kError;
  const unsigned n = utils->GetRequiredSelectionSetCount();
  // Sized before the early return, so even a skipped dialogue leaves the caller one record for
  // each required set.
  list.resize(n);
  if (!modify)
    for (unsigned i = 0; i < n; ++i)
      list[i].second.first = 0;
  if (n < 1 || skip)
    return kNormal;
  CVyDocument* document = documentOf(context);
  CVyCustBlockInput input(document);
  Asker ask(document);
  if (!input.IsValid() || !ask.io)
    return kError;

  for (unsigned i = 0; i < n; ++i) {
    auto& record = list[i];
    if (utils->IsAreaRequired(i)) {
      // The present area is copied first, because the new one is built in local variables and
      // written to the record only when it is complete. Leaving halfway keeps the old area.
      const OdUInt32 presentMode = record.second.first;
      const OdArray<OdGePoint3d> presentPoints = record.second.second;
      OdUInt32 mode = 1;
      OdArray<OdGePoint3d> area;
      CVyKeywordArray polygonKeyword;
      polygonKeyword.push_back(CVyString(L"_CPolygon"), tr("CPolygon"));
      input.Initget(0, polygonKeyword);
      ask.Keywords(polygonKeyword);
      OdGePoint3d corner;
      const int r = ask.Point(input.GetPromptKeyword(utils->GetPromptForSelectionSetArea(i, 0, false), nullptr),
                              nullptr, corner);
      if (r == kNormal) {
        // The first corner is put into the area before the preview is built, so that the preview
        // has a fixed corner to draw from while the second is asked. Only a normal second answer
        // completes the rectangle.
        area.append(corner);
        CVyCustBlockParameterRectPreview preview(document, area, true);
        input.Initget(0);
        ask.Keywords();
        OdGePoint3d second;
        const int s =
          ask.Point(input.GetPrompt(utils->GetPromptForSelectionSetArea(i, 1, false)), preview.GetTracker(), second);
        if (s != kNormal)
          return s;
        // A rectangle is stored as its two picked corners in the order of picking, not sorted into
        // minimum and maximum.
        area.append(second);
      } else if ((r == kKeyword || r == kNone) && modify && ask.Answer().isEmpty()) {
        // With modify, an empty answer keeps the present area, of whichever kind it is. Without
        // modify the same answer falls to the next branch and starts a polygon.
        mode = presentMode;
        area = presentPoints;
      } else if (r == kKeyword || r == kNone) {
        mode = 2;
        for (;;) {
          // Built anew each round from the current vertices, so an added or removed vertex shows
          // in the next preview. Undo is offered only once there is a vertex to take back.
          CVyCustBlockParameterRectPreview preview(document, area, false);
          CVyKeywordArray undo;
          if (!area.isEmpty())
            undo.push_back(CVyString(L"_Undo"), tr("Undo"));
          input.Initget(0, undo);
          ask.Keywords(undo);
          OdGePoint3d vertex;
          const int v = ask.Point(
            input.GetPromptKeyword(utils->GetPromptForSelectionSetArea(i, area.size(), true), nullptr),
            preview.GetTracker(), vertex);
          if (v == kNormal) {
            area.append(vertex);
            continue;
          }
          if (v == kKeyword || v == kNone) {
            // An empty answer ends the polygon only from three vertices up, since fewer enclose no
            // area.
            if (ask.Answer().isEmpty() && area.size() > 2)
              break;
            if (!area.isEmpty())
              area.removeLast();
            continue;
          }
          return v;
        }
      } else {
        return r;
      }
      record.second.first = mode;
      record.second.second = area;
    } else {
      // A set without an area is marked 0, which also clears a kind left over from a modified
      // record.
      record.second.first = 0;
    }

    // Declared outside the loop below so that the area's preview lasts through every attempt at
    // the selection. The flag tells a rectangle from a polygon.
    CVyCustBlockParameterRectPreview frame(document, record.second.second, record.second.first == 1);
    for (;;) {
      // Each attempt starts with a new set, so the picks of a rejected attempt do not carry over.
      // With modify it is filled again from the record, which has not been changed yet.
      CVySelectionSetImplPrivate set(document, false, true);
      set.SetDatabase(databaseOf(document));
      set.SetSpaceId(EditedBlockId(document));
      if (modify) {
        std::vector<OdDbObjectId> present(record.first.begin(), record.first.end());
        set.Append(present);
      }
      CVyString addPrompt, removePrompt;
      // Only a modified selection can have entities to take away, so only then are a remove prompt
      // and the Add and Remove keywords prepared. For a new selection the remove prompt stays
      // empty.
      if (modify) {
        CVyKeywordArray remove;
        remove.push_back(CVyString(L"_Remove"), tr("Remove"));
        input.Initget(0, remove);
        addPrompt = input.GetPrompt(utils->GetPromptForSelectionSet(i));
        CVyKeywordArray add;
        add.push_back(CVyString(L"_Add"), tr("Add"));
        input.Initget(0, add);
        removePrompt = input.GetPrompt(tr("Specify entities to remove from activity selection"));
      } else {
        input.Initget(0);
        addPrompt = input.GetPrompt(utils->GetPromptForSelectionSet(i));
      }
      // The keywords set above belong to the prompts. The document's own input is cleared so that
      // none from the area questions remain.
      ask.Keywords();
      std::vector<OdGePoint3d> none;
      const int r = ask.io->SelectInto(set, 1, 0x7F1FF, addPrompt, removePrompt, nullptr, none, false, 121);
      if (r != kNormal && r != kNone)
        return r == 0 ? kError : r;
      OdDbObjectIdArray ids;
      bool dropped = false;
      for (const OdDbObjectId& id : set.GetIds()) {
        // The element itself is never part of its activity's selection.
        if (!dropped && id == parameterEntityId) {
          dropped = true;
          continue;
        }
        ids.append(id);
      }
      // An activity with a single set must act on something, so an empty result asks again. This
      // includes the case where the only pick was the element itself, which was just filtered out.
      // With two or more sets each of them may be empty.
      if (n <= 1 && ids.isEmpty())
        continue;
      record.first = ids;
      break;
    }
  }
  return kNormal;
}

// Creates an activity for an existing element: settles the element point, asks for the selection
// sets, creates the activity, asks for distances if it is a pattern, and finally adds the entity
// that shows it. Until the activity exists, failures simply return; after that they go through the
// fail helper. A given pointIndex replaces the question for the point, and skip leaves out the
// selections and the lookup dialog.
int CVyCommandBBase::CreateAction(CVyCommandContext* context, OdRxClass* actionClass,
                                  const OdDbObjectId& parameterEntityId, bool skip, const unsigned* pointIndex)
{
  OdSmartPtr<CVyCustBlockActionUtilsPE> utils = actionUtils(actionClass);
  CVyDocument* document = documentOf(context);
  OdDbDatabase* db = databaseOf(document);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  if (utils.isNull() || !db || !service)
    return kError;
  try {
    if (service->GetStorage(db, OdDb::kForWrite, false).isNull())
      return kError;
  } catch (const OdError&) {
    return kError;
  }
  CVyCustBlockInput input(document);
  Asker ask(document);
  if (!input.IsValid() || !ask.io)
    return kError;

  // Index 0 stays in force if the activity needs no point, or if the element has fewer than two
  // definition points and so offers no choice.
  unsigned index = 0;
  std::unique_ptr<CVyCustBlockParameterPointPreviewTracker> marker;
  if (utils->IsParameterPointRequired()) {
    if (pointIndex) {
      index = *pointIndex;
    } else {
      CVyDbCustBlockParameterEntityPtr parameter;
      try {
        parameter = CVyDbCustBlockParameterEntity::cast(parameterEntityId.openObject().get());
      } catch (const OdError&) {
      }
      OdSmartPtr<CVyCustBlockParameterUtilsPE> element =
        parameter.isNull() ? OdSmartPtr<CVyCustBlockParameterUtilsPE>()
                           : CVyCustBlockParameterUtilsPE::cast(CVyCustBlockElementUtilsPE::Of(parameter).get());
      if (parameter.isNull() || element.isNull())
        return kError;
      if (element->GetRequiredDefinitionPointCount() >= 2) {
        // The points are copied and the entity closed before the user is asked, so it is not held
        // open during the question.
        const OdArray<OdGePoint3d> definition = parameter->GetDefinitionPoints();
        parameter.release();
        CVyCustBlockParameterPointPreviewInputTracker tracker(definition, document);
        CVyKeywordArray keywords;
        // Maps a keyword's position to its definition point, as points without a keyword are left
        // out. If only points 0 and 2 have keywords this holds 0 and 2, and the second keyword
        // means point 2.
        std::vector<unsigned> keywordPoint;
        for (unsigned i = 0; i < definition.size(); ++i) {
          const auto pair = element->GetKeywordForPoint(i);
          if (!pair.first.isEmpty() && !pair.second.isEmpty()) {
            keywords.push_back(pair.first, pair.second);
            keywordPoint.push_back(i);
          }
        }
        input.Initget(0, keywords);
        ask.Keywords(keywords);
        const CVyString question = utils->GetPromptForParameterPoint();
        // With two or more keywords the second is the default, with one the first. With none there
        // is no default to show and the prompt is a plain one.
        const int defaultKeyword = keywords.size() >= 2 ? 1 : 0;
        CVyString line;
        if (keywords.empty()) {
          line = input.GetPrompt(question);
        } else {
          const CVyString shown = firstWord(keywords.local(defaultKeyword));
          line = input.GetPromptKeyword(question, &shown);
        }
        OdGePoint3d picked;
        const int r = ask.Point(line, &tracker, picked);
        if (r == kNormal) {
          // A pick need not hit a point exactly: the closest definition point is taken.
          index = nearestIndex(definition, picked);
        } else if (r == kKeyword || r == kNone) {
          const CVyString answer = ask.Answer();
          // Starts from the default, so Enter or an answer that names no keyword takes the point
          // shown in the prompt.
          unsigned chosen = keywordPoint.empty() ? 0 : keywordPoint[static_cast<unsigned>(defaultKeyword)];
          bool named = false;
          for (int k = 0; k < keywords.size(); ++k)
            if (!answer.isEmpty() && keywords.global(k).equalNoCase(answer)) {
              chosen = keywordPoint[static_cast<unsigned>(k)];
              named = true;
            }
          if (r == kNone && !named && keywords.empty())
            chosen = 0;
          // Looking the point up by position gives the lowest index among coincident points. If
          // points 0 and 2 lie in the same place, choosing 2 gives 0, the same as picking there
          // with the cursor.
          index = chosen < definition.size() ? nearestIndex(definition, definition[chosen]) : 0;
        } else {
          return r;
        }
        // Kept beyond this block so that the chosen point stays marked during the selection
        // questions. It is taken down right after them, whatever their result.
        if (index < definition.size())
          marker.reset(new CVyCustBlockParameterPointPreviewTracker(document, definition[index]));
      }
    }
  }

  CVyCustBlockActionUtilsPE::ActionInputData data;
  data.parameterEntityId = parameterEntityId;
  data.parameterPointIndex = index;
  // Asked before the activity is created, so a cancel here leaves nothing in the graph to undo.
  const int sets = CreateActionSelectionSet(context, actionClass, parameterEntityId, data.selectionSets, skip, false);
  marker.reset();
  if (sets != kNormal)
    return sets;

  CVyCustBlockActionUtilsPE::ActionPtr created = utils->CreateAction(&data);
  if (created.isNull())
    return kError;
  int elementId = 0;
  bool pattern = false, lookup = false;
  try {
    // The id and the two kinds are read now because the pointer is released next. From there on
    // the element is reached only by id through its graph, and no pointer to it is held open
    // during the distance questions.
    elementId = created->GetElementId();
    pattern = created->isKindOf(CVyCustBlockArrayAction::desc());
    lookup = created->isKindOf(CVyCustBlockLookupAction::desc());
  } catch (const OdError&) {
    return kError;
  }
  created.release();
  const OdDbObjectId block = EditedBlockId(document);
  OdDbObjectId graphId;
  try {
    // The graph comes from the element's entity. If that cannot be read, graphId stays null and
    // the later steps fail for want of a graph.
    if (CVyDbCustBlockEntityPtr parameter = CVyDbCustBlockEntity::cast(parameterEntityId.openObject().get()))
      graphId = parameter->GetAssociatedGraph();
  } catch (const OdError&) {
  }
  // Opens the graph for as short a time as each step needs. Errors become a null pointer, which
  // every caller tests.
  auto openGraph = [&](OdDb::OpenMode mode) {
    try {
      return CVyDbCustBlockGraph::cast(graphId.openObject(mode).get());
    } catch (const OdError&) {
      return CVyDbCustBlockGraphPtr();
    }
  };
  // The element stays only with its authoring entity: on any later failure it leaves the graph.
  auto fail = [&](int result) {
    // Opens the graph for writing, so callers must first release their own pointers to the graph
    // and its nodes. With one still open the graph could not be opened here and the activity would
    // stay behind.
    CVyDbCustBlockGraphPtr graph = openGraph(OdDb::kForWrite);
    if (!graph.isNull())
      graph->RemoveNode(elementId);
    return result;
  };

  if (pattern) {
    bool xy = false;
    // How far the element runs along the columns and along the rows: the pattern fills it.
    double columnLength = 0.0, rowLength = 0.0;
    try {
      CVyDbCustBlockParameterEntityPtr parameter =
        CVyDbCustBlockParameterEntity::cast(parameterEntityId.openObject().get());
      if (parameter.isNull())
        return fail(kError);
      xy = parameter->isKindOf(CVyDbCustBlockXYParameterEntity::desc());
      const OdArray<OdGePoint3d> points = parameter->GetDefinitionPoints();
      // For an XY element the columns run from point 0 to point 2 and the rows from point 0 to
      // point 3. Other elements have only the length between their first two points. With too few
      // points the length stays 0 and the check on the number of copies never refuses.
      if (xy && points.size() >= 4) {
        columnLength = points[0].distanceTo(points[2]);
        rowLength = points[0].distanceTo(points[3]);
      } else if (!xy && points.size() >= 2) {
        columnLength = points[0].distanceTo(points[1]);
      }
    } catch (const OdError&) {
      return fail(kError);
    }
    input.Initget(0);
    ask.Keywords();
    // Asks until the distance is usable or the user leaves. Enter without a default is not a
    // normal answer, so the caller gives up the activity and removes it.
    auto distance = [&](const char* prompt, const double* defaultValue, double length, double& value) -> int {
      for (;;) {
        const int r = input.GetDist(input.GetPrompt(tr(prompt)), defaultValue, value);
        if (r != kNormal)
          return r;
        // Written as a negated comparison so that NaN is refused too. The small bound also keeps
        // the division below from running towards infinity.
        if (!(value > 1e-10)) {
          input.Write(tr("Specify a value greater than zero."));
          continue;
        }
        // More copies than a pattern lays out would be cut off at the cap without a word.
        if (std::isfinite(length) && length / value > CVyCustBlockArrayAction::kMaxCopies) {
          input.Write(
            CVyString(QCoreApplication::translate(
                        kContext, "At this distance the pattern would need more than %1 copies; specify "
                                  "at least %2.")
                        .arg(CVyCustBlockArrayAction::kMaxCopies)
                        .arg(length / CVyCustBlockArrayAction::kMaxCopies, 0, 'g', 6)));
          continue;
        }
        return kNormal;
      }
    };
    double columns = 0.0, rows = 0.0;
    int r = distance("Specify the distance between columns", nullptr, columnLength, columns);
    // Rows are asked only for an XY element, with the column distance just given as the default.
    if (r == kNormal && xy)
      r = distance("Specify the distance between rows", &columns, rowLength, rows);
    if (r != kNormal)
      return fail(r);
    CVyDbCustBlockGraphPtr graph = openGraph(OdDb::kForWrite);
    CVyCustBlockArrayActionPtr array =
      graph.isNull() ? CVyCustBlockArrayActionPtr() : CVyCustBlockArrayAction::cast(graph->GetNode(elementId).get());
    if (array.isNull()) {
      // The node is released before the graph, and both before fail, which has to open the graph
      // for writing.
      array.release();
      graph.release();
      return fail(kError);
    }
    array->SetColumnDistance(columns);
    if (xy)
      array->SetRowDistance(rows);
  }

  OdDbObjectId entityId;
  // The graph is opened again, for reading this time; the write access of the pattern step ended
  // with its block. If something here throws, the local pointers are already closed when the
  // handler calls fail, so the removal can open the graph.
  try {
    CVyDbCustBlockGraphPtr graph = openGraph(OdDb::kForRead);
    CVyCustBlockElementUtilsPE::ElementPtr element =
      graph.isNull() ? CVyCustBlockElementUtilsPE::ElementPtr() : graph->GetNode(elementId);
    CVyCustBlockElementUtilsPE::EntityPtr entity;
    if (element.isNull() || !CVyCustBlockElementUtilsPE::CreateEntityFromElement(element, entity) || entity.isNull()) {
      element.release();
      graph.release();
      return fail(kError);
    }
    utils->UpdateEntityFromElement(element, entity);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    if (record.isNull()) {
      element.release();
      graph.release();
      return fail(kError);
    }
    // The current layer, colour and linetype, as every entity drawn in the editor gets them.
    entity->setDatabaseDefaults(record->database());
    // Adds the entity to the edited block and gives it its id. The update from the element is then
    // run a second time, now that the entity belongs to the drawing.
    entityId = record->appendOdDbEntity(entity);
    utils->UpdateEntityFromElement(element, entity);
  } catch (const OdError&) {
    return fail(kError);
  }
  // The activity is complete by now, so the dialog's result is ignored and cannot undo it.
  if (lookup && !skip)
    ShowLookupDialog(context, parameterEntityId, entityId);
  return kNormal;
}

// Opens the lookup dialog for an element and, if it can be opened, its activity's entity. It
// returns kNormal on every path, including errors and elements that are not lookups, so callers
// cannot tell from the result whether a dialog was shown.
int CVyCommandBBase::ShowLookupDialog(CVyCommandContext* context, const OdDbObjectId& parameterEntityId,
                                      const OdDbObjectId& actionEntityId)
{
  try {
    CVyDbCustBlockEntityPtr parameter = CVyDbCustBlockEntity::cast(parameterEntityId.openObject().get());
    if (parameter.isNull())
      return kNormal;
    OdDbObjectIdArray entities;
    // The element's entity comes first and the activity's second. The activity is left out if its
    // id does not open as a custom block entity.
    entities.append(parameterEntityId);
    if (CVyDbCustBlockEntityPtr action = CVyDbCustBlockEntity::cast(actionEntityId.openObject().get()))
      entities.append(actionEntityId);
    CVyDbCustBlockGraphPtr graph = GetGraph(context, OdDb::kForWrite, false);
    // Falls back to finding the graph through the drawing's storage if the command itself has none
    // to give.
    if (graph.isNull())
      graph = graphOfBlock(databaseOf(documentOf(context)), EditedBlockId(documentOf(context)), OdDb::kForWrite);
    if (graph.isNull())
      return kNormal;
    CVyCustBlockElementPtr node = graph->GetNode(parameter->GetAssociatedElement());
    if (node.isNull() || !node->isKindOf(CVyCustBlockLookupParameter::desc()) || !s_lookupRunner)
      return kNormal;
    // The ids are read while the objects are open. Then node, graph and element are released, in
    // that order, so that the runner can open them itself, for writing too.
    const OdDbObjectId graphId = graph->objectId();
    const int elementId = node->GetElementId();
    node.release();
    graph.release();
    parameter.release();
    s_lookupRunner(documentOf(context), graphId, entities, elementId);
  } catch (const OdError&) {
  }
  return kNormal;
}
