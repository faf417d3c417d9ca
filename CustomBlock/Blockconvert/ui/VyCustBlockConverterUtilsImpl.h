#pragma once

// The converter's service to the rest of the program: whether a block needs converting, the
// conversion in place without questions, the removal of a block's dynamic-block data, and the
// listing, picking and naming of blocks that the conversion commands and their dialog share.
// Constructing it makes it the one CVyCustBlockConverterUtils::Get() answers; destroying it ends that.
#include <functional>
#include <map>

#include "DbObjectId.h"
#include "OdArray.h"
#include "Blockconvert/Converters/VyElementConverter.h"
#include "cvycustblockutils.h"
#include "cvystring.h"

class CVyCommandContext;
class CVyDocument;
class OdDbDatabase;
class OdEdCommandContext;
class QWidget;

namespace VyConverterMessages
{
// The parent of the conversion's dialogs and boxes: the main window; null without one.
QWidget* Parent();
} // namespace VyConverterMessages

class BLOCKCONVERT_EXPORT CVyCustBlockConverterUtilsImpl : public CVyCustBlockConverterUtils
{
public:
  // Where messages go: one line each (the command line, or a test's list).
  using Writer = std::function<void(const CVyString&)>;
  using Catalogue = std::map<CVyString, OdDbObjectId>;

  CVyCustBlockConverterUtilsImpl() = default;
  ~CVyCustBlockConverterUtilsImpl() override = default;

  static CVyCustBlockConverterUtilsImpl* Get();

  // The question before a dynamic block is edited in place: closing the box is Cancel.
  int InvokeConverterMessageBox(CVyDocument* document, const OdDbObjectId& blockId) override;
  int InteractiveConvertion(CVyDocument* document, const OdDbObjectId& preselected,
                            OdDbObjectId* newBlockId) override;
  int InteractiveGUIConvertion(CVyDocument* document, const OdDbObjectId& preselected,
                               OdDbObjectId* newBlockId) override;
  bool NeedConversion(const OdDbObjectId& blockId) override;
  void FastConvertion(CVyDocument* document, const OdDbObjectId& blockId) override;
  // The conversion in place; answers the number of rejected elements.
  unsigned FastConvert(CVyDocument* document, const OdDbObjectId& blockId);
  // Drops the dynamic-block data of a definition (with all its representations) or of one
  // representation, and points their references at the definition.
  void ResetDynBlockAndRemoveCustomization(const OdDbObjectId& blockId) override;

  // The dynamic block definition behind an id (a representation answers its definition), or
  // null; name, when given, is emptied and filled only when an id is answered.
  OdDbObjectId CheckBlockId(const OdDbObjectId& blockId, CVyString* name, bool allowAnonymous,
                            bool allowCustomized) const;
  // The dynamic block definition a block reference shows, or null.
  OdDbObjectId CheckBlockRefId(const OdDbObjectId& objectId, CVyString* name) const;
  // Name to id of every non-anonymous, non-layout block (all) or of the convertible ones.
  Catalogue CollectBlocks(OdDbDatabase* database, bool allBlocks) const;
  // The catalogue's lines as the command line shows them: the header first.
  std::vector<CVyString> ListBlockLines(OdDbDatabase* database, bool allBlocks) const;
  void ListBlocks(CVyCommandContext* context, bool allBlocks) const;
  // Whether the drawing has a block of that name.
  bool HasBlock(OdDbDatabase* database, const CVyString& name) const;
  // Checks a block name as the conversion takes it: name becomes the name as the drawing keeps
  // it when a block of it exists (found gets its id). Without anyBlock only a convertible block's
  // name is valid. A failure goes to messages when given, else to error when given.
  bool ValidateBlockName(OdDbDatabase* database, bool anyBlock, CVyString& name, OdDbObjectId* found,
                         const OdDbObjectId& sourceId, const Writer* messages, CVyString* error) const;
  // The references of the representations first, then those of the definition.
  OdArray<OdDbObjectId> GetBlockRefIds(const OdDbObjectId& blockId) const;
  // The convertible block of the one pre-selected reference, or null; the pre-selection is
  // cleared either way.
  OdDbObjectId GetBlockPreSelection(OdEdCommandContext* context, CVyString* name) const;
  // A pick of one reference of a convertible block, asked again until one is picked: 5100, or
  // the code that ended the pick (-5002 for a cancel).
  int SpecifyBlockInstance(OdEdCommandContext* context, OdDbObjectId& blockId, CVyString& name) const;
  // A selection of references of the block; Enter on an empty selection means all of them.
  int SpecifyBlockInstances(OdEdCommandContext* context, const OdDbObjectId& blockId,
                            OdArray<OdDbObjectId>& references, bool& all) const;

  // Whether a block that would receive a definition already shows the block named name, at any
  // depth: the copy would contain itself.
  static bool HasSelfReferences(const OdDbObjectId& blockId, const CVyString& name);
};
