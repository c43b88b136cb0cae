#ifndef CONFORMANCE_FACADELIST_H
#define CONFORMANCE_FACADELIST_H

// The library's drop-in replacements for std::map and std::set, one pair for each restructuring
// rule: X(NAME) stands for twinscan::NAME##_map and twinscan::NAME##_set.
#define TWINSCAN_EVERY_FACADE(X) \
    X(avl)                       \
    X(move_to_root)              \
    X(splavl)                    \
    X(bottom_up_splay)           \
    X(top_down_splay)            \
    X(semi_splay)                \
    X(intermittent_splay)        \
    X(conditional_splay)         \
    X(randomized_splay)

#endif
