// Process entry of zeplor-tessary: the runtime's start-up, then the
// application main.
#include <csignal>

#include "app/app.h"

int main(int argc, char** argv) {
  // A closed pipe on standard output must end a print quietly, not kill
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  return desk::app_main(argc, argv);
}
