// The flow of screens as one state table.
#include "program/session.h"

#include "program/command_letters.h"
#include "program/screens.h"
#include "program/sheets.h"
#include "screen/exit_status.h"
#include "screen/program_stop.h"

namespace zim {

// Turns keys into screens through a state table that runs on until it needs a key or the program
// ends. Start and Feed enter it through Guarded, which ignores calls after the end and turns a
// ProgramStop thrown inside the step into the Stopped state with that stop's status. The state,
// the chosen sheet and the typed values stay in the session between calls, so the next key resumes
// where the last one left off.
template <typename Step>
void Session::Guarded(Step step) {
  if (done()) return;
  try {
    step();
  } catch (const ProgramStop& stop) {
    state_ = FlowState::Stopped;
    exit_status_ = stop.status;
  }
}

void Session::Start() {
  if (started_) return;
  started_ = true;
  Guarded([&] { Run(kNoKey); });
}

void Session::Feed(Input input) {
  switch (input.kind) {
    case Input::Kind::kKey:
      // A key that comes before Start first gets the title drawn, and then the same key leaves the
      // title for the instructions.
      if (!started_) Start();
      Guarded([&] { Run(input.code); });
      return;
    case Input::Kind::kBreak:
    case Input::Kind::kEndOfInput:
      // Run inside Guarded so that the stop raised here ends the session by the same path as a
      // run-time error.
      Guarded([&] { console_.BreakStop(); });
      return;
  }
}

void Session::Run(int key) {
  // Takes the key handed in; false when there is none left, so the state
  // waits for the next.
  auto take = [&key](uint8_t& code) {
    // kNoKey is -1 because 0 is a real code: keys without a character begin with it.
    if (key == kNoKey) return false;
    code = static_cast<uint8_t>(key);
    // One key answers one wait. Enter at the instructions draws the main menu, and then the take
    // in MenuKeyWait fails and Run returns.
    key = kNoKey;
    return true;
  };
  uint8_t ignored = 0;

  for (;;) {
    switch (state_) {
      case FlowState::StartUp:
        console_.SetBackgroundColor(PcColor::kBlue);
        state_ = FlowState::Title;
        break;

      case FlowState::Title:
        ShowTitleScreen(console_);
        state_ = FlowState::TitleKeyWait;
        break;

      case FlowState::TitleKeyWait:
        if (!take(ignored)) return;
        state_ = FlowState::Instructions;
        break;

      case FlowState::Instructions:
        ShowInstructionScreen(console_);
        state_ = FlowState::StartKeyWait;
        break;

      case FlowState::StartKeyWait:
        if (!take(program_.StartKey)) return;
        if (kLetterT.Matches(program_.StartKey)) {
          state_ = FlowState::MultiplierTable;
        } else if (program_.StartKey == kEnterCode) {
          state_ = FlowState::MainMenu;
        } else {
          // The state is unchanged, so the loop comes round to the same wait, finds no key and
          // returns with the report on view.
          ReportWrongKey(console_, WrongKeyText);
        }
        break;

      case FlowState::MultiplierTable:
        ShowMultiplierTable(console_);
        state_ = FlowState::TableKeyWait;
        break;

      case FlowState::TableKeyWait:
        if (!take(ignored)) return;
        state_ = FlowState::Instructions;  // the whole instruction screen again
        break;

      case FlowState::MainMenu:
        ShowMainMenu(console_);
        state_ = FlowState::MenuKeyWait;
        break;

      case FlowState::MenuKeyWait:
        if (!take(program_.MenuKey)) return;
        if (kLetterL.Matches(program_.MenuKey)) {
          state_ = FlowState::CircuitSelection;
        } else if (kLetterS.Matches(program_.MenuKey)) {
          // sheet_ must be set before Calculation is entered, since that state and both entry
          // states dereference it without a test.
          sheet_ = &MultivibratorSheet();
          state_ = FlowState::Calculation;
        } else if (kLetterN.Matches(program_.MenuKey)) {
          sheet_ = &Ne555Sheet();
          state_ = FlowState::Calculation;
        } else {
          ReportWrongKey(console_, WrongKeyText);
        }
        break;

      case FlowState::CircuitSelection:
        ShowCircuitSelection(console_);
        state_ = FlowState::CircuitKeyWait;
        break;

      case FlowState::CircuitKeyWait:
        if (!take(program_.CircuitKey)) return;
        if (const CircuitSheet* chosen = ChooseCircuit(program_.CircuitKey)) {
          sheet_ = chosen;
          state_ = FlowState::Calculation;
        } else {
          ReportWrongKey(console_, WrongCircuitKeyText);
        }
        break;

      case FlowState::Calculation:
        BeginCalculation(console_, *sheet_);
        number_reader_.Begin();
        state_ = FlowState::R1Entry;
        break;

      case FlowState::R1Entry: {
        uint8_t code = 0;
        if (!take(code)) return;
        // Until the reader gives a number the state stays put, and the next pass returns at take
        // to wait for another key.
        if (auto typed = number_reader_.Feed(console_, code)) {
          TakeR1(console_, *sheet_, program_.values, *typed);
          // The reader serves both numbers, so it is begun afresh before C1 is typed.
          number_reader_.Begin();
          state_ = FlowState::C1Entry;
        }
        break;
      }

      case FlowState::C1Entry: {
        uint8_t code = 0;
        if (!take(code)) return;
        if (auto typed = number_reader_.Feed(console_, code)) {
          TakeC1(console_, *sheet_, program_.values, *typed);
          state_ = FlowState::ReturnKeyWait;
        }
        break;
      }

      case FlowState::ReturnKeyWait:
        if (!take(program_.ReturnKey)) return;
        state_ = kLetterY.Matches(program_.ReturnKey) ? FlowState::MainMenu : FlowState::Finished;
        break;

      case FlowState::Finished:
        // The last screen stays as it is.
        exit_status_ = kStatusResult;
        return;

      case FlowState::Stopped:
        return;
    }
  }
}

}  // namespace zim
