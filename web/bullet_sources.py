#!/usr/bin/env python3
"""Recovers Bullet's LinearMath, BulletCollision and BulletDynamics sources from the
doxygen pages of Debian's libbullet-doc, so the browser build compiles the same physics
as the native library.  usage: bullet_sources.py HTML_DIR OUT_DIR"""
import html
import pathlib
import re
import sys

WANTED = ("LinearMath", "BulletCollision", "BulletDynamics")
NAV = re.compile(r'<li class="navelem"><a class="el" href="[^"]*">([^<]*)</a></li>')
TITLE = re.compile(r'<div class="title">([^<]*)</div>')
LINE = re.compile(r'<div class="line">(.*?)</div>$', re.M)
LINENO = re.compile(r'<a id="l(\d+)" name="l\d+"></a><span class="lineno">(?:<a [^>]*>[^<]*</a>|[^<])*</span>')
TAG = re.compile(r"<[^>]*>")


def decode(page):
    """The file's path under src/ and its text, or None for a page of another library."""
    folders = NAV.findall(page)
    title = TITLE.search(page)
    if not folders or folders[0] != "src" or not title:
        return None
    name = html.unescape(title.group(1))
    # The libraries' folders, and their umbrella headers at the top (btBulletDynamicsCommon.h).
    if len(folders) == 1 and not name.startswith("btBullet"):
        return None
    if len(folders) > 1 and folders[1] not in WANTED:
        return None
    lines = {}
    for raw in LINE.findall(page):
        number = LINENO.search(raw)
        if not number:
            continue
        text = LINENO.sub("", raw, count=1)
        # Doxygen writes an empty line as one space.
        lines[int(number.group(1))] = html.unescape(TAG.sub("", text)).rstrip(" ")
    # Doxygen leaves out nothing but may end early on trailing blank lines.
    last = max(lines) if lines else 0
    body = "\n".join(lines.get(n, "") for n in range(1, last + 1)) + "\n"
    return "/".join(folders[1:] + [name]), body


def main():
    source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    count = 0
    for page in sorted(source.glob("*_source.html")):
        decoded = decode(page.read_text(encoding="utf-8", errors="strict"))
        if decoded is None:
            continue
        path, body = decoded
        target = out / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(body, encoding="utf-8")
        count += 1
    if count == 0:
        sys.exit(f"no Bullet sources found under {source}")
    print(f"{count} Bullet sources recovered into {out}")


if __name__ == "__main__":
    main()
