#!/usr/bin/env bash
# `varnello ads ZONE` end to end against the local service: the session document switches
# "no_results" off (exit 1); "map" fetches once, shows its house banner (one "get" logged, which
# the service records) and draws it; the page "ad_cards" shows its banner, tile and custom image ad cards; a zone
# without ads exits 1; without a service, exit 2.
# ads_command_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"

out=$("$with_service" "$service" -- "$varnello" ads no_results 2>&1); code=$?
check "no_results: exit code" 1 "$code"
contains "no_results: switched off" 'switch: zone "no_results" off' "$out"

record=$VARNELLO_HOME/ads.txt
png=$VARNELLO_HOME/map.png
out=$("$with_service" "$service" --record-ads "$record" -- "$varnello" ads map --png "$png" 2>&1); code=$?
check "map: exit code" 0 "$code"
check "map: one fetch" 1 "$(grep -c '^fetch: http' <<<"$out")"
check "map: one attempt, served" 1 "$(grep -c 'attempt: agent=VQLAdSourceAgentHouse source=house ad_id=house-map-1 type=banner outcome=get' <<<"$out")"
contains "map: the ad placed" 'message: did change ad (banner)' "$out"
check "map: PNG size" 750x1334 "$(png_size "$png")"
check "map: the service recorded one get" 1 "$(grep -c '^log .*action=get' "$record")"

out=$("$with_service" "$service" -- "$varnello" page ad_cards --png "$png" 2>&1); code=$?
check "ad cards: exit code" 0 "$code"
contains "ad cards: the banner card" 'ad_card "banner_ad": shown, 1 rows, on screen' "$out"
contains "ad cards: the tile card" 'ad_card "tile_ad": shown, 1 rows, on screen' "$out"
# The kit has nothing for the custom card's first unit; its second sends an image ad with a sponsor row.
contains "ad cards: the custom image ad card" 'ad_card "custom_ad": shown, 3 rows, on screen' "$out"

out=$("$with_service" "$service" -- "$varnello" ads nowhere 2>&1); code=$?
check "empty zone: exit code" 1 "$code"

"$varnello" --service 127.0.0.1:9 ads map >/dev/null 2>&1; code=$?
check "no service: exit code" 2 "$code"
[ "$failures" -eq 0 ] && echo "ads: all checks passed"
exit $((failures > 0))
