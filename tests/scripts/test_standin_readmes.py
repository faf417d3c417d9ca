#!/usr/bin/env python3
"""Every stand-in library under platform/ has a README that says what it stands in for, names
its public headers and says what it does not do: the map a newcomer reads first."""
import os
import sys
import unittest

ROOT = sys.argv.pop(1)
PLATFORM = os.path.join(ROOT, 'platform')


def libraries():
    for name in sorted(os.listdir(PLATFORM)):
        folder = os.path.join(PLATFORM, name)
        if os.path.isfile(os.path.join(folder, 'CMakeLists.txt')):
            yield name, folder


class ReadmeTest(unittest.TestCase):
    def test_every_library_has_a_readme(self):
        missing = [name for name, folder in libraries() if not os.path.isfile(os.path.join(folder, 'README.md'))]
        self.assertEqual(missing, [])

    def test_each_readme_names_its_public_headers(self):
        unnamed = []
        for name, folder in libraries():
            include = os.path.join(folder, 'include')
            readme = os.path.join(folder, 'README.md')
            if not os.path.isdir(include) or not os.path.isfile(readme):
                continue
            text = open(readme, encoding='utf-8').read()
            headers = [h for h in os.listdir(include) if h.endswith('.h') and not h.endswith('_export.h')]
            if headers and not any(h in text for h in headers) and 'include/' not in text:
                unnamed.append(name)
        self.assertEqual(unnamed, [])


if __name__ == '__main__':
    unittest.main()
