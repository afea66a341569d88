// The command line on Windows: the files its values name read through
// their wide names, and its output as wide characters to a console, UTF-8 to
// a pipe or a file, a failed write reported and a closed pipe ended quietly.
#include "platform/windows/command_output.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "command/commands.h"
#include "platform/windows/command_words.h"
#include "screen/exit_status.h"

#ifndef ZIM_VERSION
#error "ZIM_VERSION must be defined by the build"
#endif

namespace zim::windows {

namespace {

constexpr WORD kRussianPrimaryLanguage = 0x19;  // LANG_RUSSIAN

// A pipe whose reader has gone (`zim.exe ... | more` left early): the end
// without a word that the standard tools have, with the status a POSIX
// shell shows for it.
[[noreturn]] void EndByClosedPipe() {
  ExitProcess(kStatusClosedPipe);
}

// Writes `utf8` to `handle`: wide characters to a console, the bytes
// themselves to anything else. False when it could not be written; a closed
// pipe does not return.
bool WriteText(HANDLE handle, std::string_view utf8) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    const std::u16string wide = Utf16OfUtf8(utf8);
    std::size_t done = 0;
    while (done < wide.size()) {
      DWORD written = 0;
      const auto count = static_cast<DWORD>(wide.size() - done);
      if (WriteConsoleW(handle, wide.data() + done, count, &written, nullptr) == 0 || written == 0) return false;
      done += written;
    }
    return true;
  }
  while (!utf8.empty()) {
    DWORD written = 0;
    if (WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) == 0) {
      const DWORD error = GetLastError();
      // The reader gone: Windows says that the pipe is closing or broken,
      // wine that no process is on the other end.
      if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED) {
        EndByClosedPipe();
      }
      return false;
    }
    if (written == 0) return false;
    utf8.remove_prefix(written);
  }
  return true;
}

// A file of values is small; a larger one is refused rather than read.
constexpr LONGLONG kMostFileBytes = 1 << 20;

// The system's message for an error, in UTF-8, without its line end.
std::string ErrorText(DWORD error) {
  wchar_t* message = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text;
  for (DWORD i = 0; i < length; ++i) {
    const auto ch = static_cast<char32_t>(message[i]);
    if (ch < 0x80) {
      text.push_back(static_cast<char>(ch));
    } else {
      text.push_back('?');
    }
  }
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) text.pop_back();
  return text.empty() ? "error " + std::to_string(error) : text;
}

// The whole of a file of a UTF-8 name.
FileText ReadWholeFile(const std::string& name) {
  const std::u16string wide = Utf16OfUtf8(name);
  const std::wstring path(wide.begin(), wide.end());
  const HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {std::nullopt, ErrorText(GetLastError())};
  FileText result;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) == 0) {
    result.reason = ErrorText(GetLastError());
  } else if (size.QuadPart > kMostFileBytes) {
    result.reason = "larger than 1 MiB";
  } else {
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!text.empty() && ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr) == 0) {
      result.reason = ErrorText(GetLastError());
    } else {
      text.resize(got);
      result.text = std::move(text);
    }
  }
  CloseHandle(file);
  return result;
}

}  // namespace

std::vector<std::string> CommandLineWords() {
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return {};
  std::u16string text;
  for (; *line != L'\0'; ++line) text += static_cast<char16_t>(*line);
  return SplitCommandLine(text);
}

CommandContext WindowsCommandContext() {
  CommandContext context;
  context.platform = Platform::kWindowsConsole;
  context.commands = Commands();
  context.version = ZIM_VERSION;
  // A lambda rather than the function itself: a function pointer held in a
  // std::function brings the runtime's type descriptions of pointers,
  // functions and every fundamental type into zim.exe (about 5 KB).
  context.read_file = [](const std::string& name) { return ReadWholeFile(name); };
  if ((GetUserDefaultUILanguage() & 0x3FF) == kRussianPrimaryLanguage) context.language = Language::kRussian;
  return context;
}

int WriteCommandOutput(const CommandOutput& output) {
  auto writer = [](DWORD which) {
    return [handle = GetStdHandle(which)](std::string_view utf8, std::string&) { return WriteText(handle, utf8); };
  };
  return DeliverCommandOutput(output, writer(STD_OUTPUT_HANDLE), writer(STD_ERROR_HANDLE));
}

}  // namespace zim::windows
