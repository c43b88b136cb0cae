# The verdicts of the workload study's decision table (treelab --merge, tables.md), for scripts
# that set two runs' tables side by side (scripts/traceVerdicts, scripts/compareLoads). Read with
# -F' [|] ', a row of the table is | family | workload | n | fastest of all | fastest of this
# library | ...; each of the two picks is "`A` 0.48x; against `B`: 0.93x [0.90, 0.97], ahead" or
# "...; a tie with `B`, `C`".

# A pick in short: "A ahead", or "A tie B C" with the names tied with A.
function verdict(cell,    name, tied) {
    match(cell, /`[^`]*`/)
    name = substr(cell, RSTART + 1, RLENGTH - 2)
    if (cell !~ /a tie with/) return name " ahead"
    tied = cell
    sub(/.*a tie with /, "", tied)
    gsub(/`/, "", tied)
    gsub(/, /, " ", tied)
    return name " tie " tied
}

# Two verdicts are the same when they name the same map ahead, or are both ties in which each
# names the other's pick; compatible when one is a tie that names the other's pick, which is
# ahead; else they differ.
function compared(a, b,    pa, pb) {
    if (a == b) return "same"
    pa = a
    sub(/ .*/, "", pa)
    pb = b
    sub(/ .*/, "", pb)
    if (a ~ / tie / && b ~ / tie /)
        return index(" " b " ", " " pa " ") && index(" " a " ", " " pb " ") ? "same" : "differ"
    if (a ~ / tie /) return index(" " a " ", " " pb " ") ? "compatible" : "differ"
    if (b ~ / tie /) return index(" " b " ", " " pa " ") ? "compatible" : "differ"
    return "differ"
}

# A row of the decision table (the section "## Decision table", not the tables after it): sets
# family, workload and n, and returns 1; 0 for any other line. A file's first line starts afresh.
function decisionRow() {
    if (FNR == 1) inDecisionTable = 0
    if ($0 ~ /^## /) inDecisionTable = $0 == "## Decision table"
    if (!inDecisionTable || $0 !~ /^\| [0-9]+ \| /) return 0
    sub(/^\| /, "")
    family = $1
    workload = $2
    n = $3
    return 1
}
