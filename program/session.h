// The program as keys in, screens out: one run of the calculator, from
// start-up to its end, driven by the front end. It does no I/O and never
// waits: the front end hands in each input as it comes (screen/input.h),
// shows screen() after each call, and ends the process once done().
//
// Keys are codes 0-255 as the PC keyboard gives them: a character as its
// CP866 code, a key without one as 0 and then its scan code. The break key
// (and the end of input, which ends the program the same way) takes effect
// at once: "^C" and a line end are written at the cursor and the program
// ends with status 255; the front end drops the keys it holds unread.
// A front end that reads by blocking is driven by RunSession
// (program/front_end.h).
//
// The flow is one state table (Run). Every state in which the program waits
// for a key is named after that wait; the others do their work and move on.
#pragma once

#include <cstdint>

#include "program/calculation.h"
#include "screen/console.h"
#include "screen/exit_status.h"
#include "screen/input.h"
#include "screen/number_line_reader.h"
#include "screen/screen.h"

namespace zim {

enum class FlowState {
  StartUp,           // the background set, once
  Title,             // the title screen drawn
  TitleKeyWait,      // any key leaves the title
  Instructions,      // the instruction screen drawn
  StartKeyWait,      // T: the table, Enter: the main menu
  MultiplierTable,   // the table drawn
  TableKeyWait,      // any key: the instructions again
  MainMenu,          // the main menu drawn
  MenuKeyWait,       // L: circuit selection, S: multivibrator, N: NE555
  CircuitSelection,  // the three gate circuits drawn
  CircuitKeyWait,    // a, b or c: that circuit's calculation
  Calculation,       // the chosen sheet drawn, R1 asked for
  R1Entry,           // R1 being typed
  C1Entry,           // C1 being typed
  ReturnKeyWait,     // Y: the main menu again, any other key: the end
  Finished,          // ended with status 0
  Stopped,           // ended by a run-time error or the break key
};

// What the program keeps for the whole run: the key byte of each prompt,
// the last code read there, and the numbers of the last calculation.
struct ProgramState {
  uint8_t StartKey = 0;
  uint8_t MenuKey = 0;
  uint8_t CircuitKey = 0;
  uint8_t ReturnKey = 0;
  CircuitValues values;
};

class Session {
 public:
  // Start-up and the title screen; then the session waits for a key.
  void Start();

  // One input: a key code, the break key, or the end of input (which ends
  // the program as the break key does). A key starts the session if Start
  // has not; everything is ignored once the session is done.
  void Feed(Input input);

  const Screen& screen() const { return console_.screen(); }
  bool done() const { return state_ == FlowState::Finished || state_ == FlowState::Stopped; }
  // 0 after the return prompt; 106, 200 or 205 after a run-time error; 255
  // after the break key or the end of input. Only meaningful once done().
  int exit_status() const { return exit_status_; }
  FlowState state() const { return state_; }
  const ProgramState& program() const { return program_; }

 private:
  // Runs the state table from the current state until it waits for a key or
  // the program ends. `key` is the code just handed in (0-255, or kNoKey),
  // taken by the first state that waits for one.
  static constexpr int kNoKey = -1;
  void Run(int key);
  // Runs `step`, turning a program stop inside it into the end of the session.
  template <typename Step>
  void Guarded(Step step);

  Console console_;
  NumberLineReader number_reader_;
  ProgramState program_;
  const CircuitSheet* sheet_ = nullptr;  // the calculation chosen
  FlowState state_ = FlowState::StartUp;
  int exit_status_ = kStatusResult;
  bool started_ = false;
};

}  // namespace zim
