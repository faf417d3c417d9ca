// Data extraction of plain entities' geometry in a batch run of the program: the Length of a line,
// the Radius of a circle and the Area of a hatch, as the property rows give them, written to the CSV
// file that -EXTRACTDATA's settings name; the values come in the drawing's units.
#include <QFile>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DataextractGeometryRun : public ProgramRunTest
{
protected:
  QByteArray path(const char* name) const { return file(QString::fromLatin1(name)).toUtf8(); }

  static QByteArray object(const char* name)
  {
    return QByteArray("      <object>\n        <object_name>") + name + "</object_name>\n        <display_name>" + name +
           "</display_name>\n        <check_state>1</check_state>\n      </object>\n";
  }
  static QByteArray property(const char* name)
  {
    return QByteArray("      <property>\n        <object_name>") + name + "</object_name>\n        <display_name>" +
           name + "</display_name>\n        <check_state>1</check_state>\n      </property>\n";
  }
  // Lines and circles of the current drawing, their Length and Radius, Thickness and
  // Transparency, to geometry.csv (or the objects and properties given).
  QByteArray settings(const QByteArray& objects = object("Line") + object("Circle"),
                      const QByteArray& properties = property("Length") + property("Radius") + property("Thickness") +
                                                     property("Transparency")) const
  {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <data_source>\n"
           "    <drawings_radio_button>1</drawings_radio_button>\n"
           "    <include_current_drawing>1</include_current_drawing>\n"
           "    <entities_in_mspace>1</entities_in_mspace>\n  </data_source>\n  <select_object>\n"
           "    <disp_all_entity_types>1</disp_all_entity_types>\n    <object_map>\n" +
           objects +
           "    </object_map>\n  </select_object>\n  <select_properties>\n    <property_map>\n" +
           properties +
           "    </property_map>\n  </select_properties>\n  <refined_data>\n"
           "    <combine_similar_row>1</combine_similar_row>\n    <column_count>1</column_count>\n"
           "    <column_name>1</column_name>\n  </refined_data>\n  <output>\n"
           "    <insert_table>0</insert_table>\n    <external_output>1</external_output>\n    <filepath>" +
           path("geometry.csv") +
           "</filepath>\n  </output>\n  <tableStyle>\n    <title_name>Geometry</title_name>\n"
           "    <style_name>Standard</style_name>\n    <title_cell>1</title_cell>\n    <header_cell>2</header_cell>\n"
           "    <data_cell>3</data_cell>\n    <show_header>1</show_header>\n  </tableStyle>\n"
           "</Data_Extraction_Settings>\n";
  }
  // Runs the script that draws, then extracts with geometry.det; into csv the file it wrote.
  void extract(const QByteArray& drawing, QByteArray& csv)
  {
    write(QStringLiteral("run.scr"), drawing + "-EXTRACTDATA\n" + path("geometry.det") + "\n_EXIT\nN\n");
    RunOptions options;
    options.timeoutMs = 60000;
    const RunResult run =
      this->run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    ASSERT_FALSE(run.timedOut) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Created file %1.").arg(file(QStringLiteral("geometry.csv")))))
      << run.out.toStdString() << run.err.toStdString();
    csv = readFile(file(QStringLiteral("geometry.csv")));
  }
};

TEST_F(DataextractGeometryRun, LinesAndCirclesGiveTheirLengthAndRadiusToTheCsv)
{
  writeFile(file(QStringLiteral("geometry.det")), settings());
  QByteArray csv;
  ASSERT_NO_FATAL_FAILURE(extract("_LINE\n0,0\n3,4\n\n_CIRCLE\n20,0\n2\n_LINE\n0,10\n6,18\n\n", csv));
  EXPECT_TRUE(csv.contains("\"Length\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"Radius\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"5.0000\"")) << "the first line's length\n" << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"10.0000\"")) << "the second line's length\n" << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"2.0000\"")) << "the circle's radius\n" << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"Thickness\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"Transparency\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"ByLayer\"")) << "a new entity's transparency\n" << csv.toStdString();
}

TEST_F(DataextractGeometryRun, AHatchGivesItsAreaToTheCsv)
{
  writeFile(file(QStringLiteral("geometry.det")), settings(object("Hatch"), property("Area")));
  QByteArray csv;
  ASSERT_NO_FATAL_FAILURE(extract("_LINE\n0,0\n10,0\n10,10\n0,10\nC\n_HATCH\nANSI31\nObjects\nALL\n\n", csv));
  EXPECT_TRUE(csv.contains("\"Area\"")) << csv.toStdString();
  EXPECT_TRUE(csv.contains("\"100.0000\"")) << "the hatch's area\n" << csv.toStdString();
}
} // namespace
