#pragma once

// Stairs: the width and how the flight ends, the calculator's values (height, run length, risers
// and the tread and riser that follow from them) and the creator that gives the stair its shape.
#include "AECDbEntity.h"
#include "DbObject.h"
#include "Ge/GePoint2d.h"

class AEC_EXPORT AECStairCalculatorData : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECStairCalculatorData);

public:
  double GetHeight() const { return m_height; }
  void SetHeight(double height) { m_height = height; }
  double GetLength() const { return m_length; }
  void SetLength(double length) { m_length = length; }
  int GetRiserCount() const { return m_risers; }
  void SetRiserCount(int risers) { m_risers = risers; }
  // Height over risers and length over treads (one fewer than risers); 0 without risers.
  double GetRiserHeight() const;
  double GetTreadDepth() const;
  // The riser height and the tread as the calculator's rule gives them: with the rule that
  // fixes the tread (kTreadFixed) the tread is the one stored and the run follows from it.
  double GetRiser() const { return GetRiserHeight(); }
  double GetTread() const;
  void SetTread(double tread) { m_tread = tread; }
  double StoredTread() const { return m_tread; }
  double GetNosing() const { return m_nosing; }
  void SetNosing(double nosing) { m_nosing = nosing; }
  double GetNosingLength() const { return m_nosing; }
  double GetLandingThickness() const { return m_landingThickness; }
  void SetLandingThickness(double thickness) { m_landingThickness = thickness; }
  double GetTreadThickness() const { return m_treadThickness; }
  void SetTreadThickness(double thickness) { m_treadThickness = thickness; }
  double GetRiserThickness() const { return m_riserThickness; }
  void SetRiserThickness(double thickness) { m_riserThickness = thickness; }
  enum Type
  {
    kRiserHeightFixed = 1,
    kTreadFixed = 4
  };
  int GetCalculatorType() const { return m_type; }
  void SetCalculatorType(int type) { m_type = type; }
  void SetType(int type) { m_type = type; }
  int GetType() const { return m_type; }

private:
  double m_height = 0.0;
  double m_length = 0.0;
  int m_risers = 0;
  double m_nosing = 0.0;
  double m_treadThickness = 0.0;
  double m_riserThickness = 0.0;
  int m_type = 0;
  double m_tread = 0.0;
  double m_landingThickness = 0.0;
};
typedef OdSmartPtr<AECStairCalculatorData> AECStairCalculatorDataPtr;

class AEC_EXPORT AECStairCreator : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECStairCreator);

public:
  enum Kind
  {
    kStraight = 100,
    kUShaped = 600
  };
  virtual int GetKind() const { return kStraight; }
  double GetBaseWidth() const { return m_baseWidth; }
  void SetBaseWidth(double width) { m_baseWidth = width; }

private:
  double m_baseWidth = 0.0;
};
typedef OdSmartPtr<AECStairCreator> AECStairCreatorPtr;

class AEC_EXPORT AECStairCreatorUShaped : public AECStairCreator
{
  ODRX_DECLARE_MEMBERS(AECStairCreatorUShaped);

public:
  enum Turn
  {
    kHalfLanding = 2,
    kQuarterLandings = 4
  };
  int GetKind() const override { return kUShaped; }
  int GetTurn() const { return m_turn; }
  int GetTurnType() const { return m_turn; }
  // Only the two turns are kept; anything else answers eInvalidInput.
  OdResult SetTurn(int turn);
  OdGePoint3d GetStartPoint() const { return m_start; }
  OdGePoint3d GetEndPoint() const { return m_end; }
  void SetEndPoints(const OdGePoint3d& start, const OdGePoint3d& end);
  void SetEndPoint(const OdGePoint2d& end) { m_end = OdGePoint3d(end.x, end.y, m_end.z); }

private:
  int m_turn = kHalfLanding;
  OdGePoint3d m_start;
  OdGePoint3d m_end;
};
typedef OdSmartPtr<AECStairCreatorUShaped> AECStairCreatorUShapedPtr;

class AEC_EXPORT AECDbStair : public AECDbGeo
{
  ODRX_DECLARE_MEMBERS(AECDbStair);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  std::vector<OdGePoint3d> GetPlanOutline() const override;

  enum Terminate
  {
    kTerminateRiser = 0,
    kTerminateTread = 1,
    kTerminateLanding = 2
  };
  double GetWidth() const { return m_width; }
  void SetWidth(double width);
  int GetTerminate() const { return m_terminate; }
  void SetTerminate(int terminate);
  int GetTerminateWith() const { return m_terminate; }
  void SetTerminateWith(int terminate) { SetTerminate(terminate); }
  // Never null: a stair always has a calculator and a creator.
  // The calculator's nosing and thicknesses follow the stair's style when it has one.
  AECStairCalculatorDataPtr GetCalculatorData() const;
  AECStairCreatorPtr GetCreator() const { return m_creator; }
  AECStairCreatorPtr GetStairCreator() const { return m_creator; }
  void SetCreator(const AECStairCreatorPtr& creator);

  AECDbStair();

private:
  double m_width = 0.0;
  int m_terminate = kTerminateRiser;
  AECStairCalculatorDataPtr m_calculator;
  AECStairCreatorPtr m_creator;
};
typedef OdSmartPtr<AECDbStair> AECDbStairPtr;

// What stairs of one style share: the nosing, the thicknesses of treads, risers and landings,
// the landing length and whether risers and treads are drawn.
class AEC_EXPORT AECDbStairStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbStairStyle);
  AEC_DECLARE_FILED

  OdString GetName() const { return m_name; }
  void SetName(const OdString& name);
  double GetNosingLength() const { return m_nosing; }
  void SetNosingLength(double value);
  double GetTreadThickness() const { return m_tread; }
  void SetTreadThickness(double value);
  double GetRiserThickness() const { return m_riser; }
  void SetRiserThickness(double value);
  double GetLandingThickness() const { return m_landing; }
  void SetLandingThickness(double value);
  double GetLandingLength() const { return m_landingLength; }
  void SetLandingLength(double value);
  bool IsDisplayRisers() const { return m_risers; }
  void SetIsDisplayRisers(bool on);
  bool IsDisplayTreads() const { return m_treads; }
  void SetIsDisplayTreads(bool on);

private:
  OdString m_name;
  double m_nosing = 25.0;
  double m_tread = 25.0;
  double m_riser = 25.0;
  double m_landing = 200.0;
  double m_landingLength = 1000.0;
  bool m_risers = true;
  bool m_treads = true;
};
typedef OdSmartPtr<AECDbStairStyle> AECDbStairStylePtr;
