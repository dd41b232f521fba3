"""What the generators of committed files share: the C++ file of a constant table that a
function returns as a span, and writing a generated file or checking the committed one."""
import difflib
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def span_table(comment, header, element, array, function, rows):
    """The C++ file of the table `array` of `element` rows that `function` returns: comment
    (whole // lines) first, then the header that declares both, then the rows' initializers."""
    return (comment + "#include <array>\n\n"
            + '#include "%s"\n\n' % header
            + "namespace torvanix {\n\nnamespace {\n\n// clang-format off\n"
            + "constexpr std::array %s = std::to_array<%s>({\n" % (array, element)
            + rows
            + "});\n// clang-format on\n\n}  // namespace\n\n"
            + "std::span<const %s> %s() {\n  return %s;\n}\n\n" % (element, function, array)
            + "}  // namespace torvanix\n")


def matches(path, computed, generator):
    """True when the committed file at path is computed; otherwise prints how the two differ
    (generator names the tool that computed it) and returns False."""
    path = Path(path)
    stored = path.read_text(encoding="utf-8") if path.exists() else ""
    if stored == computed:
        return True
    sys.stdout.writelines(difflib.unified_diff(
        stored.splitlines(True), computed.splitlines(True),
        "committed " + str(path.relative_to(ROOT)), "computed by tools/" + generator))
    return False


def run_command(arguments, commands, usage):
    """Runs the command that the arguments name alone, a key of commands, and returns its
    process status; for anything else prints usage and returns 2."""
    if len(arguments) == 1 and arguments[0] in commands:
        return commands[arguments[0]]()
    print(usage, file=sys.stderr)
    return 2


def write(path, text):
    """Writes a generated file whole."""
    Path(path).write_text(text, encoding="utf-8")
