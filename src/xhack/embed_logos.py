#!/usr/bin/env python3
"""Writes a C++ source holding the logo BMP files as byte arrays.

    embed_logos.py OUTPUT.cpp logo101.bmp logo102.bmp logo103.bmp
"""
import os
import re
import sys


def main():
    out, files = sys.argv[1], sys.argv[2:]
    lines = ['// Made by src/xhack/embed_logos.py: do not edit.', '#include "xhack/logos.h"', '',
             'namespace pellow {', 'namespace {']
    ids = []
    for path in files:
        number = re.search(r"(\d+)\.bmp$", path).group(1)
        ids.append(number)
        data = open(path, "rb").read()
        lines.append(f"const uint8_t kLogo{number}[] = {{")
        for i in range(0, len(data), 20):
            lines.append("  " + ", ".join(str(b) for b in data[i:i + 20]) + ",")
        lines.append("};")
    lines += ['}  // namespace', '', 'EmbeddedFile LogoFile(int32_t id) {', '  switch (id) {']
    for number in ids:
        lines.append(f"    case {number}: return EmbeddedFile{{kLogo{number}, sizeof kLogo{number}}};")
    lines += ['    default: return EmbeddedFile{};', '  }', '}', '', 'std::optional<Image> LoadLogo(int32_t id) {',
              '  const EmbeddedFile f = LogoFile(id);', '  return DecodeBmp(f.data, f.size);', '}', '',
              '}  // namespace pellow', '']
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(lines))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
