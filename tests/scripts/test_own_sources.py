#!/usr/bin/env python3
"""A test folder's CMakeLists.txt compiles the sources of its own folder only: what several folders
share lives in a support library under tests/support and is linked by name. (The fuzz targets are
built apart, without the test libraries, and take the sources they instrument by path.)"""
import os
import re
import sys
import unittest

ROOT = sys.argv.pop(1)
TESTS = os.path.join(ROOT, 'tests')
SOURCE = re.compile(r'[^\s()"]+\.(?:cpp|cc|c)\b')


def foreign_sources():
    for folder, dirs, names in os.walk(TESTS):
        dirs.sort()
        if 'CMakeLists.txt' not in names:
            continue
        rel = os.path.relpath(folder, TESTS).replace(os.sep, '/')
        if rel == 'fuzz' or rel == 'support' or rel.startswith('support/'):
            continue
        with open(os.path.join(folder, 'CMakeLists.txt'), errors='replace') as f:
            text = '\n'.join(line.split('#', 1)[0] for line in f)
        for source in SOURCE.findall(text):
            path = source.replace('${CMAKE_SOURCE_DIR}', ROOT).replace('${PROJECT_SOURCE_DIR}', ROOT)
            path = path.replace('${CMAKE_CURRENT_SOURCE_DIR}', folder)
            if '${' in path:
                continue
            resolved = os.path.normpath(path if os.path.isabs(path) else os.path.join(folder, path))
            inside = resolved.startswith(folder + os.sep)
            if not inside:
                yield '%s: %s' % (os.path.join('tests', rel, 'CMakeLists.txt'), source)


class OwnSourcesTest(unittest.TestCase):
    def test_no_folder_compiles_another_folders_source(self):
        self.assertEqual(list(foreign_sources()), [])


if __name__ == '__main__':
    unittest.main()
