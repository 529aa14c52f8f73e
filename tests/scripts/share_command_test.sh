#!/usr/bin/env bash
# `varnello share` end to end against the local service: a track goes to WhatsApp (the URL it
# opened), to the clipboard (the service's copy link) and to SMS (the composer's body), to e-mail (the message in the outbox); without a
# target the sheet's rows are listed; its "more" row hands the link to the desktop's opener; the
# share sheet screen is drawn; a wrong kind exits 2.
# share_command_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$(dirname "$0")/checks.sh"
with_service() { "$source/scripts/with-service" "$service" -- "$varnello" "$@"; }

out=$(with_service share track 200001 --target whatsapp 2>&1); code=$?
check "whatsapp: exit code" 0 "$code"
contains "whatsapp: the URL opened" "url_opened: whatsapp://send?text=%4C%69%73%74%65%6E" "$out"

out=$(with_service share track 200001 --target copylink --json 2>/dev/null); code=$?
check "copy link: exit code" 0 "$code"
contains "copy link: the pasteboard" '"pasteboard":"https://share.varnello.example/track/200001?via=copy"' "$out"

out=$(with_service share album 300001 --target sms 2>/dev/null); code=$?
check "sms: exit code" 0 "$code"
contains "sms: the body" "sms_body: Listen to this on Varnello https://share.varnello.example/album/300001" "$out"

out=$(with_service share track 200001 --target email 2>/dev/null); code=$?
check "email: exit code" 0 "$code"
contains "email: the subject" "mail_subject: " "$out"
check "email: one message in the outbox" 1 "$(ls "$VARNELLO_HOME"/Outbox/*.eml 2>/dev/null | wc -l)"

out=$(with_service share track 200001 2>/dev/null); code=$?
check "rows: exit code" 0 "$code"
check "rows: default order, by the names --target takes" "sms facebook whatsapp email twitter messenger line snapchat copylink more" \
  "$(awk '{print $1}' <<<"$out" | tr '\n' ' ' | sed 's/ $//')"
contains "rows: the sheet's own titles" "copylink   Copy link" "$out"

# The sheet's "more" row hands the link to the desktop's opener as one argument; without an
# opener the share fails and says why.
opener=$VARNELLO_HOME/bin
mkdir -p "$opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$@" >"%s/args"\n' "$opener" >"$opener/xdg-open"
chmod +x "$opener/xdg-open"
out=$(PATH="$opener:$PATH" with_service share track 200001 --target more 2>&1); code=$?
check "more: exit code" 0 "$code"
contains "more: handed over" "status: handed to the desktop" "$out"
for _ in $(seq 100); do [ -s "$opener/args" ] && break; sleep 0.1; done
check "more: the opener's one argument" "1
https://share.varnello.example/track/200001?via=copy" "$(cat "$opener/args" 2>/dev/null)"
rm "$opener/xdg-open"
out=$(PATH="$opener:/usr/bin:/bin" with_service share track 200001 --target more 2>&1); code=$?
check "more without an opener: exit code" 1 "$code"
contains "more without an opener: the reason" "xdg-open is not installed" "$out"

with_service share planet 1 >/dev/null 2>&1; code=$?
check "unknown kind: exit code" 2 "$code"

png=$VARNELLO_HOME/sheet.png
"$varnello" screen shareSheet --png "$png" >/dev/null 2>&1; code=$?
check "sheet: exit code" 0 "$code"
check "sheet: PNG size" 750x1334 "$(png_size "$png")"

exit $((failures > 0))
