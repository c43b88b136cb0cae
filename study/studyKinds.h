#ifndef STUDYKINDS_H
#define STUDYKINDS_H

// The kinds of map that the workload study compares. A study cell runs each kind with plain keys
// (timed, and checked call by call) and with counting keys (checked and counted), over integers or
// texts, so a kind is the four ways to make an empty map of it, all behind BST<K, int>.
//
// studyKinds() is the list the study runs: this library's maps from the project's list of them
// (support/mapList.h), so a new map of this library is one line there; then the peers.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "countedKeys.h"
#include "countingView.h"
#include "mapAdapters.h"
#include "mapList.h"

struct Kind {
    std::string name;
    std::function<BST<int, int>*()> ints;
    std::function<BST<CountedInt, int>*()> countedInts;
    std::function<BST<std::string, int>*()> texts;
    std::function<BST<CountedText, int>*()> countedTexts;
    // One of this library's maps: the build-time switches of its engine change it, so the
    // study's ablation builds time it (and leave the peers, which they do not change, to the
    // main build, but for the one peer they time as a common reference).
    bool library = false;
    // One of this library's drop-in std::maps (map.h): the ablation builds leave it out, as its
    // engine is its own map's, whose ablation they time.
    bool dropIn = false;
};

// A map of this library with a default constructor.
template <template <typename...> class Tree>
Kind treeKind(std::string name) {
    return {std::move(name),
            [] { return new Tree<int, int>(); },
            [] { return new Tree<CountedInt, int>(); },
            [] { return new Tree<std::string, int>(); },
            [] { return new Tree<CountedText, int>(); },
            true,
            false};
}

// A map from another library, through its adapter.
template <template <typename> class Peer>
Kind peerKind(std::string name) {
    return {std::move(name),
            [] { return new Peer<int>(); },
            [] { return new Peer<CountedInt>(); },
            [] { return new Peer<std::string>(); },
            [] { return new Peer<CountedText>(); },
            false,
            false};
}

// One of this library's drop-in std::maps (map.h, support/mapAdapters.h), with its rule's
// settings where given. Its restructuring is its own map's, made by the same engine: the counting
// build counts its rotations, as for its own map.
template <typename DropIn, typename... Settings>
Kind dropInKind(std::string name, Settings... settings) {
    return {std::move(name),
            [=] { return new typename DropIn::template Of<int>(settings...); },
            [=] { return new typename DropIn::template Of<CountedInt>(settings...); },
            [=] { return new typename DropIn::template Of<std::string>(settings...); },
            [=] { return new typename DropIn::template Of<CountedText>(settings...); },
            true,
            true};
}

// The hybrid with measuring interval maxCount and ratio limit maxRatio, named
// SPLAVL(maxCount,maxRatio).
inline Kind hybridKind(int maxCount, int maxRatio) {
    return {"SPLAVL(" + std::to_string(maxCount) + "," + std::to_string(maxRatio) + ")",
            [=] { return new SPLAVL<int, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<CountedInt, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<std::string, int>(maxCount, maxRatio); },
            [=] { return new SPLAVL<CountedText, int>(maxCount, maxRatio); },
            true,
            false};
}

// The peer that every build of the study times as the common reference of its ablation: pooled,
// so that no switch of this library's engine changes it.
inline const char* referencePeer() {
    return "std::map+pool";
}

// Every map the study runs, AVLTree first (every ratio is to it): this library's maps, each with
// its default parameters, and the hybrid also with an interval of 101 and a limit of 40; then the
// drop-in std::maps of the same rules and settings, a heap block per node. The peers come twice:
// as they allocate by default (a heap block per node), and with "+pool", a pool of the map's own
// like the one this library's maps keep (support/mapAdapters.h); Boost.Container's maps only as
// they allocate by default.
inline std::vector<Kind> studyKinds() {
    std::vector<Kind> kinds;
    mapList::forEachMap([&kinds](auto kind, const char*, const char* label) {
        kinds.push_back(treeKind<decltype(kind)::template Of>(label));
        if constexpr (mapList::isKind<decltype(kind), SPLAVL>) kinds.push_back(hybridKind(101, 40));
    });
    forEachDropInMap([&kinds](auto kind, const char* label) {
        using DropIn = decltype(kind);
        kinds.push_back(dropInKind<DropIn>(label));
        if constexpr (std::is_same_v<DropIn, StandardKind<twinscan::splavl_map>>)
            kinds.push_back(
                dropInKind<DropIn>("splavl_map(101,40)", twinscan::splavl_tuning{101, 40}));
    });
    std::vector<Kind> peers = {
        peerKind<StdMapOf>("std::map"),
        peerKind<PooledStdMapOf>("std::map+pool"),
#ifdef TWINSCAN_HAVE_BOOST
        peerKind<BoostAvlMapOf>("boost::container::map<avl>"),
        peerKind<BoostSplayMapOf>("boost::container::map<splay>"),
        peerKind<BoostAvlSetOf>("boost::avl_set"),
        peerKind<PooledBoostAvlSetOf>("boost::avl_set+pool"),
        peerKind<BoostSplaySetOf>("boost::splay_set"),
        peerKind<PooledBoostSplaySetOf>("boost::splay_set+pool"),
#endif
#ifdef TWINSCAN_HAVE_ABSL
        peerKind<AbslBtreeOf>("absl::btree_map"),
        peerKind<PooledAbslBtreeOf>("absl::btree_map+pool"),
#endif
    };
    kinds.insert(kinds.end(), peers.begin(), peers.end());
    return kinds;
}

#endif
