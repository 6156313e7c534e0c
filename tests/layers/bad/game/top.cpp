// A file at the top of game/ that includes the composition root and looks an
// object up through a global.
#include "engine/engine.h"

void hideHold() { eng::find("Hold"); }
