#!/usr/bin/env bash
# Lists the includes that climb from a lower folder of src/ to a higher one, and counts them.
# Floors, lowest first: the engine layer, then core services, then each subsystem on what it
# uses; content/ (the scene builders) and main.cpp sit on top. Folders on one floor may
# include each other.
set -euo pipefail
cd "$(dirname "$0")/.."
floor() {
    case $1 in
        platform) echo 1 ;; core) echo 2 ;; effects | audio) echo 3 ;; progression) echo 4 ;;
        frontend) echo 5 ;; ball) echo 6 ;; player) echo 7 ;; opponents) echo 8 ;;
        match) echo 9 ;; content) echo 10 ;; *) echo 11 ;;
    esac
}
count=0
while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    from=$(basename "$(dirname "$file")")
    if (($(floor "$target") > $(floor "$from"))); then
        echo "$file -> ${line#*#include }"
        count=$((count + 1))
    fi
done < <(grep -rHE '^#include "[a-z_]+/' src --include=*.h --include=*.cpp | sort)
echo "upward includes: $count"
