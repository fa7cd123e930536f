#include "shell/program_state.h"
