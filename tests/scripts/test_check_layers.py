#!/usr/bin/env python3
"""The layer check passes on the tree as it is and fails, naming the file and the use, on a copy
with an upward include, an upward link or a bare include of another area's header planted, and
likewise for the OpenGL device's areas: an upward include or link between them, a private render
header used by another render area or by the program, an inner one used outside render/ and its
tests, a program area used by render/, and a
render area's tests linking a higher render library. For the plug-in modules (their areas.txt):
an upward include inside a module, a bare include of another folder's header, a widget header
below the widgets folder, a non-public folder used by another module, by the program or by a
test that does not say PRIVATE_OF, and a file in a library's root folder; an include that reaches a program area's private header or a stand-in's
sources by a relative path; an include resolved to
the file it names whatever its spelling (relative, or in angle brackets through the include
folders); a module folder without its areas.txt, an areas.txt listing a folder that does not
exist, a damaged areas.txt line, a model handing Qt Widgets on through its link line, a model
target linking them or a library that hands them on, model sources outside MODEL or UI sources in
it, a source added with target_sources or named by no list; a module file built from more than its
entry, a second file defining a module, an entry without a registry beside it or including the
library outside its folder (the modeller modules too); and the configure's check of a model's whole link closure."""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = sys.argv[1]
CHECK = os.path.join(SOURCE, 'scripts', 'check-layers')


def run(root):
    done = subprocess.run([sys.executable, CHECK, '--root', root], capture_output=True, text=True)
    return done.returncode, done.stdout


def copy_tree():
    target = tempfile.mkdtemp(prefix='layers_')
    for part in ('app', 'platform', 'render', 'CustomBlock', 'Dataextract', 'Plugins'):
        shutil.copytree(os.path.join(SOURCE, part), os.path.join(target, part))
    for part in ('render', 'CustomBlock', 'fuzz'):
        # The fuzz targets' sources and lists, not their corpora.
        shutil.copytree(os.path.join(SOURCE, 'tests', part), os.path.join(target, 'tests', part),
                        ignore=shutil.ignore_patterns('corpus'))
    return target


def plant(root, relative, text):
    with open(os.path.join(root, relative), 'a') as f:
        f.write(text)


failures = []
code, out = run(SOURCE)
if code != 0:
    failures.append('the tree itself fails:\n' + out)

cases = [
    ('app/services/cvyscriptengineimpl.cpp', '#include "customisation/cvyuiimpl.h"\n',
     'app/services/cvyscriptengineimpl.cpp', 'services may not use customisation'),
    ('app/sysvars/cvyvariableimpl.cpp', '#include "cvydocumentimpl.h"\n',
     'app/sysvars/cvyvariableimpl.cpp', 'names no area: it is a header of documents'),
    ('app/preferences/CMakeLists.txt', 'target_link_libraries(noru_preferences PUBLIC noru_documents)\n',
     'app/preferences/CMakeLists.txt', 'links noru_documents, which lies above preferences'),
    ('platform/corekernel/src/utils/cvyutils.cpp', '#include "documents/cvydatabaseimpl.h"\n',
     'platform/corekernel/src/utils/cvyutils.cpp', 'the stand-ins use no area'),
    ('render/common/src/cvygl.cpp', '#include "cgldevicegate.h"\n',
     'render/common/src/cvygl.cpp', 'render/common may not use render/core'),
    ('render/legacy/src/cvyglcacheimpl.cpp', '#include "cvyglcachevbo.h"\n',
     'render/legacy/src/cvyglcacheimpl.cpp', 'private header of render/common'),
    ('app/program/cvyprogramgraphicsdriver.cpp', '#include "cvyglplatformcontextimpl.h"\n',
     'app/program/cvyprogramgraphicsdriver.cpp', 'private header of render/core'),
    ('render/core/shaders/src/cvyglcoreprograms.cpp', '#include "cvyglrenderercoreprofile.h"\n',
     'render/core/shaders/src/cvyglcoreprograms.cpp', 'render/core/shaders may not use render/core'),
    ('render/core/src/cvyglimplcoreprofile.cpp', '#include "documents/cvydatabaseimpl.h"\n',
     'render/core/src/cvyglimplcoreprofile.cpp', 'lies below the program'),
    ('render/common/CMakeLists.txt', 'target_link_libraries(glcommon PRIVATE gllegacy)\n',
     'render/common/CMakeLists.txt', 'links gllegacy, which lies above render/common'),
    ('tests/render/common/CMakeLists.txt', 'target_link_libraries(test_render_common_gl PRIVATE gldevice)\n',
     'tests/render/common/CMakeLists.txt', 'links gldevice, which lies above render/common'),
    ('platform/renderbase/src/cvyglprintcontextbase.cpp', '#include "cvygl.h"\n',
     'platform/renderbase/src/cvyglprintcontextbase.cpp', 'the stand-ins use no render area'),
    ('CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', '#include "Custblocks/ui/VyActionBar.h"\n',
     'CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', 'Custblocks/Database may not use Custblocks/ui'),
    ('CustomBlock/Blockconvert/Converters/VyElementConverter.cpp', '#include "Blockconvert/ui/VyDlgBConvert.h"\n',
     'CustomBlock/Blockconvert/Converters/VyElementConverter.cpp',
     'Blockconvert/Converters may not use Blockconvert/ui'),
    ('CustomBlock/Custblocks/commands/VyCustBlockCommands.cpp', '#include "VyDbCustBlockGraph.h"\n',
     'CustomBlock/Custblocks/commands/VyCustBlockCommands.cpp', 'names no folder: it is a header of Custblocks/Database'),
    ('CustomBlock/Custblocks/Properties/VyBlockInstancePE.cpp', '#include <QDialog>\n',
     'CustomBlock/Custblocks/Properties/VyBlockInstancePE.cpp', 'a widget header below the widgets folder'),
    ('CustomBlock/Blockconvert/Converters/VyBlockConvert.cpp', '#include "Custblocks/Utils/VyCustBlockElementUtils.h"\n',
     'CustomBlock/Blockconvert/Converters/VyBlockConvert.cpp', 'Custblocks/Utils is not public'),
    ('app/services/cvyscriptengineimpl.cpp', '#include "Custblocks/commands/VyCommandBBase.h"\n',
     'app/services/cvyscriptengineimpl.cpp', 'Custblocks/commands is not public'),
    ('tests/fuzz/fuzz_custblock_graph.cpp', '#include "Custblocks/Utils/VyCustBlockElementUtils.h"\n',
     'tests/fuzz/fuzz_custblock_graph.cpp', 'PRIVATE_OF custblocks'),
    ('+CustomBlock/Custblocks/VyStray.cpp', '#include "Custblocks/Database/VyDbCustBlockGraph.h"\n',
     'CustomBlock/Custblocks/VyStray.cpp', 'lies in the root of Custblocks'),
    # Includes judged by the file they name, not by how they are spelled.
    ('CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', '#include "../ui/VyActionBar.h"\n',
     'CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', 'Custblocks/Database may not use Custblocks/ui'),
    ('CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', '#include <Custblocks/ui/VyActionBar.h>\n',
     'CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', 'Custblocks/Database may not use Custblocks/ui'),
    ('CustomBlock/Blockconvert/Converters/VyBlockConvert.cpp', '#include <Custblocks/Utils/VyCustBlockElementUtils.h>\n',
     'CustomBlock/Blockconvert/Converters/VyBlockConvert.cpp', 'Custblocks/Utils is not public'),
    # A module at the top of the checkout: its includes resolved through its own root.
    ('Dataextract/Output/cdataextracthelper.cpp', '#include <Dataextract/Wizard/cvydatatableview.h>\n',
     'Dataextract/Output/cdataextracthelper.cpp', 'Dataextract/Output may not use Dataextract/Wizard'),
    # A program area's private header or a stand-in's sources reached by a path.
    ('Dataextract/Output/cdataextracthelper.cpp', '#include "../../app/documents/cvydatabasereactor.h"\n',
     'Dataextract/Output/cdataextracthelper.cpp', 'reaches a private header of the program area documents'),
    ('CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', '#include "../../../platform/sdk/src/dxf/DxfAccess.h"\n',
     'CustomBlock/Custblocks/Database/VyDbCustBlockGraph.cpp', 'reaches the sources of the stand-in platform/sdk'),
    # The areas files themselves.
    ('-CustomBlock/Blockconvert/areas.txt', '',
     'CustomBlock/Blockconvert/CMakeLists.txt', 'a module folder without its areas.txt'),
    ('CustomBlock/Custblocks/areas.txt', 'Nowhere\n',
     'CustomBlock/Custblocks/areas.txt', 'lists Nowhere, which is not a folder of Custblocks'),
    ('CustomBlock/Custblocks/areas.txt', '../Outside\n',
     'CustomBlock/Custblocks/areas.txt', 'damaged line: "../Outside" is not a folder'),
    ('CustomBlock/Custblocks/areas.txt', 'Module   widgetz\n',
     'CustomBlock/Custblocks/areas.txt', 'damaged line: unknown mark "widgetz"'),
    ('CustomBlock/Custblocks/areas.txt', 'commands\n',
     'CustomBlock/Custblocks/areas.txt', 'damaged line: commands is listed twice'),
    # A model's link line.
    ('CustomBlock/Custblocks/CMakeLists.txt', 'target_link_libraries(custblocks PUBLIC Qt5::Widgets)\n',
     'CustomBlock/Custblocks/CMakeLists.txt', 'links PUBLIC Qt5::Widgets: the model folders of Custblocks'),
    # The model's own target: its link line and its sources.
    ('CustomBlock/Custblocks/CMakeLists.txt', 'target_link_libraries(custblocksmodel PRIVATE Qt5::Widgets)\n',
     'CustomBlock/Custblocks/CMakeLists.txt', 'custblocksmodel links Qt5::Widgets: the model of Custblocks'),
    ('CustomBlock/Custblocks/CMakeLists.txt', 'target_link_libraries(custblocksmodel PRIVATE commandbasewidgets)\n',
     'CustomBlock/Custblocks/CMakeLists.txt', 'links commandbasewidgets, which hands on Qt Widgets'),
    ('~CustomBlock/Custblocks/CMakeLists.txt', ('MODEL ${CUSTBLOCKS_DATABASE}', '${CUSTBLOCKS_DATABASE}'),
     'CustomBlock/Custblocks/CMakeLists.txt', 'the model folders of Custblocks build as a target of their own'),
    ('~CustomBlock/Custblocks/CMakeLists.txt', ('SOURCES ${CUSTBLOCKS_UI}', '${CUSTBLOCKS_UI} SOURCES'),
     'CustomBlock/Custblocks/CMakeLists.txt', 'ui/VyActionBar.cpp lies in Custblocks/ui, above the model'),
    ('~CustomBlock/Custblocks/CMakeLists.txt', ('${CUSTBLOCKS_PROPERTIES}\n  SOURCES', 'SOURCES ${CUSTBLOCKS_PROPERTIES}'),
     'CustomBlock/Custblocks/CMakeLists.txt', 'lies in the model of Custblocks (Custblocks/Properties)'),
    # Every source in its folder's list.
    ('CustomBlock/Custblocks/CMakeLists.txt', 'target_sources(custblocks PRIVATE ui/VyStray.cpp)\n',
     'CustomBlock/Custblocks/CMakeLists.txt', "target_sources(custblocks): the sources of Custblocks are listed in their folder's list"),
    ('+CustomBlock/Custblocks/ui/VyUnlisted.cpp', '#include "VyActionBar.h"\n',
     'CustomBlock/Custblocks/ui/VyUnlisted.cpp', 'is in no source list of Custblocks'),
    # One entry over one registry.
    ('~CustomBlock/Custblocks/CMakeLists.txt',
     ('SOURCES Module/CustblocksModule.cpp', 'SOURCES Module/CustblocksModule.cpp commands/VyCustBlockCommands.cpp'),
     'CustomBlock/Custblocks/CMakeLists.txt', 'its entry is the one file Module/CustblocksModule.cpp'),
    ('+CustomBlock/Custblocks/commands/VyStrayEntry.cpp', 'ODRX_DEFINE_DYNAMIC_MODULE(StrayModule)\n',
     'CustomBlock/Custblocks/commands/VyStrayEntry.cpp', 'defines a module entry: Custblocks has one'),
    ('-Dataextract/Module/VyDataextractModuleRegistry.cpp', '',
     'Dataextract/Module/DataextractModule.cpp', 'has no registry beside it'),
    ('Dataextract/Module/DataextractModule.cpp', '#include "Dataextract/Commands/cvycommanddatalinkupdate.h"\n',
     'Dataextract/Module/DataextractModule.cpp', 'the entry stays thin, over its registry in Dataextract/Module'),
    # render/'s inner headers: for the render areas above and render's tests, not the program nor
    # other tests.
    ('app/services/cvyscriptengineimpl.cpp', '#include "cvygl.h"\n',
     'app/services/cvyscriptengineimpl.cpp', 'include "cvygl.h" is an inner header of render/common'),
    ('+tests/fuzz/fuzz_stray.cpp', '#include <vyglobject.h>\n',
     'tests/fuzz/fuzz_stray.cpp', 'include "vyglobject.h" is an inner header of render/common'),
    # The modeller modules, named in lower case, in the same shape.
    ('~Plugins/Solidmodel/CMakeLists.txt',
     ('SOURCES Module/SolidmodelModule.cpp', 'SOURCES Module/SolidmodelModule.cpp Module/CVySpatialSolids.cpp'),
     'Plugins/Solidmodel/CMakeLists.txt', 'its entry is the one file Module/SolidmodelModule.cpp'),
    ('+Plugins/Solidmodel/Module/CVyStrayModule.cpp', 'ODRX_DEFINE_DYNAMIC_MODULE(StrayModule)\n',
     'Plugins/Solidmodel/Module/CVyStrayModule.cpp', 'defines a module entry: solidmodel has one'),
    ('-Plugins/Solidstub/Module/VySolidstubModuleRegistry.cpp', '',
     'Plugins/Solidstub/Module/SolidstubModule.cpp', 'has no registry beside it'),
]
for relative, text, where, why in cases:
    # A leading "+" plants a new file instead of a line in an existing one; "-" removes the file;
    # "~" replaces the first of a pair of texts by the second.
    new_file = relative.startswith('+')
    removed = relative.startswith('-')
    replaced = relative.startswith('~')
    relative = relative.lstrip('+-~')
    root = copy_tree()
    try:
        if not new_file and not os.path.exists(os.path.join(root, relative)):
            failures.append('fixture file missing: ' + relative)
            continue
        if removed:
            os.remove(os.path.join(root, relative))
        elif replaced:
            path = os.path.join(root, relative)
            with open(path) as f:
                content = f.read()
            if text[0] not in content:
                failures.append('fixture text missing in %s: %r' % (relative, text[0]))
                continue
            with open(path, 'w') as f:
                f.write(content.replace(text[0], text[1], 1))
        else:
            plant(root, relative, text)
        code, out = run(root)
        if code != 1 or where not in out or why not in out:
            failures.append('planted %r in %s: exit %d, output:\n%s' % (text, relative, code, out))
    finally:
        shutil.rmtree(root)

# The configure's own check of the whole link closure (noru_check_model_links): a kernel that uses
# widgets only inside passes, a model reaching them through a library that hands them on stops
# the configure, naming the chain.
MODEL_PROJECT = """cmake_minimum_required(VERSION 3.16)
project(models NONE)
include(%s/cmake/NoruTargets.cmake)
add_library(Qt5::Widgets INTERFACE IMPORTED)
add_library(kernel INTERFACE)
add_library(uikit INTERFACE)
target_link_libraries(uikit INTERFACE kernel Qt5::Widgets)
add_library(model INTERFACE)
target_link_libraries(model INTERFACE kernel)
noru_model_target(model)
%s
noru_check_model_links()
"""
configure_cases = [('', 0, None),
                   ('target_link_libraries(model INTERFACE uikit)', 1, 'model -> uikit -> Qt5::Widgets')]
for extra, expected, why in configure_cases:
    folder = tempfile.mkdtemp(prefix='models_')
    try:
        with open(os.path.join(folder, 'CMakeLists.txt'), 'w') as f:
            f.write(MODEL_PROJECT % (SOURCE, extra))
        done = subprocess.run(['cmake', '-S', folder, '-B', os.path.join(folder, 'build')],
                              capture_output=True, text=True)
        code = 0 if done.returncode == 0 else 1
        if code != expected or (why and why not in ' '.join(done.stderr.split())):
            failures.append('configure with %r: exit %d, output:\n%s' % (extra, done.returncode, done.stderr))
    finally:
        shutil.rmtree(folder)

for failure in failures:
    print('FAIL:', failure)
print('%d passed, %d failed' % (1 + len(cases) + len(configure_cases) - len(failures), len(failures)))
sys.exit(1 if failures else 0)
