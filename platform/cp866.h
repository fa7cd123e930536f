// The code-page 866 texts live in the core; the drawing layer uses them too.
#pragma once

#include "core/text/cp866.h"
