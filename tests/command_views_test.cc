// The command layer's tables and views: the lists that every text takes from
// the circuit and series tables (the help, the messages, the page's choices,
// the manual page), the defaults and spellings that no other test pins, each
// command's options as its table has them, text, JSON, CSV and the page's
// cells as views of the same rows, and the formula's shape against the
// screens' own arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/commands.h"
#include "command/design.h"
#include "command/readers.h"
#include "command/render.h"
#include "command/series.h"
#include "number/decimal_input.h"
#include "number/to_double.h"
#include "program/calculation.h"
#include "program/circuits.h"

namespace zim {
namespace {

CommandOutput Zim(std::vector<std::string> args, bool table_cells = false, bool csv_too = false) {
  CommandContext context;
  context.version = "1.0";
  context.table_cells = table_cells;
  context.csv_too = csv_too;
  context.commands = Commands();
  return RunCommandLine(args, context);
}

// "a, b or c", or with `last` ", ": the names of a list as a sentence has them.
template <class List, class Name>
std::string Listed(const List& list, Name name, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += i + 1 == list.size() ? last : std::string_view(", ");
    text += name(list[i]);
  }
  return text;
}

std::string CircuitList() {
  return Listed(
      AllCircuits(),
      [](const Circuit& c) {
        return std::string(c.name) + (c.short_name.empty() ? "" : " (" + std::string(c.short_name) + ")");
      },
      ", ");
}

std::string SeriesList(std::string_view last) {
  return Listed(
      AllSeries(), [](const Series& s) { return std::string(s.name); }, last);
}

// The manual page as the text a reader sees, roughly: the font macros'
// words joined ("\fB" and the like dropped), "\-" as "-", lines joined by
// blanks.
std::string ManPageText() {
  std::ifstream file(ZIM_MAN_PAGE);
  std::string text;
  for (std::string line; std::getline(file, line);) {
    line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    if (std::regex_search(line, std::regex("^\\.(B|I|BR|RB|BI|IB|IR|RI) "))) {
      std::string joined;
      const std::regex words(R"("([^"]*)\"|(\S+))");
      for (std::sregex_iterator word(line.begin() + static_cast<std::ptrdiff_t>(line.find(' ')), line.end(), words);
           word != std::sregex_iterator(); ++word) {
        joined += (*word)[1].matched ? (*word)[1].str() : (*word)[2].str();
      }
      line = joined;
    } else if (!line.empty() && line[0] == '.') {
      continue;
    }
    text += line + " ";
  }
  return text;
}

TEST(CommandTables, TheManualPageNamesTheCircuitsAndTheSeriesOfTheTables) {
  const std::string man = ManPageText();
  ASSERT_FALSE(man.empty()) << ZIM_MAN_PAGE;
  EXPECT_NE(man.find("is one of " + CircuitList() + "."), std::string::npos) << man;
  EXPECT_NE(man.find(SeriesList(" or ")), std::string::npos);
  EXPECT_NE(man.find("resistors (" + std::string(DefaultResistorSeries().name) + " unless given) and the capacitors (" +
                     std::string(DefaultCapacitorSeries().name) + ")"),
            std::string::npos);
}

TEST(CommandTables, HelpMessagesAndChoicesListEveryCircuitAndSeries) {
  const std::string names = Listed(
      AllCircuits(), [](const Circuit& c) { return std::string(c.name); }, ", ");
  // (command line, a text its standard output or error holds)
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, "Circuits: " + CircuitList() + ".\n"},
      {{"--help", "--lang", "ru"}, "Схемы: " + CircuitList() + ".\n"},
      {{"help", "solve"},
       "Series " + SeriesList(", ") + "; by default " + std::string(DefaultResistorSeries().name) +
           " for resistors and\n" + std::string(DefaultCapacitorSeries().name) + " for capacitors."},
      {{"calc", "nandx", "1", "1"}, "unknown circuit 'nandx' (" + names + ")"},
      {{"solve", "nand", "--freq", "1", "--series", "E7"}, "--series 'E7': unknown series (" + SeriesList(", ") + ")"},
  };
  for (const auto& [args, text] : cases) {
    const CommandOutput output = Zim(args);
    EXPECT_NE((output.out + output.err).find(text), std::string::npos) << args[0] << "\n" << output.out << output.err;
  }
  const std::string choices = ChoiceLists(Language::kEnglish, Commands());
  for (const Circuit& circuit : AllCircuits()) {
    EXPECT_NE(choices.find(R"({"value":")" + std::string(circuit.name) + "\""), std::string::npos) << choices;
  }
  for (const Series& series : AllSeries()) {
    EXPECT_NE(choices.find(R"({"value":")" + std::string(series.name) + "\""), std::string::npos) << choices;
  }
  // Each list marks its one default.
  const std::string r_list =
      choices.substr(choices.find("\"r-series\""), choices.find("\"c-series\"") - choices.find("\"r-series\""));
  const std::string c_list = choices.substr(choices.find("\"c-series\""));
  EXPECT_NE(r_list.find(R"("E24","label":"E24","default":true)"), std::string::npos) << r_list;
  EXPECT_NE(c_list.find(R"("E12","label":"E12","default":true)"), std::string::npos) << c_list;
}

// A form shows the astable's fields by the circuit's choice: each circuit
// says how many resistors it takes.
TEST(CommandTables, TheChoicesSayHowManyResistorsEachCircuitTakes) {
  const std::string choices = ChoiceLists(Language::kRussian, Commands());
  for (const Circuit& circuit : AllCircuits()) {
    const std::regex choice(R"(\{"value":")" + std::string(circuit.name) + R"(",[^{}]*"resistors":(\d)\})");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(choices, match, choice)) << circuit.name << "\n" << choices;
    EXPECT_EQ(std::stoi(match[1]), circuit.resistors) << circuit.name;
  }
  EXPECT_NE(choices.find(R"("value":"astable")"), std::string::npos);
  EXPECT_NE(choices.find(R"("resistors":2)"), std::string::npos);
}

// A form shows the fields of the options its commands take: each command's
// options, by their names without the dashes, and only the commands given.
TEST(CommandTables, TheChoicesNameEachCommandsOptions) {
  const CommandSpec* const two[] = {&kSolveCommand, &kCompareCommand};
  const std::string choices = ChoiceLists(Language::kEnglish, two);
  const std::string options = choices.substr(choices.find(R"("options":{)"));
  for (const CommandSpec* command : two) {
    std::string names;
    for (const CommandOption& option : command->options) {
      names += (names.empty() ? "" : ",") + ("\"" + std::string(option.option->name.substr(2)) + "\"");
    }
    EXPECT_NE(options.find("\"" + std::string(command->name) + "\":[" + names + "]"), std::string::npos) << options;
  }
  EXPECT_NE(options.find(R"("freq")"), std::string::npos);
  EXPECT_NE(options.find(R"("diode")"), std::string::npos);
  EXPECT_EQ(options.find("\"calc\""), std::string::npos);
  EXPECT_EQ(options.find("--"), std::string::npos);
  // Every circuit at once is solve's: a choice where solve is offered, and
  // the word solve takes for it.
  EXPECT_NE(
      choices.find(
          R"x({"value":"all","label":"every circuit (all)","default":false,"resistors":1,"commands":["solve"]})x"),
      std::string::npos)
      << choices;
  const CommandSpec* const compare[] = {&kCompareCommand};
  EXPECT_EQ(ChoiceLists(Language::kEnglish, compare).find(R"("value":"all")"), std::string::npos);
  EXPECT_EQ(Zim({"solve", std::string(kEveryCircuit), "--freq", "1k", "--c", "100n"}).status, 0);
}

// Without a series, solve takes E24 resistors and E12 capacitors: the same
// answer as with those named, another one than with the next series.
TEST(CommandTables, SolveTakesE24ResistorsAndE12CapacitorsByDefault) {
  const std::vector<std::vector<std::string>> commands = {
      {"solve", "ne555", "--freq", "1k", "--json"},
      {"solve", "ne555", "--freq", "1k", "--r", "10k", "--json"},
      {"solve", "ne555", "--freq", "1k", "--c", "100n", "--json"},
      {"solve", "nand", "--freq", "3.3k", "--count", "20"},
  };
  for (const auto& command : commands) {
    auto with = [&](std::vector<std::string> more) {
      std::vector<std::string> args = command;
      args.insert(args.end(), more.begin(), more.end());
      const CommandOutput output = Zim(args);
      EXPECT_EQ(output.status, 0) << output.err;
      return output.out;
    };
    const std::string by_default = with({});
    const bool solves_c = command.size() > 4 && command[4] == "--r";
    const bool solves_r = command.size() > 4 && command[4] == "--c";
    // The series of the part given is not named: it would not be used.
    std::vector<std::string> named;
    if (!solves_c) named.insert(named.end(), {"--r-series", "E24"});
    if (!solves_r) named.insert(named.end(), {"--c-series", "E12"});
    EXPECT_EQ(by_default, with(named)) << command[3];
    if (!solves_r) {
      EXPECT_NE(by_default, with({"--c-series", "E24"})) << command[3];
    }
    if (!solves_c) {
      EXPECT_NE(by_default, with({"--r-series", "E48"})) << command[3];
    }
  }
}

TEST(CommandTables, TheConstantTakesADecimalComma) {
  for (const char* format : {"--json", "--lang=en"}) {
    const CommandOutput comma = Zim({"calc", "nand", "4k7", "100n", "--k", "0,6", format});
    const CommandOutput point = Zim({"calc", "nand", "4k7", "100n", "--k", "0.6", format});
    EXPECT_EQ(comma.status, 0) << comma.err;
    EXPECT_EQ(comma.out, point.out);
    EXPECT_NE(comma.out, Zim({"calc", "nand", "4k7", "100n", format}).out);
  }
  EXPECT_NE(Zim({"calc", "nand", "4k7", "100n", "--k", "0,6", "--json"}).out.find("\"k\":0.6,"), std::string::npos);
}

// Every command takes the options of its table and refuses every other one,
// and its help shows each one it does not hide.
TEST(CommandTables, EachCommandTakesTheOptionsOfItsTable) {
  std::vector<const OptionSpec*> every;
  for (const CommandSpec* command : Commands()) {
    for (const CommandOption& option : command->options) {
      if (std::find(every.begin(), every.end(), option.option) == every.end()) every.push_back(option.option);
    }
  }
  ASSERT_GE(every.size(), 12u);
  for (const CommandSpec* command : Commands()) {
    const std::string help = Zim({"help", std::string(command->name)}).out;
    for (const OptionSpec* option : every) {
      const auto in_table = std::find_if(command->options.begin(), command->options.end(),
                                         [&](const CommandOption& o) { return o.option == option; });
      const CommandOutput output = Zim({std::string(command->name), std::string(option->name) + "=1"});
      const bool refused = output.err.find("unknown option '" + std::string(option->name) + "'") != std::string::npos;
      EXPECT_EQ(refused, in_table == command->options.end()) << command->name << " " << option->name << output.err;
      if (refused) {
        EXPECT_EQ(output.status, kStatusUsage);
      }
      // A flag stands alone in brackets, an option with its value's word.
      const std::string written = option->flag() ? "[" + std::string(option->name) + "]"
                                                 : std::string(option->name) + " " + std::string(option->metavar);
      const bool shown = help.find(written) != std::string::npos;
      EXPECT_EQ(shown, in_table != command->options.end() && in_table->shown != Shown::kHidden)
          << command->name << " " << option->name;
    }
  }
}

// ---- Views -------------------------------------------------------------------------

TEST(ResultViews, PointedNamesAreMembersOfOneObject) {
  EXPECT_EQ(JsonObject({{"a", "1"}, {"s.x", "2"}, {"s.y", "\"t\""}, {"b", "4"}, {"n.r", "5"}}),
            R"({"a":1,"s":{"x":2,"y":"t"},"b":4,"n":{"r":5}})");
  EXPECT_EQ(JsonObject({}), "{}");
}

// The cells of a text line: split at two blanks or more.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  const std::regex gap("  +");
  for (std::sregex_token_iterator it(line.begin(), line.end(), gap, -1); it != std::sregex_token_iterator(); ++it) {
    cells.push_back(*it);
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The strings of a JSON list of strings without escapes.
std::vector<std::string> Strings(const std::string& list) {
  std::vector<std::string> strings;
  const std::regex quoted(R"("([^"]*)\")");
  for (std::sregex_iterator it(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it) {
    strings.push_back((*it)[1]);
  }
  return strings;
}

TEST(ResultViews, TextJsonCsvAndCellsShowTheSameRows) {
  const std::vector<std::string> table = {"table", "nand", "--c", "100n", "--r-range", "10k..100k", "--tol", "5"};
  auto with = [&](const char* format) {
    std::vector<std::string> args = table;
    args.emplace_back(format);
    return Zim(args, true);
  };
  const CommandOutput text = with("--lang=en");
  const CommandOutput json = with("--json");
  const CommandOutput csv = with("--csv");
  const std::vector<std::string> text_lines = Lines(text.out);
  const std::vector<std::string> csv_lines = Lines(csv.out);
  // The heading, the formula, the header, E24 from 10k to 100k.
  ASSERT_EQ(text_lines.size(), 3u + 25u) << text.out;
  ASSERT_EQ(csv_lines.size(), 1u + 25u) << csv.out;
  EXPECT_EQ(csv_lines[0],
            "circuit,k,formula,r,c,frequency,period,screen.frequency,screen.period,band.low,band.high,warnings\r");
  std::size_t at = json.out.find("\"rows\":[");
  for (std::size_t i = 1; i < csv_lines.size(); ++i) {
    // The CSV cells are the JSON members of the same row, the text's cells
    // show the same screen digits.
    at = json.out.find("{\"circuit\"", at + 1);
    ASSERT_NE(at, std::string::npos);
    const std::string row = json.out.substr(at, json.out.find("}}", at) - at);
    std::vector<std::string> cells;
    std::istringstream line(csv_lines[i].substr(0, csv_lines[i].size() - 1));  // its CR off
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 10u);
    EXPECT_NE(row.find("\"r\":" + cells[3] + ",\"c\":" + cells[4] + ",\"frequency\":" + cells[5] + ",\"period\":" +
                       cells[6] + R"(,"screen":{"frequency":")" + cells[7] + R"(","period":")" + cells[8] + "\""),
              std::string::npos)
        << row << "\n"
        << csv_lines[i];
    EXPECT_EQ(Cells(text_lines[i + 2])[1], cells[7]);
    EXPECT_EQ(Cells(text_lines[i + 2])[2], cells[8]);
  }
  // The page's cells, whichever format was asked for, are the text's.
  for (const CommandOutput* output : {&text, &json}) {
    const std::string& cells = output->table;
    auto member = [&](const char* name, const char* next) {
      const std::size_t begin = cells.find(std::string("\"") + name + "\":") + std::strlen(name) + 3;
      return cells.substr(begin, cells.find(std::string("\"") + next + "\":") - begin);
    };
    EXPECT_EQ(Strings(member("header", "rows")), Cells(text_lines[2]));
    std::size_t row_at = cells.find("\"rows\":[") + 8;
    for (std::size_t i = 3; i < text_lines.size(); ++i) {
      const std::size_t end = cells.find(']', row_at);
      EXPECT_EQ(Strings(cells.substr(row_at, end - row_at)), Cells(text_lines[i])) << i;
      row_at = end + 2;
    }
    EXPECT_EQ(Strings(member("caption", "header")), (std::vector<std::string>{text_lines[0], text_lines[1]}));
  }
  EXPECT_EQ(Zim({"calibrate", "nand", "--r", "1k", "--c", "1", "--measured", "1k"}, true).table, "")
      << "a result without a table has no cells";
  EXPECT_EQ(Zim(table).table, "") << "cells only when asked for";
}

// calc's text has its values on lines, one each; a page gets them as one
// row of a table, under the heading and the formula, each cell the text's
// own and the row's data its JSON object.
TEST(ResultViews, ThePageGetsCalcAsOneRowOfTheTextsValues) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> header;
  };
  const Case kCases[] = {
      {{"calc", "nand", "4k7", "100n"}, {"R1", "C1", "frequency, Hz", "period, s", "frequency", "period", "limits"}},
      {{"calc", "astable", "1k", "10k", "100n", "--tol", "5"},
       {"R1", "R2", "C1", "frequency, Hz", "period, s", "frequency", "period", "t_high", "t_low", "duty", "band"}},
      {{"calc", "astable", "10k", "10k", "100n", "--diode", "--k", "0.7"},
       {"R1", "R2", "C1", "frequency, Hz", "period, s", "frequency", "period", "t_high", "t_low", "duty"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandOutput text = Zim(c.args, true);
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> json_args = c.args;
    json_args.emplace_back("--json");
    const CommandOutput json = Zim(json_args);
    const std::string& cells = text.table;
    auto member = [&](const char* name, const char* next) {
      const std::size_t begin = cells.find(std::string("\"") + name + "\":") + std::strlen(name) + 3;
      return cells.substr(begin, cells.find(std::string("\"") + next + "\":") - begin);
    };
    const std::vector<std::string> lines = Lines(text.out);
    EXPECT_EQ(Strings(member("caption", "header")), (std::vector<std::string>{lines[0], lines[1]}));
    EXPECT_EQ(Strings(member("header", "rows")), c.header);
    const std::vector<std::string> row = Strings(member("rows", "data"));
    ASSERT_EQ(row.size(), c.header.size());
    // Each value line of the text ("frequency  687.14 Hz  687.1 Hz"), its
    // values among the row's cells.
    for (std::size_t i = 3; i < lines.size() && lines[i].find(':') == std::string::npos; ++i) {
      std::vector<std::string> values = Cells(lines[i]);
      values.erase(values.begin());
      if (values.empty()) continue;  // the band's line, a sentence
      for (std::string value : values) {
        // The screen's digits stand without their unit in the row.
        const std::size_t blank = value.find(' ');
        const bool digits = values.size() == 2 && value == values.front();
        if (digits) value = value.substr(0, blank);
        EXPECT_NE(std::find(row.begin(), row.end(), value), row.end()) << value << " of " << lines[i];
      }
    }
    // The row's data is the JSON object, and the duty under its name too.
    const std::string data = member("data", "notes");
    EXPECT_NE(data.find(json.out.substr(0, json.out.size() - 2)), std::string::npos) << data << "\n" << json.out;
    EXPECT_EQ(data.find("\"duty\":") != std::string::npos, c.args[1] == "astable") << data;
  }
}

// What a page gets beside the format it asked for: the CSV that --csv
// writes, from the same run, where the command writes CSV; and each row's
// data, its JSON members, a percentage under its quantity's name too.
TEST(ResultViews, ThePageGetsTheCsvAndEachRowsDataOfTheSameRun) {
  const std::vector<std::string> table = {"table", "nand", "--c", "100n", "--r-range", "1k..3k"};
  for (const char* format : {"--json", "--lang=ru"}) {
    std::vector<std::string> args = table;
    args.emplace_back(format);
    const CommandOutput page = Zim(args, true, true);
    args.back() = "--csv";
    const CommandOutput csv = Zim(args);
    EXPECT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out, "");
    EXPECT_EQ(page.csv, csv.out) << format;
  }
  EXPECT_EQ(Zim(table, true).csv, "") << "CSV only when asked for";
  EXPECT_EQ(Zim({"calc", "nand", "4k7", "100n", "--json"}, true, true).csv, "") << "calc writes no CSV";
  EXPECT_EQ(Zim({"solve", "ne555", "--freq", "1x", "--json"}, true, true).csv, "") << "a refused value has none";

  const CommandOutput solve = Zim({"solve", "ne555", "--freq", "1k", "--c", "100n", "--json"}, true);
  ASSERT_EQ(solve.status, 0) << solve.err;
  const std::string data = solve.table.substr(solve.table.find("\"data\":["));
  const std::regex error(R"("error_percent":([-0-9.e+]+))");
  int rows = 0;
  for (std::sregex_iterator it(solve.out.begin(), solve.out.end(), error); it != std::sregex_iterator(); ++it) {
    EXPECT_NE(data.find((*it)[0].str()), std::string::npos) << data;
    EXPECT_NE(data.find("\"error\":" + (*it)[1].str() + "}"), std::string::npos) << data;
    ++rows;
  }
  EXPECT_EQ(rows, 2) << solve.out;
  EXPECT_NE(data.find(R"("r":7500,"c":1e-07,)"), std::string::npos) << data;
}

// A page's run gives the output that the command line gives alone, in each
// format, and the same cells whichever format it asked for.
TEST(ResultViews, ThePagesRunWritesWhatTheCommandLineWrites) {
  const std::vector<std::vector<std::string>> commands = {
      {"solve", "ne555", "--freq", "1k", "--c", "100n", "--tol", "5"},
      {"solve", "astable", "--freq", "1234.5", "--duty", "60"},
      {"solve", "nand", "--freq", "1k", "--c", "100n", "--r-values", "1k;2k2;4k7", "--r-combine"},
      {"table", "nand", "--c", "100n", "--r-range", "1k..3k"},
  };
  for (const std::vector<std::string>& command : commands) {
    std::string cells;
    for (const char* format : {"--json", "--csv", "--lang=en"}) {
      std::vector<std::string> args = command;
      args.emplace_back(format);
      const CommandOutput page = Zim(args, true, true);
      const CommandOutput alone = Zim(args);
      ASSERT_EQ(page.status, 0) << command[0] << " " << command[1] << " " << format << ": " << page.err;
      EXPECT_EQ(page.out, alone.out) << command[0] << " " << command[1] << " " << format;
      EXPECT_NE(page.table, "");
      if (cells.empty()) cells = page.table;
      EXPECT_EQ(page.table, cells) << command[0] << " " << command[1] << " " << format;
    }
  }
}

// ---- The formula's shape ---------------------------------------------------------------

// The ends of the band are the calculations of the parts at the corners
// the shape says: the largest parts for the lowest frequency.
TEST(FormulaShape, TheBandIsTheLowestAndHighestCorner) {
  auto value = [](const char* text, Quantity quantity) { return *ReadValue(text, quantity).value; };
  for (const Circuit& circuit : Circuits()) {
    EXPECT_EQ(ShapeOf(circuit.sheet().formula).r_power, -1);
    EXPECT_EQ(ShapeOf(circuit.sheet().formula).c_power, -1);
    const Design design{&circuit, circuit.sheet().k};
    const Value r = value("4k7", Quantity::kResistance);
    const Value c = value("100n", Quantity::kCapacitance);
    const FrequencyBand band = BandOf(design, r, c, {"5", "10", *DecimalOfWord("5"), *DecimalOfWord("10")});
    ASSERT_FALSE(band.stop);
    EXPECT_EQ(
        band.low,
        CalculateRow(design, value("4935", Quantity::kResistance), value("110n", Quantity::kCapacitance)).frequency);
    EXPECT_EQ(
        band.high,
        CalculateRow(design, value("4465", Quantity::kResistance), value("90n", Quantity::kCapacitance)).frequency);
    const FrequencyBand none = BandOf(design, r, c, {"0", "0", *DecimalOfWord("0"), *DecimalOfWord("0")});
    EXPECT_EQ(none.low, CalculateRow(design, r, c).frequency);
    EXPECT_EQ(none.high, none.low);
  }
}

// The estimates of a search follow the screens' computation: the frequency
// of a pair, and the resistor that gives a frequency with a capacitor.
TEST(FormulaShape, EstimatesAgreeWithTheScreensArithmetic) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-2, 6);
  for (const Circuit& circuit : Circuits()) {
    const CircuitSheet& sheet = circuit.sheet();
    for (int i = 0; i < 50; ++i) {
      const double r = std::pow(10, exponent(random) + 1);
      const double microfarads = std::pow(10, exponent(random) - 4);
      char r_text[40];
      char c_text[40];
      std::snprintf(r_text, sizeof r_text, "%.6g", r);
      std::snprintf(c_text, sizeof c_text, "%.6g", microfarads);
      const CalculationOutcome outcome =
          Calculate(sheet.formula, sheet.k, *ParseNumberWord(r_text), *ParseNumberWord(c_text));
      ASSERT_FALSE(outcome.stop);
      const Extended& f = outcome.values.F.value();
      const FrequencyEstimate estimate(sheet.formula, sheet.k, f, ToDouble(f));
      EXPECT_NEAR(estimate.FrequencyOf(std::strtod(r_text, nullptr), std::strtod(c_text, nullptr)) / ToDouble(f), 1,
                  1e-9)
          << circuit.name << " " << r_text << " " << c_text;
      EXPECT_NEAR(estimate.ResistanceFor(std::strtod(c_text, nullptr)) / std::strtod(r_text, nullptr), 1, 1e-9)
          << circuit.name << " " << r_text << " " << c_text;
    }
  }
}

}  // namespace
}  // namespace zim
