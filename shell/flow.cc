// The flow of screens as one visible state machine.
#include "shell/flow.h"

#include "calculators/shared_texts.h"
#include "calculators/sheets.h"
#include "shell/command_letters.h"
#include "shell/screens.h"

namespace zim {

int RunProgram(Console& console, ProgramState& state) {
  using Calculator = void (*)(Console&, CircuitValues&);
  Calculator calculator = nullptr;
  FlowState flow = FlowState::StartUp;

  for (;;) {
    switch (flow) {
      case FlowState::StartUp:
        AssignSharedTexts();
        console.SetBackgroundColor(1);
        flow = FlowState::Title;
        break;

      case FlowState::Title:
        ShowTitleScreen(console);
        console.GetKey();
        flow = FlowState::Instructions;
        break;

      case FlowState::Instructions:
        ShowInstructionScreen(console);
        flow = FlowState::StartKeyWait;
        break;

      case FlowState::StartKeyWait:
        state.StartKey = console.GetKey();
        if (kLetterT.Matches(state.StartKey)) {
          flow = FlowState::MultiplierTable;
        } else if (state.StartKey == kEnterCode) {
          flow = FlowState::MainMenu;
        } else {
          ReportWrongKey(console, WrongKeyText);
        }
        break;

      case FlowState::MultiplierTable:
        ShowMultiplierTable(console);
        console.GetKey();
        flow = FlowState::Instructions;
        break;

      case FlowState::MainMenu:
        ShowMainMenu(console);
        flow = FlowState::MenuKeyWait;
        break;

      case FlowState::MenuKeyWait:
        state.MenuKey = console.GetKey();
        if (kLetterL.Matches(state.MenuKey)) {
          flow = FlowState::CircuitSelection;
        } else if (kLetterS.Matches(state.MenuKey)) {
          calculator = RunMultivibratorCalculator;
          flow = FlowState::Calculation;
        } else if (kLetterN.Matches(state.MenuKey)) {
          calculator = RunNe555Calculator;
          flow = FlowState::Calculation;
        } else {
          ReportWrongKey(console, WrongKeyText);
        }
        break;

      case FlowState::CircuitSelection:
        RunCircuitSelection(console, state.values, state.CircuitKey);
        flow = FlowState::ReturnKeyWait;
        break;

      case FlowState::Calculation:
        calculator(console, state.values);
        flow = FlowState::ReturnKeyWait;
        break;

      case FlowState::ReturnKeyWait:
        state.ReturnKey = console.GetKey();
        flow = kLetterY.Matches(state.ReturnKey) ? FlowState::MainMenu : FlowState::Finished;
        break;

      case FlowState::Finished:
        // The last screen stays as it is.
        console.Flush();
        return 0;
    }
  }
}

}  // namespace zim
