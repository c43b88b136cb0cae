#ifndef TWINSCAN_RANDOMIZEDSPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_RANDOMIZEDSPLAYTREE_PRIVATE_INL_H

// RandomizedSplayTree has no private operation of its own: its descent, removal and restructuring
// are the shared engine's (detail/splayingMap.h, detail/treePaths.h), and its rule is in
// detail/randomizedSplaying.h.

#include "RandomizedSplayTree.h"
#include "detail/randomizedSplaying.h"


#endif
