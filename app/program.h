// The whole program behind main(): command line, machine, the shell, the
// closing screen and the exit status.
#pragma once

namespace km {

int program_main(int argc, char** argv);

}  // namespace km
