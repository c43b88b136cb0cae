#ifndef STUDYKINDS_H
#define STUDYKINDS_H

// The kinds of map that the workload study compares. A study cell runs each kind with plain keys
// (timed) and with counting keys (checked and counted), over integers or texts, so a kind is the
// four ways to make an empty map of it, all behind BST<K, int>.

#include <functional>
#include <string>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "countedKeys.h"
#include "countingView.h"
#include "mapAdapters.h"

struct Kind {
    std::string name;
    std::function<BST<int, int>*()> ints;
    std::function<BST<CountedInt, int>*()> countedInts;
    std::function<BST<std::string, int>*()> texts;
    std::function<BST<CountedText, int>*()> countedTexts;
};

// This library's AVLTree and SplayTree.
template <template <typename, typename> class Tree>
Kind treeKind(std::string name) {
    return {std::move(name), [] { return new Tree<int, int>(); },
            [] { return new Tree<CountedInt, int>(); }, [] { return new Tree<std::string, int>(); },
            [] { return new Tree<CountedText, int>(); }};
}

// A map from another library, through its adapter.
template <template <typename> class Peer>
Kind peerKind(std::string name) {
    return {std::move(name), [] { return new Peer<int>(); }, [] { return new Peer<CountedInt>(); },
            [] { return new Peer<std::string>(); }, [] { return new Peer<CountedText>(); }};
}

// The hybrid with measuring interval maxCount and ratio limit maxRatio, named
// SPLAVL(maxCount,maxRatio).
inline Kind hybridKind(int maxCount, int maxRatio) {
    return {"SPLAVL(" + std::to_string(maxCount) + "," + std::to_string(maxRatio) + ")",
            [=] { return new SPLAVL<int, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<CountedInt, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<std::string, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<CountedText, int>(maxCount, maxRatio); }};
}

#endif
