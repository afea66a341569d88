// The loop over a blocking front end.
#include "program/front_end.h"

namespace zim {

void RunSession(Session& session, FrontEnd& front_end) {
  session.Start();
  for (;;) {
    front_end.Present(session.screen());
    if (session.done()) return;
    const std::optional<Input> input = front_end.Read();
    if (!input) return;
    if (input->kind != Input::Kind::kKey) front_end.DropPendingKeys();
    session.Feed(*input);
  }
}

}  // namespace zim
