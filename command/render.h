// The three views of a result: text (aligned columns two blanks apart),
// JSON (one object, fixed names) and CSV; and the text view's table as
// cells, for a page that lays them out itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "command/language.h"
#include "command/request.h"
#include "command/result.h"

namespace zim {

// The result in `format`, ending with a line feed ("" when the result has
// nothing in that format).
std::string Render(const Result& result, OutputFormat format, Language language);

// Rows of cells in columns two blanks apart, one line each.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows);

// The fields as one JSON object; a field named "a.b" goes into the object
// "a", with the fields of that name next to it.
std::string JsonObject(const std::vector<Field>& fields);

// The text view's table as JSON for a page: {"caption":[the lines before
// the table],"header":[cells],"rows":[[cells],...],"data":[{...},...],
// "notes":[the lines after the table],"none":the line without rows}; ""
// for a result without a table (a text of lines has the page's own,
// Result::lines_text). Each
// row's data is its JSON object, and a member named with its unit
// ("duty_percent") is there under the quantity's name too ("duty").
std::string TableCells(const Result& result, Language language);

// Render(result, format, language) and TableCells(result, language), each
// row's JSON members made once for both.
std::pair<std::string, std::string> RenderWithCells(const Result& result, OutputFormat format, Language language);

}  // namespace zim
