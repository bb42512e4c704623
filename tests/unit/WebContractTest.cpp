// The browser's contract names the game's frame sleep without including the game: the build
// holds the two equal.
#include "platform/web/WebContract.h"
#include "play/GamePlay.h"

static_assert(glumpo::web::contract::kFrameSleepMs == glumpo::play::kFrameSleepMs,
              "the page's frame figures count sleeps of the play loop's length");
