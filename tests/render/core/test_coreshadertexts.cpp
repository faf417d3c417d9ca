// The assembled GLSL texts of the core profile: the version rule, and every text of every fixed
// program accepted and linked stage to stage by the reference compiler (glslangValidator).
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "vyglshaderscorecode.h"

namespace
{
using namespace CoreShaderTexts;

const char* Extension(Stage stage)
{
  switch (stage) {
  case Vertex:
    return ".vert";
  case Geometry:
    return ".geom";
  case Fragment:
    return ".frag";
  }
  return ".unknown";
}

// glslangValidator has no fragment subroutines: the subroutine type and uniform are taken out
// and the uniform's call goes to the first subroutine, so that the rest of the text is checked
// (the driver link tests check the subroutines themselves).
std::string WithoutSubroutines(const std::string& text)
{
  QString source = QString::fromStdString(text);
  const QRegularExpression uniform(R"(subroutine uniform \w+ (\w+);)");
  const QRegularExpression first(R"(subroutine\(\w+\) \w+ (\w+)\(\))");
  const QString name = uniform.match(source).captured(1);
  const QString target = first.match(source).captured(1);
  if (name.isEmpty() || target.isEmpty())
    return text;
  source.remove(uniform);
  source.remove(QRegularExpression(R"(subroutine \w+ \w+\(\);)"));
  source.replace(QRegularExpression(R"(subroutine\(\w+\) )"), "");
  source.replace(QRegularExpression("\\b" + name + "\\(\\)"), target + "()");
  return source.toStdString();
}

// Runs the compiler on the stages as one program; the compiler's output on failure.
std::string Validate(const ProgramTexts& program, const QString& folder)
{
  QStringList arguments{"-l"};
  for (const StageText& stage : program.stages) {
    const QString path = folder + "/" + QString::fromStdString(program.name) + Extension(stage.stage);
    std::ofstream(path.toStdString()) << WithoutSubroutines(stage.text);
    arguments << path;
  }
  QProcess compiler;
  compiler.start(QStandardPaths::findExecutable("glslangValidator"), arguments);
  if (!compiler.waitForFinished(60000))
    return "glslangValidator did not finish";
  if (compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0)
    return {};
  return compiler.readAllStandardOutput().toStdString() + compiler.readAllStandardError().toStdString();
}

TEST(CoreShaderTexts, VersionLineFollowsTheGlslLevel)
{
  EXPECT_EQ(VersionLine(410), "#version 410\n");
  EXPECT_EQ(VersionLine(460), "#version 410\n");
  EXPECT_EQ(VersionLine(330), "#version 330\n");
  EXPECT_EQ(VersionLine(400), "#version 330\n");
}

TEST(CoreShaderTexts, EveryTextStartsWithItsVersionLine)
{
  for (int level : {330, 410})
    for (const ProgramTexts& program : FixedProgramTexts(level))
      for (const StageText& stage : program.stages)
        EXPECT_EQ(stage.text.rfind(VersionLine(level), 0), 0u) << program.name;
}

TEST(CoreShaderTexts, FourOneVariantsOnlyAtFourOne)
{
  auto names = [](int level) {
    std::set<std::string> result;
    for (const ProgramTexts& program : FixedProgramTexts(level))
      result.insert(program.name);
    return result;
  };
  EXPECT_EQ(names(330).count("GaussianBlur4_1"), 0u);
  EXPECT_EQ(names(330).count("SizedPoints4_1"), 0u);
  EXPECT_EQ(names(410).count("GaussianBlur4_1"), 1u);
  EXPECT_EQ(names(410).count("RoundedLW4_1"), 1u);
  EXPECT_EQ(names(410).count("RoundedLW3_3"), 1u);
}

TEST(CoreShaderTexts, ReferenceCompilerAcceptsEveryProgram)
{
  ASSERT_FALSE(QStandardPaths::findExecutable("glslangValidator").isEmpty())
    << "glslangValidator (package glslang-tools) is needed";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (int level : {330, 410})
    for (const ProgramTexts& program : FixedProgramTexts(level))
      EXPECT_EQ(Validate(program, folder.path()), "") << program.name << " at " << level;
  // The check itself must see a fault.
  EXPECT_NE(Validate({"Broken", {{Fragment, VersionLine(330) + "void main() { undeclared = 1.0; }\n"}}},
                     folder.path()),
            "");
}

TEST(CoreShaderTexts, ReferenceCompilerAcceptsTheLinetypePieces)
{
  // The pieces that only the linetype stages use, put together as those stages do.
  using namespace VyGLShadersCoreCode;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string geometry =
    VersionLine(330) + "layout( lines ) in;\nlayout( line_strip, max_vertices = 2 ) out;\n" + common_params +
    width_params + lt_params + z_order_func + align_func + persp_divide_func + R"(
void main()
{
  float start = 0.0;
  float end = lineWidth;
  align(start, end);
  for (int i = 0; i < 2; ++i)
  {
    fColor = vertexColor[i];
    fPatternCoord = start;
    fReverseCoord = end;
    gl_Position = projMat * perspDivide(zOrder(gl_in[i].gl_Position, vertexOrder[i])) * viewportMatrix[0][0];
    EmitVertex();
  }
  EndPrimitive();
}
)";
  EXPECT_EQ(Validate({"Pieces", {{Geometry, geometry}}}, folder.path()), "");
}
} // namespace
