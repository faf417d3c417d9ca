#pragma once

// The "Convert Block" dialog: which dynamic block to convert, in place or into a copy under a
// new name, which of its references show the result, whether they are reset, and whether the
// result opens in the block editor. exec answers 0 (cancelled or closed), 1 (accepted), 2 (pick
// a block in the drawing) or 3 (select references in the drawing). Closing it or Escape converts
// nothing; the replace, all-references and reset choices carry over to the next dialog of the run.
// "Open in Block Editor" asks the kernel's CVyBlockEditorUtils, which no module provides yet, so
// the box has no effect for now.
#include "DbObjectId.h"
#include "OdArray.h"
#include "Blockconvert/Converters/VyElementConverter.h"
#include "cvydialog.h"
#include "cvystring.h"

class CVyDlgBConvertImpl;
class OdDbDatabase;

class BLOCKCONVERT_EXPORT CVyDlgBConvert : public CVyDialog
{
  Q_OBJECT

public:
  enum
  {
    kPickBlock = 2,
    kPickReferences = 3
  };

  CVyDlgBConvert(OdDbDatabase* database, const OdDbObjectId& preselected, QWidget* parent = nullptr);
  ~CVyDlgBConvert() override;

  int exec() override;
  int GetHelpId() const override { return 1377; }

  OdDbObjectId GetBlockId() const;
  const OdArray<OdDbObjectId>& GetBlockRefIds() const;
  bool IsReplace() const;
  bool HasEditorRequest() const;
  bool IsAll() const;
  bool HasResetRequest() const;
  CVyString GetNewName() const;
  CVyString GetSourceName() const;
  void SetBlockId(const OdDbObjectId& blockId);
  void SetBlockRefIds(const OdArray<OdDbObjectId>& ids);
  void SetAll(bool all);

  // base + suffix, or with " (2)", " (3)" ... added, the first the drawing has no block of.
  static CVyString GetCopyName(OdDbDatabase* database, const CVyString& base, const CVyString& suffix);
  // The choices the next dialog of this run starts with.
  static void ResetRememberedChoices();

public slots:
  void accept() override;
  void OnBlockChanged();
  void OnReplaceToggled();
  void OnNewBlockNameChanged();
  void OnAllToggled();
  void OnSelectBlock();
  void OnSelectBlockInstance();

private:
  void UpdateLabel();
  void UpdatePreview();

  CVyDlgBConvertImpl* m_impl;
};
