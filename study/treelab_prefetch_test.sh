#!/usr/bin/env bash
# The study's build without prefetch must differ from the full build in the prefetches alone, and
# the full build must have them: if the compiler calls other functions of the library out of line
# in one build than in the other, the ablation measures that choice instead of the prefetch; and a
# prefetch it drops is measured as none. Checks that both builds hold the same library functions
# out of line, that the lookup (contains) of each map whose descent prefetches does so in the
# full build, itself or in a function it calls, and that both builds start those lookups on 64-byte
# lines.
#   treelab_prefetch_test.sh FULL-BUILD NO-PREFETCH-BUILD
set -euo pipefail
full=$1 without=$2
outOfLine() {
    nm --demangle --defined-only "$1" | awk '$2 ~ /^[TtWw]$/ { $1 = ""; $2 = ""; print }' |
        grep 'twinscan::' | sort -u
}
if ! differ=$(diff <(outOfLine "$full") <(outOfLine "$without")); then
    echo "the build without prefetch compiles the library's functions differently:"
    echo "$differ" | grep '^[<>]' |
        sed 's/^</  only with prefetch:   /; s/^>/  only without it:      /'
    exit 1
fi
# The lookups of every map of the library on int keys that prefetch: all but the top-down splay
# tree's, whose splay compares and relinks in one pass, and the move-to-root tree's, whose search
# goes without (detail/core/treePath.h: searchToEnd).
lookupOf() {  # the lookups on int keys of the maps named, as a pattern of their demangled names
    echo "^twinscan::($1)<int, int, .*::contains\\(int\\)\$"
}
prefetching=$(lookupOf 'AVLTree|SPLAVL|detail::SplayingMap')
missing=$(objdump --disassemble --demangle --no-show-raw-insn "$full" | awk -v lookups="$prefetching" '
    /^[0-9a-f]+ <.*>:$/ {
        name = substr($0, index($0, "<") + 1); sub(/>:$/, "", name)
        address = $1; sub(/^0+/, "", address); names[address] = name
        next
    }
    /prefetch/ { prefetches[name] = 1 }
    /\tcall +[0-9a-f]+ </ {
        split($0, part, /call +/); split(part[2], target, " ")
        calls[name] = calls[name] " " target[1]
    }
    END {
        for (n in names) {
            name = names[n]
            if (name !~ lookups) continue
            ++found
            if (name in prefetches) continue
            split(calls[name], callees, " "); ok = 0
            for (c in callees) if (names[callees[c]] in prefetches) ok = 1
            if (!ok) print "  " name
        }
        if (found < 7) print "  (only " found + 0 " of the 7 maps'\'' lookups found)"
    }')
if [ -n "$missing" ]; then
    echo "these lookups of the full build have no prefetch, in themselves or in what they call:"
    echo "$missing"
    exit 1
fi
# Both builds start those lookups, and the move-to-root tree's, on 64-byte lines
# (twinscan_timing_options in CMakeLists.txt: where the compiler would otherwise place a loop
# depends on the rest of the executable, and the two builds would time it differently for that
# alone).
lookups=$(lookupOf 'AVLTree|SPLAVL|SplayTree|detail::SplayingMap')
for build in "$full" "$without"; do
    unaligned=$(nm --demangle --defined-only "$build" |
        awk -v lookups="$lookups" '{ address = $1; $1 = ""; $2 = ""; sub(/^ +/, "") }
            $0 ~ lookups { print address " " $0 }' |
        while read -r address name; do
            if (( 16#$address % 64 != 0 )); then echo "  $name at $address"; fi
        done)
    if [ -n "$unaligned" ]; then
        echo "these lookups of $build do not start on a 64-byte line:"
        echo "$unaligned"
        exit 1
    fi
done
echo "passed: the same functions out of line in both builds, every lookup that should prefetch" \
    "does, and all start on a 64-byte line"
