#pragma once

#include <vector>

#include <memory>

#include "DbObject.h"

namespace oddbdxf
{
struct FileGroups;
}

class OdDbField;

// What an evaluator hands back: the value text and how the evaluation went.
class ODSDK_EXPORT OdFdFieldResult
{
public:
  void setFieldValue(const OdString& value) { m_value = value; }
  OdString fieldValue() const { return m_value; }
  void setEvaluationStatus(int status, int errorCode = 0, const OdString& errorMessage = OdString())
  {
    m_status = status;
    m_errorCode = errorCode;
    m_errorMessage = errorMessage;
  }
  int evaluationStatus() const { return m_status; }
  int errorCode() const { return m_errorCode; }
  OdString errorMessage() const { return m_errorMessage; }

private:
  OdString m_value;
  int m_status = 1;
  int m_errorCode = 0;
  OdString m_errorMessage;
};

// Evaluates field codes of one kind: "%<\AcVar CLAYER>%" goes to the evaluator "AcVar", with the
// code's arguments ("CLAYER") given.
class ODSDK_EXPORT OdFdFieldEvaluator : public OdRxObject
{
public:
  virtual OdString evaluatorId() const = 0;
  // Sets the result's value and status; the status decides, the return value is not read.
  virtual void evaluate(const OdString& arguments, const OdDbField* pField, OdDbDatabase* pDb,
                        OdFdFieldResult& result) const = 0;
};
using OdFdFieldEvaluatorPtr = OdSmartPtr<OdFdFieldEvaluator>;

// The evaluators the fields look up by id; "AcVar" (system variables of the drawing) is built in.
class ODSDK_EXPORT OdFdFieldEngine
{
public:
  static OdFdFieldEngine& instance();
  // An evaluator of the same id is replaced; the previous one is returned.
  OdFdFieldEvaluatorPtr registerEvaluator(OdFdFieldEvaluator* pEvaluator);
  void unregisterEvaluator(const OdString& evaluatorId);
  OdFdFieldEvaluatorPtr findEvaluator(const OdString& evaluatorId) const;
};

// A field: text with codes that evaluate to values ("Scale %<\AcVar CANNOSCALE>%"), its last
// value, format and data. Fields live in a table cell, an attribute or on their own in the drawing.
class ODSDK_EXPORT OdDbField : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbField);

public:
  enum EvalOption
  {
    kDisable = 0,
    kOnOpen = 1,
    kOnSave = 2,
    kOnPlot = 4,
    kOnEtransmit = 8,
    kOnRegen = 16,
    kOnDemand = 32,
    kAutomatic = 63
  };
  enum EvalStatus
  {
    kNotYetEvaluated = 1,
    kSuccess = 2,
    kEvaluatorNotFound = 4,
    kSyntaxError = 8,
    kInvalidCode = 16,
    kInvalidContext = 32,
    kOtherError = 64
  };
  enum FieldCodeFlag
  {
    kFieldCode = 1,
    kEvaluatedText = 2
  };

  OdDbField();

  // The code; text without "%<" is plain text. Codes whose "%<" and ">%" do not pair raise
  // eInvalidInput and change nothing.
  void setFieldCode(const OdString& fieldCode);
  // kFieldCode: the code; kEvaluatedText: the text with each code replaced by its value.
  OdString getFieldCode(int flags = kFieldCode) const;
  // The evaluator of the first code ("AcVar"), empty for plain text.
  OdString evaluatorId() const;
  int evaluationOption() const;
  void setEvaluationOption(int option);
  OdString getFormat() const;
  void setFormat(const OdString& format);

  // Evaluates every code with the drawing given (or the field's own); with an evaluator missing
  // or failing, that code keeps its last value and the status tells. Returns eOk or eInvalidInput
  // when the evaluation option is kDisable for the context.
  OdResult evaluate(int context = kOnDemand, OdDbDatabase* pDb = nullptr);
  int evaluationStatus() const;
  int evaluationErrorCode() const;
  OdString evaluationErrorMessage() const;
  // The evaluated text (the code itself until evaluated).
  OdString getValue() const;

  // Fields nested in this one, in the drawing.
  OdUInt32 childCount() const;
  OdDbObjectId getChild(OdUInt32 index) const;
  void setChildren(const OdDbObjectIdArray& childIds);

  // Named data the evaluators keep.
  void setData(const OdString& key, const OdString& value);
  OdString getData(const OdString& key) const;
  OdUInt32 dataCount() const;

  void subOpen(OdDb::OpenMode mode) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  struct Part
  {
    bool code = false;
    OdString text; // plain text, or the code between "%<\" and ">%"
  };
  static bool parse(const OdString& code, std::vector<Part>& parts);

  OdString m_code;
  std::vector<Part> m_parts;
  std::vector<OdString> m_values; // one per code part
  OdString m_value;
  OdString m_format;
  int m_evalOption = kAutomatic;
  int m_status = kNotYetEvaluated;
  int m_errorCode = 0;
  OdString m_errorMessage;
  OdDbObjectIdArray m_children;
  std::vector<std::pair<OdString, OdString>> m_data;
  // The file's own groups of what was read, until the object is opened for write.
  std::shared_ptr<oddbdxf::FileGroups> m_fileGroups;
};

using OdDbFieldPtr = OdSmartPtr<OdDbField>;
