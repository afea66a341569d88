// The text, JSON and CSV views of a result.
#include "command/render.h"

#include <algorithm>
#include <utility>

#include "command/columns.h"
#include "command/output_format.h"

namespace zim {

namespace {

// JSON values as a list: "[a,b,...]".
std::string JsonList(const std::vector<std::string>& items) {
  // The items must already be JSON text, as they are joined unchanged; an empty list gives "[]".
  std::string list = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += ",";
    list += items[i];
  }
  return list + "]";
}

// Quotes each text through JsonString, so that plain strings can be handed to JsonList.
std::vector<std::string> JsonStrings(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  items.reserve(texts.size());
  for (const std::string& text : texts) items.push_back(JsonString(text));
  return items;
}

// The members of fields [begin, end) with `prefix` (and its point) taken off
// their names.
std::string JsonMembers(const std::vector<Field>& fields, std::size_t begin, std::size_t end, std::size_t prefix) {
  // Works by recursion over a range of indexes, without copying fields. With fields "a.b", "a.c"
  // and "d", the first pass finds "a." at index 0, runs on to index 2, calls itself for [0, 2)
  // with prefix 2 to write "b" and "c" inside "a", then goes on with "d".
  std::string out;
  for (std::size_t i = begin; i < end;) {
    // The prefix never exceeds the name's length: it is 0 at the top, and a nested call gets only
    // fields whose names were just matched up to that point.
    const std::string_view name = std::string_view(fields[i].name).substr(prefix);
    if (!out.empty()) out += ",";
    const std::size_t point = name.find('.');
    if (point == std::string_view::npos) {
      out += JsonString(name);
      out += ':';
      out += fields[i].json;
      ++i;
      continue;
    }
    // The fields of one object, as long as they keep its name.
    const std::string_view object = name.substr(0, point + 1);
    // Only neighbouring fields are gathered, so the fields of one object must stand together in
    // the list; apart, they would open the same key twice. The field at i matches its own name, so
    // the run holds at least one field and the outer loop moves on.
    std::size_t last = i;
    while (last < end && std::string_view(fields[last].name).substr(prefix, object.size()) == object) ++last;
    out += JsonString(name.substr(0, point)) + ":{" + JsonMembers(fields, i, last, prefix + object.size()) + "}";
    i = last;
  }
  return out;
}

// Each row's JSON members.
using RowsFields = std::vector<std::vector<Field>>;
// Kept apart from the rendering so that RenderWithCells can build the fields once and pass them to
// both views.
RowsFields FieldsOfRows(const Result& result) {
  RowsFields fields;
  fields.reserve(result.rows.size());
  for (const ResultRow& row : result.rows) fields.push_back(RowFields(row));
  return fields;
}

std::string RenderJson(const Result& result, const RowsFields& rows_fields) {
  std::string json(1, '{');
  json += JsonMembers(result.fields, 0, result.fields.size(), 0);
  // A result without a rows name writes its own fields alone; with a name but no rows, the member
  // is still there as an empty list.
  if (!result.rows_name.empty()) {
    std::vector<std::string> rows;
    rows.reserve(result.rows.size());
    for (const std::vector<Field>& fields : rows_fields) rows.push_back(JsonObject(fields));
    // The comma belongs only between the result's own fields and the rows, so it is left out when
    // there are no fields before it.
    if (!result.fields.empty()) json += ",";
    json += JsonString(result.rows_name) + ":" + JsonList(rows);
  }
  return json + "}\n";
}

// A CSV cell, in quotes when it holds a comma, a quote or a line break.
std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// RFC 4180: the header, then a record per row, each line ended by CR LF.
// The columns are the JSON members that any row has, named as there.
std::string RenderCsv(const Result& result) {
  if (result.rows_name.empty()) return "";
  std::vector<const Column*> columns;
  for (const Column& column : Columns()) {
    // A column without a JSON name belongs to the text view alone and stays out of the CSV.
    if (column.json == nullptr) continue;
    if (std::any_of(result.rows.begin(), result.rows.end(), [&](const ResultRow& row) { return Has(column, row); })) {
      columns.push_back(&column);
    }
  }
  auto line = [](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += ',';
      out += CsvCell(cells[i]);
    }
    return out + "\r\n";
  };
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  for (const Column* column : columns) cells.emplace_back(column->name);
  std::string out = line(cells);
  for (const ResultRow& row : result.rows) {
    cells.clear();
    // A row lacking a column that another row has gets an empty cell, which keeps every record as
    // long as the header.
    for (const Column* column : columns) cells.push_back(Has(*column, row) ? column->raw(row) : "");
    out += line(cells);
  }
  return out;
}

// The text view's table: the header row, then a row of cells for each row.
std::vector<std::vector<std::string>> TextCells(const Result& result, Language language) {
  // Starts with one row, the header, so the cells of result.rows[i] are at index i + 1.
  std::vector<std::vector<std::string>> cells(1);
  for (const TextColumn& column : result.table) {
    // A header given by the table itself wins over the column's own, which is taken in the chosen
    // language.
    cells[0].push_back(column.header.empty() ? std::string(ColumnNamed(column.column).header.In(language))
                                             : column.header);
  }
  for (const ResultRow& row : result.rows) {
    std::vector<std::string>& line = cells.emplace_back();
    for (const TextColumn& column : result.table) {
      const Column& one = ColumnNamed(column.column);
      line.push_back(Has(one, row) ? one.text(row, language) : "");
    }
  }
  return cells;
}

std::string RenderText(const Result& result, Language language) {
  if (result.table.empty() || result.lines_text) return result.text + result.notes;
  // With no rows, the none line replaces both the table and the notes. If that line is empty too,
  // the header is still printed.
  if (result.rows.empty() && !result.none_text.empty()) return result.text + result.none_text + "\n";
  return result.text + AlignedTable(TextCells(result, language)) + result.notes;
}

}  // namespace

std::string Render(const Result& result, OutputFormat format, Language language) {
  switch (format) {
    case OutputFormat::kJson:
      return RenderJson(result, FieldsOfRows(result));
    case OutputFormat::kCsv:
      return RenderCsv(result);
    case OutputFormat::kText:
      break;
  }
  return RenderText(result, language);
}

// Two passes: the first finds each column's widest cell, the second pads to it. For the rows {"R",
// "C"} and {"100", "1"} the first width is 3, so "R" is followed by 3 - 1 + 2 = 4 blanks and "100"
// by 2.
std::string AlignedTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to the longest one.
    if (widths.size() < row.size()) widths.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], TextWidth(row[i]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // Padding is counted by TextWidth, the same measure as the widths, so the subtraction cannot
      // go below zero.
      if (i + 1 < row.size()) line += std::string(widths[i] - TextWidth(row[i]) + 2, ' ');
    }
    // Empty cells at the end leave no blanks behind.
    line.erase(line.find_last_not_of(' ') + 1);
    // A row of blanks alone still gives an empty line: npos + 1 wraps to 0, and the erase takes
    // the whole text.
    out += line + "\n";
  }
  return out;
}

std::string JsonObject(const std::vector<Field>& fields) {
  std::string object(1, '{');
  object += JsonMembers(fields, 0, fields.size(), 0);
  return object + "}";
}

namespace {

std::string TableCellsOf(const Result& result, Language language, const RowsFields& rows_fields) {
  if (result.table.empty()) return "";
  // A text's lines, each without its line feed.
  auto lines = [](const std::string& text) {
    std::vector<std::string> list;
    for (std::size_t start = 0; start < text.size();) {
      // Without a further line feed, find gives npos and the end is clipped to the text's size.
      // "a\nb" gives "a" and "b"; "a\n" gives just "a", with no empty line after it.
      const std::size_t end = std::min(text.find('\n', start), text.size());
      list.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return JsonList(JsonStrings(list));
  };
  const std::vector<std::vector<std::string>> cells = TextCells(result, language);
  std::vector<std::string> rows;
  // Starts at 1 because row 0 is the header, written separately below.
  for (std::size_t i = 1; i < cells.size(); ++i) rows.push_back(JsonList(JsonStrings(cells[i])));
  std::vector<std::string> data;
  // Each row is copied on purpose: the members added here must not reach the shared fields, which
  // the JSON view is also made from.
  for (std::vector<Field> fields : rows_fields) {
    constexpr std::string_view kPercent = "_percent";
    // The count is taken before the loop adds members, so the added ones are not visited. The name
    // is read afresh on each pass, as push_back may move the fields.
    for (std::size_t i = 0, count = fields.size(); i < count; ++i) {
      const std::string& name = fields[i].name;
      // The name must be longer than the suffix, so the short name is never empty. Names with a
      // point are passed over, since a copy added at the end would be parted from the other fields
      // of its object.
      if (name.size() > kPercent.size() && name.ends_with(kPercent) && name.find('.') == std::string::npos) {
        fields.push_back({name.substr(0, name.size() - kPercent.size()), fields[i].json});
      }
    }
    data.push_back(JsonObject(fields));
  }
  // When the text view is lines rather than a table, the caption comes from cells_text, since
  // result.text then holds those lines.
  return R"({"caption":)" + lines(result.lines_text ? result.cells_text : result.text) + R"(,"header":)" +
         JsonList(JsonStrings(cells[0])) + R"(,"rows":)" + JsonList(rows) + R"(,"data":)" + JsonList(data) +
         R"(,"notes":)" + lines(result.notes) + R"(,"none":)" + JsonString(result.none_text) + "}";
}

}  // namespace

std::string TableCells(const Result& result, Language language) {
  return TableCellsOf(result, language, FieldsOfRows(result));
}

std::pair<std::string, std::string> RenderWithCells(const Result& result, OutputFormat format, Language language) {
  // Only the JSON view needs the rows' fields, so for text and CSV the two calls repeat none of
  // that work.
  if (format != OutputFormat::kJson) return {Render(result, format, language), TableCells(result, language)};
  const RowsFields fields = FieldsOfRows(result);
  return {RenderJson(result, fields), TableCellsOf(result, language, fields)};
}

}  // namespace zim
