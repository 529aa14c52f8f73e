#!/usr/bin/env bash
# `varnello ads ZONE` end to end against the local service: the session document switches
# "no_results" off (exit 1); "map" fetches once, shows its house banner (one "get" logged, which
# the service records) and draws it; the page "ad_cards" shows its banner, tile and custom image ad cards, the
# tile the kit's picture rather than a flat block of colour; a zone without ads exits 1; without a
# service, exit 2.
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
# The largest region of one bright colour (4-connected) stays under a tenth of the window: the
# tile's creative once was a bare orange page filling the card.
size=$(png_size "$png") flat=$(convert "$png" -alpha remove -define connected-components:verbose=true \
  -connected-components 4 null: 2>/dev/null | awk '$5 ~ /^srgb\(/ { c = $5; gsub(/[^0-9,]/, "", c); split(c, v, ",")
    if (v[1] + v[2] + v[3] > 192 && $4 > max) max = $4 } END { print max + 0 }')
[ "$flat" -le $((${size%x*} * ${size#*x} / 10)) ] || { echo "FAIL: ad cards: a flat block of $flat pixels"; failures=$((failures + 1)); }
out=$("$with_service" "$service" -- "$varnello" ads ad_cards --type tile 2>&1)
contains "ad cards: the tile from the kit" 'attempt: agent=VQLAdSourceAgentAdMob source=dfpsdk ad_id=kit-cards-tile type=tile outcome=get' "$out"

out=$("$with_service" "$service" -- "$varnello" ads nowhere 2>&1); code=$?
check "empty zone: exit code" 1 "$code"

"$varnello" --service 127.0.0.1:9 ads map >/dev/null 2>&1; code=$?
check "no service: exit code" 2 "$code"
[ "$failures" -eq 0 ] && echo "ads: all checks passed"
exit $((failures > 0))
