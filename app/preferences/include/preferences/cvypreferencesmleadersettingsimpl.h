#pragma once

#include <QString>

#include <cstdint>

#include "cvypreferences.h"
#include "cvystring.h"

class CVySettingsImpl;

// The multileader page. A new page holds one blank as block name until it is loaded.
// Settings group "preferences_MLeaderSettings"; a key missing from the settings takes its default on Load.
class CVyPreferencesMLeaderSettingsImpl : public CVyPreferencesMLeaderSettings
{
public:
  CVyPreferencesMLeaderSettingsImpl() = default;
  ~CVyPreferencesMLeaderSettingsImpl() override = default;

  int GetLeaderOptions() const override { return m_LeaderOptions; }
  void SetLeaderOptions(const int& value) override { m_LeaderOptions = value; }
  int GetLeaderType() const override { return m_LeaderType; }
  void SetLeaderType(const int& value) override { m_LeaderType = value; }
  int GetLeaderContentType() const override { return m_LeaderContentType; }
  void SetLeaderContentType(const int& value) override { m_LeaderContentType = value; }
  int GetLeaderVertex() const override { return m_LeaderVertex; }
  void SetLeaderVertex(const int& value) override { m_LeaderVertex = value; }
  double GetLeaderStartAngle() const override { return m_LeaderStartAngle; }
  void SetLeaderStartAngle(const double& value) override { m_LeaderStartAngle = value; }
  double GetLeaderEndAngle() const override { return m_LeaderEndAngle; }
  void SetLeaderEndAngle(const double& value) override { m_LeaderEndAngle = value; }
  CVyString GetLeaderBlockName() const override { return CVyString(m_LeaderBlockName); }
  void SetLeaderBlockName(const CVyString& value) override { m_LeaderBlockName = value.toQString(); }
  bool GetLeaderLandingLine() const override { return m_LeaderLandingLine; }
  void SetLeaderLandingLine(const bool& value) override { m_LeaderLandingLine = value; }
  double GetLeaderLandingLineLength() const override { return m_LeaderLandingLineLength; }
  void SetLeaderLandingLineLength(const double& value) override { m_LeaderLandingLineLength = value; }

  // Called by the preferences container alone.
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  void Apply() {}

  static const CVyString s_GroupName;

private:
  int m_LeaderOptions = 0;
  int m_LeaderType = 0;
  int m_LeaderContentType = 0;
  int m_LeaderVertex = 2;
  double m_LeaderStartAngle = 0.0;
  double m_LeaderEndAngle = 0.0;
  QString m_LeaderBlockName = QStringLiteral(" ");
  bool m_LeaderLandingLine = true;
  double m_LeaderLandingLineLength = 8.0;
};
