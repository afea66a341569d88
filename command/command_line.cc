// The command line: the words read into a request, the command run, its
// result shown in the format asked for, and the output handed to the front
// end's writers.
#include "command/command_line.h"

#include <tuple>

#include "command/commands.h"
#include "command/render.h"
#include "command/request.h"

namespace zim {

CommandOutput RunCommandLine(const std::vector<std::string>& args, const CommandContext& context) {
  Read<Request> request = ReadRequest(args, context);
  if (request) request.value->read_file = context.read_file;
  Outcome outcome = request ? request->command->run(*request) : request.instead;
  if (request && request->refused_format && outcome.status != kStatusUsage) outcome = *request->refused_format;
  CommandOutput output{outcome.status, outcome.out, outcome.err, "", ""};
  if (request && outcome.result) {
    if (context.table_cells) {
      std::tie(output.out, output.table) = RenderWithCells(*outcome.result, request->format, request->language);
    } else {
      output.out = Render(*outcome.result, request->format, request->language);
    }
    if (context.csv_too && request->command->formats == Formats::kCsvAndJson) {
      output.csv = Render(*outcome.result, OutputFormat::kCsv, request->language);
    }
  }
  return output;
}

int DeliverCommandOutput(const CommandOutput& output, const TextWriter& out, const TextWriter& err) {
  std::string reason;
  std::string ignored;
  if (!output.out.empty() && !out(output.out, reason)) {
    if (!output.err.empty()) err(output.err, ignored);
    err("zim: cannot write the output" + (reason.empty() ? std::string() : ": " + reason) + "\n", ignored);
    return kStatusFailure;
  }
  if (!output.err.empty()) err(output.err, ignored);
  return output.status;
}

}  // namespace zim
