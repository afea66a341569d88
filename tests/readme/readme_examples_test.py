#!/usr/bin/env python3
"""The README's examples are what the program prints.

    readme_examples_test.py ZIM README

Every fenced block of the README whose lines start with "$ zim", "$ echo"
or "$ LANG=..." is a session: its commands run, one after another, in one
shell, with `zim` found on PATH (the binary given) and the output of each
(standard output and standard error, in the order written) compared with
the lines the README shows under it. A command that writes a file (`>
doc/images/plot.svg`) writes it into a scratch folder, where it is compared
with the README's own copy of that file. Prints each difference; exits 1 on
any.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

PROMPT = "$ "
SESSION = re.compile(r"^\$ (zim |echo |[A-Z_]+=\S* zim )")
WRITES = re.compile(r">\s*(\S+)\s*$")


def sessions(readme):
    """The README's sessions: lists of (line number, command, expected lines)."""
    found = []
    block = None
    for number, line in enumerate(readme.splitlines(), 1):
        if line.startswith("```"):
            if block:
                found.append(block)
            block = [] if block is None else None
            continue
        if block is None:
            continue
        if line.startswith(PROMPT):
            block.append((number, line[len(PROMPT):], []))
        elif block:
            block[-1][2].append(line)
    return [block for block in found if block and all(SESSION.match(PROMPT + c) for _, c, _ in block)]


def run(session, scratch, env):
    """Each command's output lines, run in one shell so that `$?` is kept."""
    marker = "--- zim readme example %d ---"
    script = []
    for i, (_, command, _) in enumerate(session):
        # The marker keeps the status of the command before it, for `echo $?`.
        script.append("status=$?; printf '%s\\n' '" + marker % i + "'; (exit $status)")
        script.append(command)
    result = subprocess.run(["sh", "-c", "exec 2>&1\n" + "\n".join(script)], cwd=scratch, env=env,
                            stdout=subprocess.PIPE, timeout=120)
    text = result.stdout.decode("utf-8", "replace")
    outputs = []
    for i in range(len(session)):
        start = text.index(marker % i) + len(marker % i) + 1
        end = text.find("--- zim readme example %d ---" % (i + 1))
        outputs.append(text[start:end if end >= 0 else len(text)].splitlines())
    return outputs


def main():
    zim, readme_path = os.path.abspath(sys.argv[1]), sys.argv[2]
    root = os.path.dirname(os.path.abspath(readme_path))
    with open(readme_path, encoding="utf-8") as f:
        found = sessions(f.read())
    if not found:
        print("no examples found in %s" % readme_path)
        return 1
    bin_dir = tempfile.mkdtemp(prefix="zim-readme-bin-")
    scratch = tempfile.mkdtemp(prefix="zim-readme-")
    try:
        os.symlink(zim, os.path.join(bin_dir, "zim"))
        env = {"PATH": bin_dir + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8"}
        if "LOCPATH" in os.environ:
            env["LOCPATH"] = os.environ["LOCPATH"]
        failures = 0
        commands = 0
        for session in found:
            for _, command, _ in session:
                written = WRITES.search(command)
                if written:
                    os.makedirs(os.path.dirname(os.path.join(scratch, written.group(1))), exist_ok=True)
            for (number, command, expected), got in zip(session, run(session, scratch, env)):
                commands += 1
                if got != expected:
                    failures += 1
                    print("README.md:%d: $ %s" % (number, command))
                    print("  README:  " + "\n           ".join(expected))
                    print("  program: " + "\n           ".join(got))
                written = WRITES.search(command)
                if written:
                    name = written.group(1)
                    with open(os.path.join(scratch, name), "rb") as f:
                        made = f.read()
                    with open(os.path.join(root, name), "rb") as f:
                        kept = f.read()
                    if made != kept:
                        failures += 1
                        print("README.md:%d: %s differs from what the command writes" % (number, name))
        print("%d commands from %d examples, %d differ" % (commands, len(found), failures))
        return 1 if failures else 0
    finally:
        shutil.rmtree(bin_dir, ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
