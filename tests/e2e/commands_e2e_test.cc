// End to end: the design commands of the real program, as a shell runs
// them: their output, their exit statuses, output that cannot be written,
// a pipe whose reader has gone, and the language taken from the environment.
#include <cstdlib>
#include <string>

#include "e2e/e2e_fixture.h"

namespace zim_e2e {
namespace {

class Command : public E2eParamTest<CommandLineCase> {};

// Standard error to a file, standard output where the case says.
TEST_P(Command, AnswersOnItsStreamsWithItsStatus) {
  const CommandLineCase& c = GetParam();
  ASSERT_TRUE(Start("\"$ZIM\" " + c.arguments + " 2>\"$D/err\""));
  EXPECT_TRUE(EndedWith(c.status));
  ASSERT_TRUE(zim().ReadSessionFile("err").has_value());
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("out"), c.out_contains));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("err"), c.err_contains));
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, Command,
    ::testing::Values(
        CommandLineCase{"CalcNand", "calc nand 4k7 100n >\"$D/out\"", 0, "frequency  1106.38 Hz  1.106 kHz", ""},
        CommandLineCase{"CalcCyrillicValues", "calc nor 4к7 100нФ --json >\"$D/out\"", 0,
                        "\"screen\":{\"frequency\":\"936.17\",\"period\":\"0.0011\"}", ""},
        CommandLineCase{"CompareGates", "compare 4,7k 0,1 >\"$D/out\"", 0,
                        "inverter       f = 0.48 / (R1 * C1)     1021.28", ""},
        CommandLineCase{"SolveForR", "solve ne555 --freq 1кГц --c 100n >\"$D/out\"", 0, "needed R1 = 7.220 kOhm", ""},
        CommandLineCase{"RussianByOption", "calc ne555 10к 1мк --lang ru >\"$D/out\"", 0, "частота  72.20 Гц  72.20 Гц",
                        ""},
        CommandLineCase{"BadValue", "calc nand 4x7 100n >\"$D/out\"", 2, "", "zim: R '4x7' is not a resistance ("},
        CommandLineCase{"StopWithJson", "calc nand 1000 1E-40 --json >\"$D/out\"", 3, "\"stop\":200",
                        "run-time error 200"},
        CommandLineCase{"PlotIntoAFile", "plot nand --c 1u --freq 1k >\"$D/out\"", 0,
                        "<svg xmlns=\"http://www.w3.org/2000/svg\"", ""},
        CommandLineCase{"HelpIntoAFullDevice", "--help >/dev/full", 1, "", "zim: cannot write the output"},
        CommandLineCase{"ResultIntoAFullDevice", "calc nand 4k7 100n >/dev/full", 1, "",
                        "zim: cannot write the output"},
        CommandLineCase{"VersionWithOutputClosed", "--version >&-", 1, "", "zim: cannot write the output"},
        CommandLineCase{"ErrorIntoAFullDeviceStillSaysIt", "calc nand 0 1 >/dev/full", 2, "",
                        "must be greater than zero"},
        CommandLineCase{"SolveWithJoinedResistors", "solve ne555 --freq 1k --c 100n --r-combine >\"$D/out\"", 0,
                        "200 kOhm || 7.5 kOhm", ""},
        CommandLineCase{"NoPairWithinTheRanges", "solve ne555 --freq 10M >\"$D/out\"", 4, "no pair within the ranges",
                        "the resistor range's low end, the circuit's working limit; widen --r-range"},
        CommandLineCase{"CsvAndJsonAtOnce", "compare 4k7 100n --csv --json >\"$D/out\"", 2, "",
                        "give --csv or --json, not both"},
        CommandLineCase{"EveryCircuitAtOnce", "solve all --freq 38k --series E12 >\"$D/out\"", 0,
                        "inverter       f = 0.48 / (R1 * C1)     270 pF    47 kOhm", ""},
        // A terminal sequence in a value is quoted as escapes, never sent.
        CommandLineCase{"ValueWithATerminalSequence", R"sh(calc nand "$(printf '1k\033]0;x\007')" 1u >"$D/out")sh", 2,
                        "", R"(zim: R '1k\e]0;x\a' is not a resistance)"},
        // Words at the reader's limits give the screen's stop, prefixed or not.
        CommandLineCase{"ExponentPastTheLimitOnceTheDigitsCount", "calc nand 0.0000001e-4998 0.1 >\"$D/out\"", 3, "",
                        "run-time error 200"},
        CommandLineCase{"PrefixPastTheReadersRange", "calc nand 1e-4998p 100n --json >\"$D/out\"", 3, "\"stop\":200",
                        "run-time error 200"},
        // A part needed that is a standard value: first, with no error.
        CommandLineCase{
            "ExactHit", "solve nand --freq 52k --c 10n --json >\"$D/out\"", 0,
            R"j("needed":{"r":1000},"choices":[{"circuit":"nand","k":0.52,"formula":"f = 0.52 / (R1 * C1)","r":1000,)j",
            ""},
        CommandLineCase{"BandBeyondTheArithmetic", "calc nand 1e-30 1u --tol 99.9999999 --json >\"$D/out\"", 3,
                        "\"stop\":200", "run-time error 200"},
        // Options: "--" ends them, --json before the command, one that the
        // command would not use refused, a limit named.
        CommandLineCase{"EndOfOptions", "calc nand -- 4k7 100n >\"$D/out\"", 0, "frequency  1106.38 Hz", ""},
        CommandLineCase{"JsonBeforeTheCommand", "--json calc nand 4k7 100n >\"$D/out\"", 0,
                        R"("screen":{"frequency":"1106.38")", ""},
        CommandLineCase{"OptionTheCommandWouldNotUse", "solve nand --freq 1k --c 1u --count 3 >\"$D/out\"", 2, "",
                        "solve: --count is not used with --c"},
        CommandLineCase{"LimitInItsMessage", "solve nand --freq 1k --count 100001 >\"$D/out\"", 2, "",
                        "--count '100001' is not a whole number from 1 to 100000"},
        CommandLineCase{"EveryFormOfAValue", "help values >\"$D/out\"", 0, "RKM code", ""},
        CommandLineCase{"PartAsTheNearestDouble", "calc nand 4k7 29.1p --json >\"$D/out\"", 0, R"("c":2.91e-11,)", ""},
        CommandLineCase{"CalcAstable", "calc astable 1k 10k 100n >\"$D/out\"", 0, "duty       52.38 %", ""},
        CommandLineCase{"SolveAstableWithADuty", "solve astable --freq 38k --duty 60 --c 1n >\"$D/out\"", 0,
                        "8.2 kOhm  15 kOhm   37774.91       37.77 kHz  60.73 %  -0.592 %", ""},
        CommandLineCase{"AstableBelowHalfWantsTheDiode", "solve astable --freq 1k --duty 40 >\"$D/out\"", 2, "",
                        "add --diode"},
        CommandLineCase{"HelpCircuits", "help circuits >\"$D/out\"", 0,
                        "  t_high = 0.693 * R1 * C1, t_low = 0.693 * R2 * C1, f = 1 / (t_high + t_low)\n", ""}),
    NameOfCase());

// Values from a file named with @, as a shell gives the name: read, and a
// file that is not there named in the error.
TEST_F(E2eTest, ValuesFromAFile) {
  ASSERT_TRUE(
      Start("cd \"$D\" && printf '# on hand\\n1k 2k2\\n4k7;10k # the big ones\\n' >drawer.txt &&"
            " \"$ZIM\" solve nand --freq 1k --c 100n --r-values @drawer.txt >\"$D/out\" 2>\"$D/err\" &&"
            " \"$ZIM\" solve nand --freq 1k --c 100n --r-values @gone.txt 2>\"$D/gone\"; exit $?"));
  EXPECT_TRUE(EndedWith(2));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("out"), "R1 (own values)  frequency"));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("out"), "\n10 kOhm          520.00"));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("err"), ""));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("gone"), "zim: --r-values: cannot read 'gone.txt': "));
}

// The CSV of every command that gives rows, read back by Python's CSV
// reader, says what its JSON says, row for row and column for column.
struct CsvCase {
  std::string name;
  std::string command;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
  *os << c.name;
}

class CsvOfACommand : public E2eParamTest<CsvCase> {};

TEST_P(CsvOfACommand, ReadBackEqualsTheJson) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string check = std::string(ZIM_GOLDEN_DIR) + "/../e2e/csv_matches_json.py";
  const std::string& command = GetParam().command;
  ASSERT_TRUE(Start("cd \"$D\" && \"$ZIM\" " + command + " --csv >rows.csv && \"$ZIM\" " + command +
                    " --json >rows.json && python3 '" + check + "' rows.csv rows.json >result; exit $?"));
  EXPECT_TRUE(EndedWith(0));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("result"), "same\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Everywhere, CsvOfACommand,
    ::testing::Values(CsvCase{"CompareWithTolerances", "compare 4k7 100n --tol 5,10"},
                      CsvCase{"SolveJoinedResistors", "solve nand --freq 1k --r-series E96 --r-combine"},
                      CsvCase{"SolveOnePartJoined", "solve ne555 --freq 1k --c 100n --r-combine --r-series E12"},
                      CsvCase{"SolveAllJoinedCapacitors", "solve all --freq 38k --series E12 --c-combine"},
                      CsvCase{"TableWithTolerance", "table nor --c 10n --r-range 4k7..22k --tol 1"}),
    NameOfCase());

// Output into a pipe whose reader has gone ends the program quietly, as the
// standard tools end: by SIGPIPE, 141 in the shell (zim.exe, without
// signals, with that status), even when SIGPIPE came in ignored.
struct ClosedPipeCase {
  std::string name;
  std::string before;     // sh commands before the program
  std::string arguments;  // with the redirections of standard output and error
  std::string reader;     // the pipe's reader; empty: one that closed before the program started
  std::string out_contains;
};

void PrintTo(const ClosedPipeCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandIntoClosedPipe : public E2eParamTest<ClosedPipeCase> {};

TEST_P(CommandIntoClosedPipe, EndsBySigpipeWithoutAWord) {
  const ClosedPipeCase& c = GetParam();
  std::string script = c.before + "\n";
  if (c.reader.empty()) {
    // Descriptor 4 is a pipe's write end with no reader left.
    script += "mkfifo \"$D/pipe\" && exec 3<>\"$D/pipe\" 4>\"$D/pipe\" 3<&-\n\"$ZIM\" " + c.arguments + " >&4";
  } else {
    script += "{ \"$ZIM\" " + c.arguments + "; echo $? >\"$D/code\"; } | " + c.reader +
              " >\"$D/out\"\nexit \"$(cat \"$D/code\")\"";
  }
  ASSERT_TRUE(Start(script));
  EXPECT_TRUE(EndedWith(141));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("out"), c.out_contains));
  EXPECT_TRUE(StreamHolds(zim().ReadSessionFile("err"), ""));
}

// The table is some 100 kB, more than a pipe holds, so that it is still
// being written when `head` has gone.
const char kLongTable[] = "table nand --c 1u --r-series E192 --r-range 1..1G 2>\"$D/err\"";

INSTANTIATE_TEST_SUITE_P(Everywhere, CommandIntoClosedPipe,
                         ::testing::Values(ClosedPipeCase{"TableIntoHead", "", kLongTable, "head -1",
                                                          "nand, k = 0.52: C1 = 1 uF, R1 from E192 1 Ohm .. 1 GOhm\n"},
                                           ClosedPipeCase{"TableIntoHeadSigpipeIgnored", "trap '' PIPE", kLongTable,
                                                          "head -1",
                                                          "nand, k = 0.52: C1 = 1 uF, R1 from E192 1 Ohm .. 1 GOhm\n"},
                                           ClosedPipeCase{"HelpIntoAGoneReader", "", "--help 2>\"$D/err\"", "", ""},
                                           ClosedPipeCase{"HelpIntoAGoneReaderSigpipeIgnored", "trap '' PIPE",
                                                          "--help 2>\"$D/err\"", "", ""},
                                           ClosedPipeCase{"ErrorIntoAGoneReaderSigpipeIgnored", "trap '' PIPE",
                                                          "calc nand 4x7 100n 2>&4", "", ""}),
                         NameOfCase());

// The README's pictures are what the program draws for the command lines the
// README gives, byte for byte.
TEST_F(E2eTest, TheReadmesPlotsAreTheProgramsOwn) {
  ASSERT_TRUE(
      Start("\"$ZIM\" plot ne555 --c 100n --freq 1k --tol 5 --r-range 2k..30k | cmp - '" ZIM_DOC_IMAGES_DIR
            "/plot.svg' >\"$D/out\" 2>&1 && "
            "\"$ZIM\" plot astable --r1 1k --c 100n --freq 1k --tol 5 --r-range 1k..30k | cmp - '" ZIM_DOC_IMAGES_DIR
            "/plot-astable.svg' >>\"$D/out\" 2>&1"));
  EXPECT_TRUE(EndedWith(0)) << zim().ReadSessionFile("out").value_or("");
}

// Written straight to the terminal (the console's wide characters for
// zim.exe), the Russian output shows its letters.
TEST_F(E2eTest, RussianOutputOnTheTerminal) {
  ASSERT_TRUE(Start("\"$ZIM\" calc ne555 10k 1u --lang ru"));
  EXPECT_TRUE(EndedWith(0));
  const std::u32string shown = ShownText(zim().CaptureScreen());
  EXPECT_NE(shown.find(U"частота  72.20 Гц  72.20 Гц"), std::u32string::npos);
  EXPECT_NE(shown.find(U"R1 = 10 кОм, C1 = 1 мкФ"), std::u32string::npos);
}

// A value that holds a terminal sequence (here, erase the screen) is shown
// as its escapes on the terminal, and the terminal does not act on it.
TEST_F(E2eTest, ASequenceInAValueIsShownNotObeyed) {
  ASSERT_TRUE(Start(R"sh(echo before; "$ZIM" calc nand "$(printf '4k7\033[2J\033[H')" 1u)sh"));
  EXPECT_TRUE(EndedWith(2));
  const std::u32string shown = ShownText(zim().CaptureScreen());
  EXPECT_NE(shown.find(U"before"), std::u32string::npos);
  EXPECT_NE(shown.find(U"zim: R '4k7\\e[2J\\e[H' is not a resistance"), std::u32string::npos);
}

// The language of the locale: LC_ALL, then LC_MESSAGES, then LANG.
struct LanguageCase {
  std::string name;
  std::string environment;  // sh assignments before the program
  bool russian;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandLanguage : public E2eParamTest<LanguageCase> {};

TEST_P(CommandLanguage, FollowsTheLocaleVariables) {
  const LanguageCase& c = GetParam();
  ASSERT_TRUE(Start("unset LC_ALL LC_MESSAGES LANG; " + c.environment + " \"$ZIM\" calc ne555 10k 1u >\"$D/out\""));
  EXPECT_TRUE(EndedWith(0));
  const auto out = zim().ReadSessionFile("out");
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->find("частота") != std::string::npos, c.russian) << *out;
  EXPECT_EQ(out->find("frequency") != std::string::npos, !c.russian) << *out;
}

INSTANTIATE_TEST_SUITE_P(
    PosixLocale, CommandLanguage,
    ::testing::Values(LanguageCase{"Lang", "LANG=ru_RU.UTF-8", true}, LanguageCase{"NoneSet", "", false},
                      LanguageCase{"MessagesOverLang", "LANG=ru_RU.UTF-8 LC_MESSAGES=C.UTF-8", false},
                      LanguageCase{"MessagesRussian", "LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8", true},
                      LanguageCase{"AllOverEverything", "LANG=C.UTF-8 LC_MESSAGES=C.UTF-8 LC_ALL=ru_RU.UTF-8", true},
                      LanguageCase{"EmptyAllIsNotSet", "LC_ALL= LANG=ru_RU.UTF-8", true}),
    NameOfCase());

}  // namespace
}  // namespace zim_e2e
