#!/usr/bin/env python3
"""Every translation is whole and keeps the pieces of its text.

The translations are brought up to date from the sources into a folder of the test's own
(scripts/update-translations --into), so a text added to the sources without its
translation fails here. Each translation must then be finished and keep what the program
fills in or reads from its text: the same %1..%9 and %n, as many line breaks (a command's
prompt and tooltip are one text split at one), a tab where the source has one (a menu
item's keys) and an underlined letter where the source has one. The web page's table of
words must have every word in every language, with the same {n}.
  translations_test.py SOURCE-DIR
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def pieces(text):
    return {
        "markers": sorted(re.findall(r"%[1-9n]", text)),
        "line breaks": text.count("\n"),
        "tab": "\t" in text,
        "underlined letter": re.search(r"&[^&\s]", text) is not None,
    }


def translation_problems(ts_path):
    problems = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            where = f"{os.path.basename(ts_path)} {name}: {source!r}"
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("unfinished", "vanished", "obsolete", "missing"):
                problems.append(f"{where} is {kind}")
                continue
            forms = [f.text or "" for f in translation.iter("numerusform")] or [translation.text or ""]
            for form in forms:
                if not form.strip():
                    problems.append(f"{where} has an empty translation")
                    continue
                wanted, got = pieces(source), pieces(form)
                for piece in wanted:
                    if wanted[piece] != got[piece]:
                        problems.append(f"{where}: the translation {form!r} has {piece} {got[piece]}, "
                                        f"the source {wanted[piece]}")
    return problems


def page_word_problems(page_js):
    with open(page_js, encoding="utf-8") as f:
        script = f.read()
    table = re.search(r"const WORDS = \{(.*?)\n  \};", script, re.S)
    if not table:
        return [f"{page_js}: no table of words (const WORDS = {{...}})"]
    languages = dict(re.findall(r"\n    (\w+): \{(.*?)\n    \},", table.group(1), re.S))
    if "en" not in languages or len(languages) < 2:
        return [f"{page_js}: the table has {sorted(languages)}, not English and another language"]
    words = {lang: dict(re.findall(r"\n      (\w+): (.*?),?(?=\n)", body + "\n")) for lang, body in languages.items()}
    problems = []
    for lang, entries in words.items():
        for key in sorted(set(words["en"]) | set(entries)):
            if key not in entries:
                problems.append(f"page.js: '{lang}' lacks the word '{key}'")
            elif key not in words["en"]:
                problems.append(f"page.js: '{lang}' has the word '{key}', which English has not")
            elif entries[key].count("{n}") != words["en"][key].count("{n}"):
                problems.append(f"page.js: '{lang}' word '{key}' does not keep English's {{n}}")
    return problems


def main():
    source = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run(["bash", os.path.join(source, "scripts", "update-translations"), "--into", work],
                             capture_output=True, text=True, timeout=240)
        if run.returncode != 0:
            print(f"FAIL: update-translations exited {run.returncode}: {run.stderr}")
            return 1
        # lupdate warns of a text it cannot place (tr() in a class without Q_OBJECT).
        problems += [f"lupdate: {line}" for line in run.stderr.splitlines() if line.strip()]
        files = sorted(f for f in os.listdir(work) if f.endswith(".ts"))
        if not files:
            problems.append("no translations were updated")
        for name in files:
            problems += translation_problems(os.path.join(work, name))
    problems += page_word_problems(os.path.join(source, "src", "web", "page.js"))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        return 1
    print(f"translations: {', '.join(files)} whole, the web page's words in every language")
    return 0


if __name__ == "__main__":
    sys.exit(main())
