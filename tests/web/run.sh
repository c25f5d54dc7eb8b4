#!/usr/bin/env bash
# Runs the browser tests against a built site (./web.sh test builds it first); with
# --budget, prints the budget figures instead.
#   tests/web/run.sh SITE_DIR [--budget]
set -euo pipefail
site=$(realpath "${1:?usage: tests/web/run.sh SITE_DIR [--budget]}")
shift
cd "$(dirname "$0")"
# puppeteer-core (it drives Debian's Chromium; it downloads no browser) from the lock file.
lock=$(sha256sum package-lock.json | cut -c1-64)
if [ "$(cat node_modules/.spookball-lock 2>/dev/null)" != "$lock" ]; then
    npm ci --no-audit --no-fund --loglevel=error
    echo "$lock" >node_modules/.spookball-lock
fi
export SPOOKBALL_WEB_SITE="$site"
if [ "${1:-}" = --budget ]; then
    exec node budget.mjs
fi
exec node --test --test-concurrency=1 --test-timeout=600000 ./*.test.mjs
