// The headless program's whole run, from its command line to its exit status: gobblerun-headless's main,
// and the phone library's Java entry (GobblePlayer.runGame).
#pragma once

namespace app {

int RunHeadless(int argc, char** argv);

}  // namespace app
