// What a command gives: an exit status, a message for standard error, and
// the result, which the renderers (command/render.h) show as text, JSON or
// CSV. A result is rows of calculations and a few fields around them; the
// rows' values are the columns of command/columns.h, named as in JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/astable_design.h"
#include "command/design.h"
#include "command/part_search.h"
#include "screen/exit_status.h"

namespace zim {

// What an astable's row has beyond the others: R2, the two times, the duty
// cycle and the diode. Its R1 is the calculation's resistor.
struct AstableColumns {
  Value r2;
  double high = 0;          // seconds
  double low = 0;           // seconds
  double duty_percent = 0;  // the high time in percent of the period
  bool diode = false;
  std::optional<Candidate> r2_made;  // how a search made R2
};

// One calculation of a result; an astable's calculation has its R1, C,
// frequency and period in `calculation`, and the rest in `astable`.
struct ResultRow {
  Design design;
  DesignRow calculation;
  std::optional<double> error_percent;  // against a wanted frequency
  std::optional<FrequencyBand> band;    // with the parts' tolerances
  // What of it lies outside the circuit's working limits; none for a
  // circuit without them.
  std::optional<std::vector<LimitWarning>> warnings;
  // How a search made R1 and C1: one part, or two joined.
  std::optional<Candidate> r_made;
  std::optional<Candidate> c_made;
  // A pair search's other pairs of the same R1 * C1.
  std::optional<std::vector<std::pair<Candidate, Candidate>>> alternatives;
  std::optional<AstableColumns> astable;

  // Where the arithmetic stopped: in the calculation, or at an end of the band.
  std::optional<CalculationStop> Stop() const {
    if (calculation.outcome.stop) return calculation.outcome.stop;
    return band ? band->stop : std::nullopt;
  }
};

// A named JSON value: a number, a quoted string or an object, as JSON text.
// A name with a point ("needed.r") is a member of the object before it.
struct Field {
  std::string name;
  std::string json;
};

// A column of the text view's table, with the header it has there when not
// the column's own ("R1 (E24)").
struct TextColumn {
  std::string_view column;
  std::string header;
};

struct Result {
  std::vector<Field> fields;      // JSON: the object's members before the rows
  std::string_view rows_name;     // JSON: the name of the list of rows; empty, the rows are not listed
  std::vector<ResultRow> rows;    // in the order shown
  std::string text;               // text: the lines before the table
  std::vector<TextColumn> table;  // text: the table's columns; none, no table
  std::string none_text;          // text: the line instead of the table when there are no rows
  std::string notes;              // text: the lines after the table
  // A result whose text lays its row out otherwise (calc's lines, one value
  // each): `table` is the page's alone, under the lines `cells_text`.
  bool lines_text = false;
  std::string cells_text;
};

struct Outcome {
  int status = kStatusResult;
  std::optional<Result> result;  // shown in the format asked for
  std::string out;               // without a result: for standard output as it is (help, version)
  std::string err;               // for standard error
};

// A result, with status 0 and nothing for standard error.
inline Outcome ResultOutcome(Result result) {
  return {kStatusResult, std::move(result), "", ""};
}

// R and C through the screens' computation, with the band of the
// tolerances when there are any and the arithmetic did not stop, and what
// lies outside the circuit's working limits.
ResultRow CalculatedRow(const Design& design, const Value& r, const Value& c,
                        const std::optional<Tolerance>& tolerance);

// A search's choice as a row: its calculation, error, warnings, how its
// parts are made and its alternatives (`pairs`: a pair search's choice).
ResultRow ChoiceRow(const Design& design, const PartChoice& choice, const std::optional<Tolerance>& tolerance,
                    bool pairs);

// The text view's column of the warnings, at the end of the table, when
// any row has one.
void AddWarningColumn(Result& result);

// An astable's calculation as a row of a result, with the band of the
// tolerances when there are any and, unless the arithmetic stopped, what of
// it lies outside the circuit's working limits.
ResultRow AstableResultRow(const Design& design, const AstableRow& astable, const std::optional<Tolerance>& tolerance);

// The members of one row's JSON object, every column the row has.
std::vector<Field> RowFields(const ResultRow& row);

}  // namespace zim
